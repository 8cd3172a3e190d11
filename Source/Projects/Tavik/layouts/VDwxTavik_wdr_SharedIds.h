// Control ids that several pages of the application's layouts share. Nothing looks these
// controls up: the pages reuse the ids for their separator lines and coloured rules.
#pragma once

namespace TavikSharedIds
{
constexpr int Separator = 10249;      // separator lines
constexpr int GroupSeparator = 10313; // separator lines inside a group box
constexpr int ColourRule = 10399;     // the one-pixel rule in the workflow's colour
} // namespace TavikSharedIds
