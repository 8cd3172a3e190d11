// The data of a CGATS text read as it is written, beside LittleCMS's IT8 parser. That parser
// takes its values as one stream of words: a row a value short shifts every later value into the
// wrong field, "-" and "NaN" come out as numbers, and a decimal comma splits or joins values into
// others. Here each row is read on its own line, counted against the data format, and each cell is
// kept as written, so that a page reads the numbers the file holds or refuses it with the reason.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CgatsTable
{
    std::vector<std::string> fields; // the data format, as written
    size_t rows = 0;
    std::vector<std::string_view> cells; // row by row, fields.size() each, into the read text
    std::vector<size_t> lines;           // the line (from 1) of each row
    std::string sheetType;               // the first word of the first line
};

// Reads the data tables of text; the cells of the first, the one the pages read, go to table and
// point into text. Numbers written with decimal commas have them turned into points in text when
// that is unambiguous: every cell that holds a comma (outside the sample names) is a number with
// it as the point, and no cell holds a decimal point. Returns why the text cannot be read as it
// says ("line 31 holds 6 values where the data format has 7 fields"), or an empty string.
std::string ReadCgatsTable(std::string& text, CgatsTable& table);

// The number a cell holds, written in the C locale's way (a comma already made a point); false for
// anything else: an empty cell, "-", "NaN", infinities, words, trailing characters.
bool CgatsNumber(std::string_view cell, double& value);
