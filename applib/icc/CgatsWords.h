// What every reader of a CGATS text takes the same way: the characters that part words and end
// lines, and keywords and field names, which are the same whatever the case of their letters.
#pragma once

#include <cstddef>
#include <string_view>

inline bool CgatsSeparator(char c)
{
    return c == ' ' || c == '\t';
}

inline bool CgatsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

inline bool CgatsSameWord(std::string_view word, std::string_view keyword)
{
    if (word.size() != keyword.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if ((word[i] | 0x20) != (keyword[i] | 0x20))
            return false;
    return true;
}
