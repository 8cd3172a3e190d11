// Control ids of the home page (VDwxTavik_wdr_Home.cpp): one name per id for the layout tables,
// the page logic and the tests. An id means something only inside its page.
#pragma once

// Home page (page 0 "Home").
namespace HomeIds
{
constexpr int SidePanel = 10210;
constexpr int Book = 10211;
} // namespace HomeIds
