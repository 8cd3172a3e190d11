// Small helpers shared by the dialogs: a control accessor for lists that show
// a placeholder entry, help topics from help keys, and menu items by menu path.
#pragma once

#include <cstdint>
#include <functional>

#include "VDString.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"

class wxItemContainer;
class wxMenu;
class wxMenuBar;

// A control accessor for choice-like lists that can show a placeholder as
// entry 0: "Please select" when nothing is chosen, or the requested text with
// "[invalid selection]" when a value is not in the list. Every placeholder
// operation does nothing for a control without an item list.
class ChoiceControlAccessor : public ControlAccessor
{
public:
    ChoiceControlAccessor(wxWindow* parent, int id);

    VDString GetPleaseSelectText();
    VDString GetInvalidSelectionText();
    bool IsPlaceholderItem(const VDString& text);
    bool HasPlaceholderFirst();
    void RemovePlaceholder();
    void ShowPlaceholder(const VDString& requested);
    // The selected index not counting a placeholder entry; -1 with the
    // placeholder selected.
    int GetSelection();
    bool SetStringSelection(const VDString& text, bool caseSensitive);

    wxWindow* mParent;
    int mId;
    int mSelection;
    bool mSelectionValid;
    VDString mInvalidSelectionText;
    VDString mPleaseSelectText;
    VDString mPlaceholderText;
    wxItemContainer* mItems;
};

// Opens the address or document that a help key names: the key's text (or the
// fallback key's), with the "HelpPrefix" and "HelpPostfix" texts around it
// unless it is a full address. With confirm set and Ctrl held, the keys and
// the target are shown first and Cancel opens nothing. The target is handed to
// the desktop's opener as one argument (never through a shell command line);
// failures are swallowed. Returns the target that was (or would have been)
// opened; empty when nothing was opened. Why nothing opens is told in a box on
// parent (null: the application's top window).
VDString OpenHelpTopic(const VDString& helpKey, const VDString& fallbackKey, bool confirm,
                       wxWindow* parent = nullptr);
// Replaces the opener that OpenHelpTopic hands its target to (tests watch it
// this way); an empty function restores the desktop's opener. Returns the
// previous one.
typedef std::function<void(const VDString& target)> VDwxHelpOpener;
VDwxHelpOpener SetHelpTopicOpener(VDwxHelpOpener opener);

// Adds a command under a menu path such as "View/Curves/Show Grid" (without
// "/" the item goes into "Tools"); menus on the way are created. A label "-" or
// an empty label adds a separator. A bitmap index of 0 or more gives the item
// that picture of the class library.
void AppendMenuItemByPath(wxMenuBar* menuBar, int commandId, const VDString& path, int64_t bitmapIndex,
                          const VDString& helpText);
// The menu at the path ("Menu/Submenu/..."), created where missing; null when
// an item on the way has no submenu. VDError 7 for an empty path.
wxMenu* FindOrCreateMenuByPath(wxMenuBar* menuBar, const VDString& menuPath);
