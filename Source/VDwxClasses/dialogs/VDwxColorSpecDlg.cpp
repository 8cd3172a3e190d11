// Colour specification dialog.
#include "dialogs/VDwxColorSpecDlg.h"

#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "VDCommObject.h"
#include "VDError.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxClasses_wdr.h"
#include "layouts/VDwxClasses_wdr_ColorSpecIds.h"

namespace
{

VDString Text(const char* key, bool record)
{
    return VDLanguage::Get()->GetText(key, key, record);
}

// One detail of a label: its own text as a key of the string files.
VDString Lookup(const VDString& value)
{
    return VDLanguage::Get()->GetText(value, value, true);
}

// The first detail opens the parenthesis and later ones follow a semicolon: "M1" and then "D50"
// make " (M1; D50". The closing parenthesis is left to MakeLabel, which adds it once all details
// are in.
void AddDetail(VDString& details, const VDString& text)
{
    details += details.IsEmpty() ? " (" : "; ";
    details += text;
}
} // namespace

VDwxColorSpecDlg::VDwxColorSpecDlg(wxWindow* parent, wxWindowID id, const VDString& text)
    : Box(nullptr), Panel(nullptr), PanelSizer(nullptr)
{
    // Read first: a text that cannot serve leaves no window behind.
    VDDataBase given;
    given.ReadFromString(text);
    if (given.GetCount() == 0)
        throw VDError(7, "The list of colour specifications has no entry", __FILE__, __LINE__);
    // Only entry 0 counts: its key names the source and its children become the choices. Without
    // children Specifications stays empty, no button is made and GetSelectedSpec answers "all".
    const VDString source = given.GetKey(0);
    if (const VDDataBase* children = given.GetSubDataBase(0))
        Specifications.Merge(*children, true, false);

    Create(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog");

    // The group and its panel have no ids: they are reached through the sizers.
    wxSizer* top = ColorSpecDialogFunc(this, true, true);
    // The path is top sizer, static box sizer, scrolled window, its box sizer. Each step passes a
    // null on, so a layout of another shape leaves the members null and the code below skips what
    // it cannot reach.
    wxSizerItem* groupItem = top->GetItem(size_t(0));
    auto* group = dynamic_cast<wxStaticBoxSizer*>(groupItem ? groupItem->GetSizer() : nullptr);
    wxSizerItem* panelItem = group ? group->GetItem(size_t(0)) : nullptr;
    Box = group ? group->GetStaticBox() : nullptr;
    Panel = dynamic_cast<wxScrolledWindow*>(panelItem ? panelItem->GetWindow() : nullptr);
    PanelSizer = Panel ? dynamic_cast<wxBoxSizer*>(Panel->GetSizer()) : nullptr;
    if (Box)
        Box->SetLabel(ToWxString(Text("Select Measurement Condition", false)));
    if (PanelSizer)
        PanelSizer->SetSizeHints(Panel);
    SetMinSize(wxSize(400, 300));
    SetSize(wxSize(400, 300));

    const VDString shownSource = source == "0" ? VDString("CxF") : source;
    // The placeholder is filled after the lookup, so the string files need one entry for all
    // sources. A source of "0" gives "Import CxF" when the text is untranslated.
    SetTitle(ToWxString(Text("Import %1", false).ReplaceAll("%1", shownSource)));

    for (int i = 0; PanelSizer && i < Specifications.GetCount(); ++i)
    {
        // wxRB_GROUP on the first button starts the group that the later ones join, so selecting
        // one clears the others. Preselecting the first means that OK has a choice even without a
        // click.
        const long style = i == 0 ? wxRB_GROUP : 0;
        auto* button =
            new wxRadioButton(Panel, wxID_ANY, ToWxString(MakeLabel(RecordOf(i))), wxDefaultPosition,
                              wxDefaultSize, style, wxDefaultValidator, "radioButton");
        if (i == 0)
            button->SetValue(true);
        PanelSizer->Add(button, 0, wxEXPAND | wxALL, 5);
        RadioButtons.InsertAt(RadioButtons.GetCount(), button);
    }
    // A long list scrolls as far as its buttons reach.
    if (Panel)
        Panel->FitInside();
}

// For index 2 the child with key "2" is tried first. If it is missing or has an empty value, the
// child at position 2 is taken.
VDString VDwxColorSpecDlg::RecordOf(int index) const
{
    const int byKey = Specifications.IndexOf(VDString::Format("%d", index));
    const VDString record = byKey >= 0 ? Specifications.GetValue(byKey) : VDString();
    return record.IsEmpty() ? Specifications.GetValue(index) : record;
}

// Details are gathered in a fixed order and joined by AddDetail. If the lookups return their keys,
// Id "A", MC "M1", CIE "D50" and SpotInks "2" give "A: (M1; D50; 2 SpotInks)"; the space after the
// colon comes from AddDetail.
VDString VDwxColorSpecDlg::MakeLabel(const VDString& recordText)
{
    VDDataBase record;
    try
    {
        record.ReadFromString(recordText);
    }
    catch (const VDError&)
    {
        // A record the library sent cut or damaged: its label comes from what was read
        // before the fault, and the dialog (already created when the labels are made)
        // still opens with every other record.
    }
    // The presence of the Id entry decides, not its content: an Id that is there but empty is not
    // replaced by the Name.
    VDString label = record.IndexOf("Id") >= 0 ? record.FindString("Id") : record.FindString("Name");
    VDString details;
    const VDString condition = record.FindString("MC");
    if (!condition.IsEmpty() && condition != "Custom")
        AddDetail(details, Lookup(condition));
    for (const char* key : {"CIE", "DCS"})
    {
        const VDString value = record.FindString(key);
        if (!value.IsEmpty())
            AddDetail(details, Lookup(value));
    }
    const VDString spotInks = record.FindString("SpotInks");
    if (!spotInks.IsEmpty())
    {
        // The count is compared and inserted as text, never parsed. "1" has a string entry of its
        // own because the singular needs other wording.
        if (spotInks == "1")
            AddDetail(details, VDLanguage::Get()->GetText("ColorSpecSpotInkInfo", "1 Spotink", true));
        else
            AddDetail(details, VDLanguage::Get()
                                   ->GetText("ColorSpecSpotInksInfo", "%SPOTINKCOUNT% SpotInks", true)
                                   .ReplaceAll("%SPOTINKCOUNT%", spotInks));
    }
    // Without details the bare name is returned, with neither colon nor parentheses.
    if (details.IsEmpty())
        return label;
    details += ")";
    label += ":";
    return label + details;
}

VDString VDwxColorSpecDlg::GetSelectedSpec()
{
    int selected = -1;
    for (int i = 0; i < RadioButtons.GetCount(); ++i)
    {
        if (RadioButtons.GetAt(i)->GetValue())
            selected = i;
    }
    if (selected >= 0 && selected < Specifications.GetCount())
        return Specifications.GetValue(selected);
    return "all";
}

void VDwxColorSpecDlg::OnOK(wxCommandEvent&)
{
    // This only ends ShowModal. The dialog and its buttons live on until VDwxRunColorSpecDialog
    // returns, so the selection can still be read there.
    EndModal(wxID_OK);
}

// Nothing to do on a click: the toolkit switches the buttons itself, and GetSelectedSpec reads
// their state after OK.
void VDwxColorSpecDlg::OnRadioButton(wxCommandEvent&)
{
}

bool VDwxRunColorSpecDialog(wxWindow* parent, const VDCommMessage& request, VDCommObject& sender)
{
    VDwxColorSpecDlg dialog(parent, wxID_ANY, request.Text);
    dialog.Centre(wxBOTH);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    sender.SendToApp(VDCommMessage(MsgUIReply, request.Value, 0, dialog.GetSelectedSpec(), 0));
    return true;
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxColorSpecDlg, wxDialog)
    EVT_BUTTON(ColorSpecIds::OK, VDwxColorSpecDlg::OnOK)
    EVT_RADIOBUTTON(wxID_ANY, VDwxColorSpecDlg::OnRadioButton)
wxEND_EVENT_TABLE()
