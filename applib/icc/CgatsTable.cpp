/*
 * Reads CGATS tables word by word while keeping track of lines, so a row of the wrong length is
 * caught where it stands. Reader::Read cuts the text into words and hands them to Take, which
 * follows the sections and gathers the current row. EndLine checks and stores that row, and
 * EndTable compares the row count with the declared one. Decimal commas are noted on the way and
 * changed at the end, once the whole text has been seen. The first problem stops the reading and
 * empties the table.
 */
#include "icc/CgatsTable.h"

#include <charconv>
#include <cmath>

#include "icc/CgatsWords.h"

namespace
{
// Bounds of what is kept of a text the size checks let through: far beyond any chart, short of
// letting a file of single characters fill the memory.
const size_t kMaxCgatsFields = 0x7ffe;
const size_t kMaxCgatsValues = size_t(1) << 22;

// The columns that name the patches rather than measure them: any text may stand there.
bool NameField(std::string_view field)
{
    // These columns stay out of the decimal comma decision, so a name such as "Red, dark" neither
    // causes a refusal nor gets changed.
    return CgatsSameWord(field, "SAMPLE_ID") || CgatsSameWord(field, "SAMPLE_NAME");
}

// A count as a header states it: digits only, else -1.
long long CountOf(std::string_view word)
{
    // Twelve digits at most keep the sum below far from overflowing a long long. Callers treat the
    // -1 as no count declared.
    if (word.empty() || word.size() > 12)
        return -1;
    long long count = 0;
    for (char c : word)
    {
        if (c < '0' || c > '9')
            return -1;
        count = count * 10 + (c - '0');
    }
    return count;
}

// Cuts a cell to 40 characters so that one long cell cannot swamp the message it is quoted in.
std::string Quoted(std::string_view cell)
{
    return "\"" + std::string(cell.substr(0, 40)) + (cell.size() > 40 ? "...\"" : "\"");
}

// The offset is kept beside the view because a view is read-only: a comma is changed through the
// text itself.
struct Word
{
    std::string_view text;
    size_t start = 0; // offset in the text
    bool quoted = false;
};

// Serves a single text: section, counts and comma notes are not reset by Read, so each text needs
// a new Reader.
class Reader
{
public:
    Reader(std::string& text, CgatsTable& table) : text(text), table(table) {}

    std::string Read()
    {
        size_t i = 0, line = 1;
        const size_t size = text.size();
        // The sheet type stands first, raw, on a line of its own or before a tab.
        size_t typeStart = 0;
        while (typeStart < size && CgatsSeparator(text[typeStart]))
            ++typeStart;
        size_t typeEnd = typeStart;
        while (typeEnd < size && !CgatsLineEnd(text[typeEnd]) && !CgatsSeparator(text[typeEnd]))
            ++typeEnd;
        table.sheetType = text.substr(typeStart, typeEnd - typeStart);
        // Starts again at offset 0, so the sheet type also goes through Take, where a word that is
        // no keyword has no effect.
        while (i < size && problem.empty())
        {
            const char c = text[i];
            if (CgatsSeparator(c))
            {
                ++i;
                continue;
            }
            if (CgatsLineEnd(c))
            {
                EndLine();
                // A CR LF pair counts as one line end; otherwise the line numbers in messages and
                // in table.lines would run ahead.
                i += c == '\r' && i + 1 < size && text[i + 1] == '\n' ? 2 : 1;
                ++line;
                continue;
            }
            if (c == '#')
            {
                while (i < size && !CgatsLineEnd(text[i]))
                    ++i;
                continue;
            }
            Word word;
            if (c == '"' || c == '\'')
            {
                word.quoted = true;
                word.start = ++i;
                // An unclosed quote stops at the line end and leaves it unread, so the row still
                // ends there.
                while (i < size && text[i] != c && !CgatsLineEnd(text[i]))
                    ++i;
                word.text = std::string_view(text).substr(word.start, i - word.start);
                if (i < size && text[i] == c)
                    ++i;
            }
            else
            {
                word.start = i;
                // The first character has failed all these tests already, so at least one is
                // consumed and the loop moves on. A quote or # ends a word even without a
                // separator.
                while (i < size && !CgatsSeparator(text[i]) && !CgatsLineEnd(text[i]) && text[i] != '#' &&
                       text[i] != '"' && text[i] != '\'')
                    ++i;
                word.text = std::string_view(text).substr(word.start, i - word.start);
            }
            Take(word, line);
        }
        // The last row may lack a line end and the last table its END_DATA, so both are closed
        // here, the row first because EndTable counts it. The commas come last, since any table
        // can still decide about them.
        if (problem.empty())
            EndLine();
        if (problem.empty() && section == Section::Data)
            EndTable();
        if (problem.empty())
            problem = DecimalCommas();
        if (!problem.empty())
            table = CgatsTable();
        return problem;
    }

private:
    enum class Section
    {
        Header,
        Format,
        Data
    };

