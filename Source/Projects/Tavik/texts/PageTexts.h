// The texts of the workflow pages from the string database: labels, name field values, group
// captions, tab titles, list items and tool tips, plus the few presentation settings that go
// with them (note style, small font, button hover fill, a re-layout, one control disabled and
// one hidden).
//
// The texts are data: one table per workflow (PageTexts*.cpp), rows applied in order by one
// engine. Order matters only through the string database's notes of missing keys: a key that
// no string file has is noted with the first non-empty text it was asked with, and every later
// lookup of that key answers with that text. Rows:
//
//     Label(id, "key")                  label, field value or radio box caption (keyed)
//     Caption(&PublishedSizer, "key")   caption of a group's static box
//     ToolTip(id, "key")
//     Item(id, n, "key")                item n: choice entry, radio box button, tab title, or
//                                       the label of a control without items
//     Items(id, list)                   items 0.. from a list of ItemText ({"key"} or
//                                       Fixed("literal"))
//   each optionally .Default("text"), .KeyDefault() (the key itself is the default) and
//   .Resolved() (looked up first, then applied as a literal: an empty answer empties);
//     NoteStyle(id), SmallFont(id), HoverFill(id), Relayout(id), Disable(id), Hide(id)
//
// Keyed rows let the control accessor look the key up: an empty answer leaves what the control
// shows (and notes that for the key); resolved rows show whatever the lookup answers.
#pragma once

#include <cstddef>
#include <functional>

#include <wx/colour.h>

class wxSizer;
class wxWindow;

namespace page_texts
{

enum class Sets : unsigned char
{
    Label,
    ToolTip,
    Item,
    Items,
    NoteStyle,
    SmallFont,
    HoverFill,
    Relayout,
    Disable,
    Hide,
};

enum class How : unsigned char
{
    Keyed,
    Resolved,
    Fixed,
};

// One entry of an item list: a key, or a literal shown in every language.
struct ItemText
{
    const char* key = nullptr;
    bool fixed = false;
};
constexpr ItemText Fixed(const char* text)
{
    return {text, true};
}

struct PageText
{
    int id = 0;                  // the control; 0 for a group
    wxSizer** group = nullptr;   // the published sizer of a group
    Sets sets = Sets::Label;
    How how = How::Keyed;
    int index = 0;               // item index
    const char* key = nullptr;
    const char* defaultText = nullptr; // null: empty
    bool keyAsDefault = false;
    const ItemText* items = nullptr;
    int itemCount = 0;

    constexpr PageText Resolved() const
    {
        PageText row = *this;
        row.how = How::Resolved;
        return row;
    }
    constexpr PageText Default(const char* text) const
    {
        PageText row = *this;
        row.defaultText = text;
        return row;
    }
    constexpr PageText KeyDefault() const
    {
        PageText row = *this;
        row.keyAsDefault = true;
        return row;
    }
};

constexpr PageText Row(int id, Sets sets, const char* key = nullptr)
{
    PageText row;
    row.id = id;
    row.sets = sets;
    row.key = key;
    return row;
}
constexpr PageText Label(int id, const char* key)
{
    return Row(id, Sets::Label, key);
}
constexpr PageText Caption(wxSizer** group, const char* key)
{
    PageText row = Row(0, Sets::Label, key);
    row.group = group;
    return row;
}
constexpr PageText ToolTip(int id, const char* key)
{
    return Row(id, Sets::ToolTip, key);
}
constexpr PageText Item(int id, int index, const char* key)
{
    PageText row = Row(id, Sets::Item, key);
    row.index = index;
    return row;
}
template <std::size_t N> constexpr PageText Items(int id, const ItemText (&list)[N])
{
    PageText row = Row(id, Sets::Items);
    row.items = list;
    row.itemCount = int(N);
    return row;
}
constexpr PageText NoteStyle(int id)
{
    return Row(id, Sets::NoteStyle);
}
constexpr PageText SmallFont(int id)
{
    return Row(id, Sets::SmallFont);
}
constexpr PageText HoverFill(int id)
{
    return Row(id, Sets::HoverFill);
}
constexpr PageText Relayout(int id)
{
    return Row(id, Sets::Relayout);
}
constexpr PageText Disable(int id)
{
    return Row(id, Sets::Disable);
}
constexpr PageText Hide(int id)
{
    return Row(id, Sets::Hide);
}

struct PageTextTable
{
    const char* name;
    const PageText* rows;
    std::size_t count;
};
template <std::size_t N> constexpr PageTextTable Table(const char* name, const PageText (&rows)[N])
{
    return {name, rows, N};
}

// The tables, in the order InitPageTexts applies them.
extern const PageTextTable kSharedSaveTexts;
extern const PageTextTable kDeviceLinkTexts;
extern const PageTextTable kEditedLinkTexts;
extern const PageTextTable kPrinterTexts;
extern const PageTextTable kInkSavingAndLinearisationTexts;

// Item lists that several pages share: the profile sizes of the save pages and the advanced
// perceptual options.
extern const ItemText kProfileSizes[5];
extern const ItemText kAdvancedOptions[3];

// The grey of notes under controls.
extern const wxColour kNoteColour;

// The save pages (MainPages) whose report and follow-up options are set right after the shared
// texts, in this order.
extern const int kFollowupPages[6];

// Applies one table to the controls below root.
void ApplyPageTexts(wxWindow* root, const PageTextTable& table);

// Every workflow page's texts, below the main window root: the shared save-page texts, then
// updateFollowupActions for each of kFollowupPages (may be empty), then the workflow tables.
void InitPageTexts(wxWindow* root, const std::function<void(int page)>& updateFollowupActions);

} // namespace page_texts
