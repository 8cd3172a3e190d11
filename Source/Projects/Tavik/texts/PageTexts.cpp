// The page-text engine: finds each row's control (or group) below the root and applies the
// row through the control accessor, which owns the lookup rules of keyed texts.
#include "texts/PageTexts.h"

#include <unordered_map>
#include <unordered_set>

#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/window.h>

#include "VDLanguage.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxCustomButton.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"

namespace page_texts
{

const wxColour kNoteColour(64, 64, 64, 255);
const int kFollowupPages[6] = {MainPages::ICCSave, MainPages::DLSave, MainPages::LINSave,
                               MainPages::ELSave,  MainPages::SISave, MainPages::DLIterationSave};
const ItemText kProfileSizes[5] = {{"Auto"}, {"Small"}, {"Medium"}, {"Large"}, {"Very Large"}};
const ItemText kAdvancedOptions[3] = {{"Chroma"}, {"Saturation"}, {"Lightness"}};

namespace
{
// Style bit of the owner-drawn buttons: fill the whole face while pressed or under the mouse.
const int kHoverFillFlag = 0x40;

// The windows below a root by id, as the root's FindWindow would find them (the first in
// depth-first order, top-level children skipped), and every sizer they hold. Made once per
// run: the rows only change texts, they create and destroy no windows.
class WindowIndex
{
public:
    explicit WindowIndex(wxWindow* root)
    {
        if (root)
            Add(root);
    }

    wxWindow* Find(int id) const
    {
        const auto found = m_windows.find(id);
        return found == m_windows.end() ? nullptr : found->second;
    }

    // The published sizer when it belongs to these windows; a pointer left from a window that
    // is gone (or another window's) is compared, never followed.
    wxSizer* Sizer(wxSizer* published) const
    {
        return published && m_sizers.count(published) ? published : nullptr;
    }

private:
    void Add(wxWindow* window)
    {
        m_windows.emplace(window->GetId(), window);
        AddSizer(window->GetSizer());
        for (wxWindow* child : window->GetChildren())
        {
            if (!child->IsTopLevel())
                Add(child);
        }
    }

    void AddSizer(wxSizer* sizer)
    {
        if (!sizer || !m_sizers.insert(sizer).second)
            return;
        for (wxSizerItem* item : sizer->GetChildren())
            AddSizer(item->GetSizer());
    }

    std::unordered_map<int, wxWindow*> m_windows;
    std::unordered_set<wxSizer*> m_sizers;
};

VDString Text(const char* text)
{
    return text ? VDString(text) : VDString();
}

// What a resolved row applies: the lookup's answer, used as it is.
VDString Lookup(const char* key, const VDString& defaultText)
{
    return VDLanguage::Get()->GetText(Text(key), defaultText, true);
}

class Applier
{
public:
    explicit Applier(wxWindow* root) : m_index(root) {}

    void Apply(const PageTextTable& table)
    {
        for (std::size_t i = 0; i < table.count; ++i)
            Apply(table.rows[i]);
    }

private:
    ControlAccessor Target(const PageText& row) const
    {
        if (row.group)
            return ControlAccessor(m_index.Sizer(*row.group));
        return ControlAccessor(m_index.Find(row.id));
    }

    void Apply(const PageText& row)
    {
        ControlAccessor control = Target(row);
        const VDString key = Text(row.key);
        const VDString defaultText = row.keyAsDefault ? key : Text(row.defaultText);
        switch (row.sets)
        {
        case Sets::Label:
            if (row.how == How::Keyed)
                control.SetTranslatedString(defaultText, key);
            else
                control.SetTranslatedString(Lookup(row.key, defaultText), VDString());
            break;
        case Sets::ToolTip:
            if (row.how == How::Keyed)
                control.SetTranslatedToolTip(defaultText, key);
            else
                control.SetTranslatedToolTip(Lookup(row.key, defaultText), VDString());
            break;
        case Sets::Item:
            SetItem(control, row.index, row.how, key, defaultText);
            break;
        case Sets::Items:
            for (int i = 0; i < row.itemCount; ++i)
            {
                const ItemText& item = row.items[i];
                const VDString itemKey = Text(item.key);
                const How how = item.fixed ? How::Fixed : row.how;
                SetItem(control, i, how, itemKey, row.keyAsDefault ? itemKey : Text(row.defaultText));
            }
            break;
        case Sets::NoteStyle:
            if (control.Window)
                control.SetForegroundAndFont(kNoteColour, 8, -1, -1);
            break;
        case Sets::SmallFont:
            ChangeWindowFont(control.Window, 100, 8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                             wxFONTWEIGHT_NORMAL, -1, wxString());
            break;
        case Sets::HoverFill:
            if (VDwxCustomButton* button = dynamic_cast<VDwxCustomButton*>(control.Window))
                button->SetButtonStyleFlag(kHoverFillFlag, true);
            break;
        case Sets::Relayout:
            control.LayoutContainingSizer(0);
            break;
        case Sets::Disable:
            control.Enable(false);
            break;
        case Sets::Hide:
            control.Show(false);
            break;
        }
    }

    static void SetItem(ControlAccessor& control, int index, How how, const VDString& key,
                        const VDString& defaultText)
    {
        switch (how)
        {
        case How::Keyed:
            control.SetItemText(index, defaultText, key);
            break;
        case How::Resolved:
            control.SetItemText(index, VDLanguage::Get()->GetText(key, defaultText, true), VDString());
            break;
        case How::Fixed:
            control.SetItemText(index, key, VDString());
            break;
        }
    }

    WindowIndex m_index;
};
} // namespace

void ApplyPageTexts(wxWindow* root, const PageTextTable& table)
{
    Applier(root).Apply(table);
}

void InitPageTexts(wxWindow* root, const std::function<void(int page)>& updateFollowupActions)
{
    Applier applier(root);
    applier.Apply(kSharedSaveTexts);
    if (updateFollowupActions)
    {
        for (int page : kFollowupPages)
            updateFollowupActions(page);
    }
    for (const PageTextTable* table :
         {&kDeviceLinkTexts, &kEditedLinkTexts, &kPrinterTexts, &kInkSavingAndLinearisationTexts})
        applier.Apply(*table);
}

} // namespace page_texts