    void Take(const Word& word, size_t line)
    {
        const bool keyword = !word.quoted;
        if (section == Section::Data)
        {
            // END_DATA may share a line with the last row, so that row is closed before the table.
            // In quotes it is an ordinary value.
            if (keyword && CgatsSameWord(word.text, "END_DATA"))
            {
                EndLine();
                EndTable();
                section = Section::Header;
            }
            else
            {
                row.push_back(word);
                rowLine = line;
            }
            return;
        }
        if (section == Section::Format)
        {
            if (keyword && CgatsSameWord(word.text, "END_DATA_FORMAT"))
                section = Section::Header;
            else if (fields.size() < kMaxCgatsFields)
                fields.emplace_back(word.text);
            else
                problem = "its data format names more than " + std::to_string(kMaxCgatsFields) + " fields";
            return;
        }
        // Comes before the test for quotes, so a count written as "7" is taken too.
        if (pending)
        {
            (pending == 1 ? declaredFields : declaredSets) = CountOf(word.text);
            pending = 0;
            return;
        }
        if (!keyword)
            return;
        if (CgatsSameWord(word.text, "BEGIN_DATA_FORMAT"))
        {
            section = Section::Format;
            // A new format replaces the old one; a later table that brings none is checked against
            // the fields already held.
            fields.clear();
        }
        else if (CgatsSameWord(word.text, "BEGIN_DATA"))
            BeginTable();
        else if (CgatsSameWord(word.text, "NUMBER_OF_FIELDS"))
            pending = 1;
        else if (CgatsSameWord(word.text, "NUMBER_OF_SETS"))
            pending = 2;
    }

    void BeginTable()
    {
        section = Section::Data;
        rows = 0;
        // A declared count of -1 means none was stated, and then there is nothing to compare.
        if (declaredFields >= 0 && !fields.empty() && size_t(declaredFields) != fields.size())
            problem = "its data format names " + std::to_string(fields.size()) +
                      " fields where NUMBER_OF_FIELDS says " + std::to_string(declaredFields);
        if (tables == 0)
            table.fields = fields;
    }

    void EndTable()
    {
        if (problem.empty() && declaredSets >= 0 && size_t(declaredSets) != rows)
            problem = "it declares " + std::to_string(declaredSets) + " sets (NUMBER_OF_SETS) but holds " +
                      std::to_string(rows);
        ++tables;
        // The declared counts hold for one table; left standing, they would be held against the
        // next one.
        declaredSets = -1;
        declaredFields = -1;
    }

    // A row of the data section ends with its line.
    void EndLine()
    {
        // A count must stand on its keyword's line. Without this reset, a keyword with no value
        // would swallow the first word of the next line.
        pending = 0;
        if (section != Section::Data || row.empty() || !problem.empty())
        {
            row.clear();
            return;
        }
        // Without a data format LittleCMS refuses the text; nothing is counted against it.
        if (!fields.empty() && row.size() != fields.size())
            problem = "line " + std::to_string(rowLine) + " holds " + std::to_string(row.size()) + " value" +
                      (row.size() == 1 ? "" : "s") + " where the data format has " +
                      std::to_string(fields.size()) + " fields";
        // The length check comes first, so fields[f] belongs to row[f]. Cells of later tables are
        // looked at as well, although only the first table's rows are stored below.
        for (size_t f = 0; f < row.size() && f < fields.size() && problem.empty(); ++f)
            if (!NameField(fields[f]))
                LookAtCell(row[f], rowLine);
        if (problem.empty() && tables == 0 && table.cells.size() + row.size() > kMaxCgatsValues)
            problem = "its data table holds more than " + std::to_string(kMaxCgatsValues) + " values";
        if (problem.empty() && tables == 0)
        {
            for (const Word& word : row)
                table.cells.push_back(word.text);
            table.lines.push_back(rowLine);
            ++table.rows;
        }
        ++rows;
        row.clear();
    }

