// A control of a page that holds a file (measurement data, an image, a profile, an imported
// configuration) as one row: the message it gives the library a file with, the recent files it
// offers on a right click and whether a file may be dropped on it. The logic of a page (a
// workflow's page logic, a tool object) declares its rows; the main window's recent-files menu,
// its drop targets and the opening of a recent file loop over the rows of the page shown.
//
//     const file_field::Row kRows[] = {
//         Field(10280, MsgSourceProfile, -1).Recent("InputProfiles").Profiles().Dropped(),
//         Field(10546, MsgOpenFile).Dropped(),                    // drops only
//         Field(10464, MsgWindowCommand, 6).Recent("DeviceLinkProfiles", Open::SelectName),
//         Field(10544, MsgProfileMeasurementFile).Recent("MeasurementData").OpenedBy(Load),
//     };
#pragma once

#include <cstddef>
#include <cstdint>

#include "VDString.h"
#include "VDStringArray.h"

class wxWindow;

namespace file_field
{
// How the library's profile lists show a file: answered false when the library does not say
// (the file is then looked for by its name alone).
struct ListedName
{
    bool answered = false;
    bool walked = false;  // one of the profiles the lists are made from
    bool filling = false; // the lists are still being filled: the profile folders are being walked
    VDString text;       // the text the lists show it under
};

// Answers of FindListedFile besides an index.
enum : int
{
    kNotListed = -1,   // no entry shows the file
    kNotDistinct = -2, // the entry that shows it shows another file as well
};

// The index among a list's items of the entry that shows the file at the path: the entry that is
// the path, that names the file with its folder ("Same.icc (/a/b)") or that is the library's text
// for it; else, for a file the library lists (or when it does not say), the entry of the bare file
// name when the list shows that name once and no namesake of another folder. The text found must
// appear once. Case counts: two names that differ in case are two files.
int FindListedFile(const VDStringArray& items, const VDString& path, const ListedName& listed);

// How a file chosen in the field's recent-files menu reaches the library.
enum class Open : uint8_t
{
    Nothing,     // the field has no recent-files menu
    Path,        // the path as the text, with the row's value and value2
    SelectPath,  // the file's name is selected among the field's items, then the path is sent
    SelectName,  // ... then the file's name is sent
    SelectIndex, // ... then the selected index as the value, without a text
    Choose,      // ... then the field acts as on the user's own choice of that entry
    Custom,      // the row's opener does it
};

enum Flags : uint8_t
{
    Droppable = 1,       // a file dropped on the control goes out as the row's code and values
    ProfilesOnly = 2,    // the menu's "Load..." offers profiles only
    CorrectionsOnly = 4, // the menu lists only profiles that can correct a device link
};

// What opening a recent file may do, given by the window for the page shown.
class Opening
{
public:
    // Select's answer when the file's name is not among the field's items.
    static constexpr int kNotSelected = -2;

    virtual ~Opening() = default;
    // The chosen file, asked once (a "Load..." opens its dialog once); empty when none.
    virtual VDString Path() = 0;
    // How an entry of a list names its file when the page shows more than the name in it.
    typedef VDString (*EntryName)(const VDString& shown);
    // Selects the file's entry among the control's items (FindListedFile, over the items' names
    // as entryName gives them): the index selected, or kNotSelected after the user was told why
    // it is not there.
    virtual int Select(int control, EntryName entryName = nullptr) = 0;
    // The control acts on its selected entry as on the user's own choice in it.
    virtual void Choose(int control) = 0;
    // Sends to the object that serves the page.
    virtual void Send(int32_t code, int64_t value, const VDString& text, int64_t value2 = 0) = 0;
    // The page shown, whose controls the opener reads.
    virtual wxWindow& Page() = 0;
    virtual int ModeFlags() const = 0;
};

struct Row;
typedef void (*Opener)(const Row& row, Opening& opening);

struct Row
{
    int control;
    int32_t code;
    int64_t value;
    int64_t value2;
    const char* recentKey; // the library's recent-files lists, by blanks; null: no menu
    Open open;
    uint8_t flags;
    Opener opener; // Open::Custom

    constexpr Row Recent(const char* key, Open how = Open::Path) const
    {
        Row row = *this;
        row.recentKey = key;
        row.open = how;
        return row;
    }
    constexpr Row OpenedBy(Opener function) const
    {
        Row row = *this;
        row.open = Open::Custom;
        row.opener = function;
        return row;
    }
    constexpr Row Profiles() const
    {
        Row row = *this;
        row.flags = uint8_t(row.flags | ProfilesOnly);
        return row;
    }
    constexpr Row Corrections() const
    {
        Row row = *this;
        row.flags = uint8_t(row.flags | CorrectionsOnly);
        return row;
    }
    constexpr Row Dropped() const
    {
        Row row = *this;
        row.flags = uint8_t(row.flags | Droppable);
        return row;
    }
    constexpr Row WithValue2(int64_t value) const
    {
        Row row = *this;
        row.value2 = value;
        return row;
    }
    constexpr bool HasRecentFiles() const { return recentKey != nullptr; }
    constexpr bool IsDroppable() const { return (flags & Droppable) != 0; }
};

// A control with the message it gives the library a file with; neither a menu nor a drop yet.
constexpr Row Field(int control, int32_t code, int64_t value = 0)
{
    return Row{control, code, value, 0, nullptr, Open::Nothing, 0, nullptr};
}

// A page's rows.
struct Table
{
    const Row* rows = nullptr;
    size_t count = 0;
    const Row* begin() const { return rows; }
    const Row* end() const { return rows + count; }
};
template <size_t N> constexpr Table MakeTable(const Row (&rows)[N])
{
    return Table{rows, N};
}

// Gives the library a recent file chosen in the row's menu, as the row says.
void OpenRecent(const Row& row, Opening& opening);

// The row of the control with a recent-files menu; null when the table has none.
inline const Row* FindRecent(const Table& table, int control)
{
    for (const Row& row : table)
        if (row.control == control && row.HasRecentFiles())
            return &row;
    return nullptr;
}
} // namespace file_field
