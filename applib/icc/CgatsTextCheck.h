// A look over a CGATS text before LittleCMS's IT8 parser reads it. That parser keeps its tables in
// a fixed array it can run past, takes its array sizes from the text's own declarations, follows
// include directives to any file, and walks its keyword lists once per header line; a small file
// can make it corrupt memory, allocate hundreds of megabytes or spin for minutes. Texts that could
// do any of that are refused here with the reason.
#pragma once

#include <cstddef>
#include <string>

// Data tables LittleCMS can hold whatever follows the last one.
constexpr int kMaxCgatsTables = 254;
// Fields or sets one table may declare: LittleCMS's own bound on a data table.
constexpr long long kMaxCgatsCount = 0x7ffe;
// Header lines, so that the parser's list look-ups stay well under a second.
constexpr size_t kMaxCgatsHeaderLines = 5000;
// Characters of one word or quoted text (the parser grows its buffers tenfold at a time).
constexpr size_t kMaxCgatsTokenLength = 65535;

// Why the text must not reach LittleCMS ("it holds more than 254 data tables"), or an empty
// string when it may.
std::string CgatsTextProblem(const std::string& text);