    // Where a cell takes part in the choice between decimal points and commas.
    void LookAtCell(const Word& word, size_t line)
    {
        const size_t comma = word.text.find(',');
        if (comma == std::string_view::npos)
        {
            double value;
            // Line numbers start at 1, so 0 means none seen yet. The cell must be a number: a
            // point in a word such as "a.b" says nothing about decimals.
            if (pointLine == 0 && word.text.find('.') != std::string_view::npos &&
                CgatsNumber(word.text, value))
            {
                pointLine = line;
                pointCell = word.text;
            }
            return;
        }
        if (commaLine == 0)
        {
            commaLine = line;
            commaCell = word.text;
        }
        // "12,5" passes, while "1,2,3", "1,234.5" and "a,b" do not. The order spares
        // NumberWithPoint cells with a second comma or a point.
        if (badLine == 0 && (word.text.find(',', comma + 1) != std::string_view::npos ||
                             word.text.find('.') != std::string_view::npos || !NumberWithPoint(word, comma)))
        {
            badLine = line;
            badCell = word.text;
        }
        commas.push_back(word.start + comma);
    }

    // Whether the cell is a number once its comma is a point: read in place, the comma put back.
    bool NumberWithPoint(const Word& word, size_t comma)
    {
        // word.text looks at this same character, so CgatsNumber sees the point without a copy
        // being made. The comma goes back because a later cell may still rule out the change.
        char& at = text[word.start + comma];
        at = '.';
        double value;
        const bool number = CgatsNumber(word.text, value);
        at = ',';
        return number;
    }

    std::string DecimalCommas()
    {
        if (commaLine == 0)
            return std::string();
        // Both refusals come before the first change, so a text that is refused keeps its commas.
        // Past them, each noted comma is the single one in its cell.
        if (badLine != 0)
            return "line " + std::to_string(badLine) + " holds " + Quoted(badCell) +
                   ", which is no number with a decimal comma";
        if (pointLine != 0)
            return "it writes numbers with decimal commas (line " + std::to_string(commaLine) + ": " +
                   Quoted(commaCell) + ") and with decimal points (line " + std::to_string(pointLine) + ": " +
                   Quoted(pointCell) + ")";
        // Same length: the cells read so far still point at their characters.
        for (size_t at : commas)
            text[at] = '.';
        return std::string();
    }

    std::string& text;
    CgatsTable& table;
    std::string problem;
    Section section = Section::Header;
    int pending = 0; // 1: the next word is the field count, 2: the set count
    long long declaredFields = -1, declaredSets = -1;
    std::vector<std::string> fields;
    std::vector<Word> row;
    size_t rowLine = 0;
    size_t rows = 0;   // of the table being read
    size_t tables = 0; // finished
    std::vector<size_t> commas;
    size_t commaLine = 0, pointLine = 0, badLine = 0;
    std::string_view commaCell, pointCell, badCell;
};
} // namespace

std::string ReadCgatsTable(std::string& text, CgatsTable& table)
{
    // Drops cells of an earlier read, which may point into another text.
    table = CgatsTable();
    return Reader(text, table).Read();
}

// Leaves value untouched when it returns false. The cell may have separators around it, as a
// quoted one can.
bool CgatsNumber(std::string_view cell, double& value)
{
    while (!cell.empty() && CgatsSeparator(cell.front()))
        cell.remove_prefix(1);
    while (!cell.empty() && CgatsSeparator(cell.back()))
        cell.remove_suffix(1);
    // from_chars takes a minus sign only; a plus is the same number.
    if (cell.size() > 1 && cell[0] == '+' && cell[1] != '-')
        cell.remove_prefix(1);
    if (cell.empty())
        return false;
    double number = 0;
    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), number);
    // The end test refuses "12abc", where from_chars stops after 12. It also reads "inf" and "nan"
    // as numbers, which isfinite turns away, and reports "1e999" as out of range.
    if (error != std::errc() || end != cell.data() + cell.size() || !std::isfinite(number))
        return false;
    value = number;
    return true;
}
