// Control ids of the main window's body (VDwxTavik_wdr_Main.cpp), the commands that more than
// its menu gives, and the indexes of the pages its layout puts into the page book: one name per
// id for the layout table, the main window and the tests. An id means something only inside the
// main window.
#pragma once

#include <wx/defs.h>

namespace MainIds
{
constexpr int TopBanner = 10200; // created by the main window before its layout runs
constexpr int HomeButton = 10201;
constexpr int PageBook = 10202;
constexpr int ColourLine = 10203; // the one-pixel line above the status row
constexpr int SecondStatusIcon = 10204;
constexpr int StatusIcon = 10205;
constexpr int StatusText = 10206;
constexpr int BackButton = 10207;
constexpr int NextButton = 10208;
constexpr int BottomBanner = 10209; // created by the main window before its layout runs
constexpr int HelpButton = wxID_HELP;
} // namespace MainIds

// Commands of the main window that more than its menu gives: the launcher's links, and the
// configuration items that the workflow pages enable.
namespace CommandIds
{
constexpr int HomePage = 25007;    // the menu item and the launcher's link
constexpr int Preferences = 25008; // the menu item and the launcher's link
constexpr int ImportConfiguration = 5051;
constexpr int ExportConfiguration = 5052;
constexpr int CleanupConfigurations = 25004;
} // namespace CommandIds

// The book's pages by index, in the order the layout adds them. The rest of the main window
// addresses pages by these numbers; the main window appends its tool pages after the last.
namespace MainPages
{
constexpr int Home = 0;
constexpr int DLProfiles = 1; // left empty: the main window puts the profiles pane here
constexpr int DLMode = 2;
constexpr int DLSave = 3;
constexpr int ELSelectMode = 4;
constexpr int ELSettings = 5;
constexpr int ELSave = 6;
constexpr int ICCData = 7;
constexpr int ICCCMYKMode = 8;
constexpr int ICCRGBMode = 9;
constexpr int ICCReprofiler = 10;
constexpr int ICCSave = 11;
constexpr int SIProfiles = 12;
constexpr int SIMode = 13;
constexpr int SISave = 14;
constexpr int ColorMatch = 15;
constexpr int LINSelect = 16;
constexpr int LINSettings = 17;
constexpr int LINSave = 18;
constexpr int LayoutCount = 19; // pages the layout builds
// The tool pages the main window appends after the layout's.
constexpr int Batch = 19;
constexpr int ProfileManager = 20;
constexpr int DLUpdater = 21;
constexpr int DLIteration = 22;
constexpr int DLIterationSave = 23;
constexpr int Count = 24; // pages of the book
} // namespace MainPages
