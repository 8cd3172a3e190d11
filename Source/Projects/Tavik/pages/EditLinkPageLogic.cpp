/*
 * Runs the pages that edit a device link: choosing what to edit, the settings with exception boxes
 * and colour patches, and saving. User actions enter through OnEditLinkCommand, which mostly turns
 * them into messages with Send, while incoming messages reach OnMessage, which updates the
 * controls. A click on a source radio button therefore only sends the mode, and the panels change
 * once MsgEditLinkSourceMode arrives. The current mode, the exception bits and the open state of
 * the exceptions area are read back from the controls, and full paths from tooltips, so those
 * controls must stay up to date. A page's sizer is touched only after WindowHoldsSizer confirms
 * that this window holds it.
 */
#include "pages/EditLinkPageLogic.h"

#include <algorithm>
#include <vector>

#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include "VDFileSpec.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxBitmapButton.h"
#include "controls/VDwxUtilities.h"
#include "controls/VDwxWrappedLabel.h"
#include "graph/VDwxCmpColorPatchesPane.h"
#include "layouts/TavikBitmaps.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "pages/VDwxStatusLine.h"
#include "shell/VDwxFileDialogs.h"
#include "shell/VDwxPrefs.h"

using namespace page_binding;

namespace
{
const int kProgramFolder = 18;
// ShowEditLinkExceptions picks between these two pictures, so the toggle button matches the state
// of the exceptions area.
const int kCollapsedPicture = 10814;
const int kExpandedPicture = 10815;
// A first step's description never holds its group narrower than this.
const int kNarrowestDescription = 120;

// Values that need no logic of their own. The range slider and its field are partners on one
// message. The list of existing links is receive-only here because a user's choice in it goes out
// from OnEditLinkCommand as window command 6.
const PageBinding kRows[] = {
    Mapped(ELSaveIds::SizeChoice, MsgEditLinkProfileSize, MakeCodeMap(kProfileSizeCodes)),
    Mapped(ELSaveIds::FormatChoice, MsgEditLinkProfileFormat, MakeCodeMap(kProfileFormatCodes)),
    Number(ELSettingsIds::RangeSlider, MsgEditLinkExceptionRange).WithPartner(ELSettingsIds::RangeField),
    Text(ELSaveIds::NameField, MsgEditLinkResultName),
    ListOp(ELModeIds::ExistingCombo, MsgEditLinkDeviceLinks).WithFlags(ReceiveOnly),
};

// The save command's availability governs the Next button, and the range command's governs the
// label, slider and field together, so the three cannot disagree.
const Availability kAvail[] = {
    {MsgEditLinkSave, kAnySub, {MainIds::NextButton}, false},
    {MsgEditLinkExceptionRange,
     kAnySub,
     {ELSettingsIds::RangeLabel, ELSettingsIds::RangeSlider, ELSettingsIds::RangeField},
     false},
};

// The exception boxes and their bits in 4046.
const struct
{
    // One row links a check box to its bit for three uses: enabling the boxes from a command
    // state, checking them from received bits, and collecting the bits to send. A new exception
    // needs a row here, and its bit in kExpertBits if it is to open the area.
    int control;
    int bit;
} kExceptions[] = {
    {ELSettingsIds::PurifyBlack100Check, 0x1},       {ELSettingsIds::PurifyGrayCheck, 0x4},
    {ELSettingsIds::PurifyCMY100Check, 0x10},        {ELSettingsIds::PurifyPrimariesCheck, 0x20},
    {ELSettingsIds::PurifyRGB100Check, 0x40},        {ELSettingsIds::PurifyWhiteCheck, 0x80},
    {ELSettingsIds::PurifyDuplexCheck, 0x100},       {ELSettingsIds::PurifyTriplexCheck, 0x200},
    {ELSettingsIds::PurifySecondariesCheck, 0x1000},
};
// Bits that open the exceptions area with the expert caption.
const int64_t kExpertBits = 0x1 | 0x13F4;

// The text serves as both arguments of the lookup, so callers can pass fixed keys and texts
// received in messages alike.
VDString Translated(const VDString& text)
{
    return VDLanguage::Get()->GetText(text, text);
}

// Keeps the extension and drops the folders: "/links/press.icc" becomes "press.icc". Callers that
// shorten a path this way for a label put the full path in its tooltip.
VDString FileName(const VDString& path)
{
    return WxStringToPath(wxFileName(ToWxString(path)).GetFullName());
}

} // namespace

file_field::Table EditLinkPageLogic::FileFields()
{
    using file_field::Field;
    using file_field::Open;
    // The chosen link goes by its name (value 6 of the window command: the link chosen); the
    // profiles by their paths once the list has selected them. The image pane takes the
    // library's image message.
    static const file_field::Row kRows[] = {
        Field(ELModeIds::ExistingCombo, MsgWindowCommand, 6)
            .Recent("DeviceLinkProfiles", Open::SelectName)
            .Profiles(),
        Field(ELModeIds::OpenEditedButton, MsgEditorFile).Recent("PixmapFiles").Dropped(),
        Field(ELSettingsIds::SourceCombo, MsgEditLinkSourceProfiles, -1)
            .Recent("InputProfiles OutputProfiles DisplayProfiles", Open::SelectPath)
            .Profiles(),
        Field(ELSettingsIds::TargetCombo, MsgEditLinkTargetProfiles, -1)
            .Recent("OutputProfiles DisplayProfiles", Open::SelectPath)
            .Profiles(),
        Field(ELModeIds::ImagePane, MsgColorMatchSourceImage).Dropped(),
        Field(ELSettingsIds::PatchesPane, MsgEditorFile).Dropped(),
    };
    // This is the local kRows, which hides the binding table of the same name inside this
    // function.
    return file_field::MakeTable(kRows);
}

Table EditLinkPageLogic::Bindings() const
{
    return MakeTable(kRows);
}

AvailabilityTable EditLinkPageLogic::Availabilities() const
{
    return MakeTable(kAvail);
}

void EditLinkPageLogic::OnPageBuilt(wxWindow* page)
{
    // The caption exists only on the settings page, so its presence tells that page from the
    // others.
    if (page->FindWindow(ELSettingsIds::PurifyTitle))
    {
        // The area opens for the user, for expert bits from the library or a checked box.
        ShowEditLinkExceptions(false);
        if (wxWindow* caption = page->FindWindow(ELSettingsIds::PurifyTitle))
            caption->Bind(wxEVT_LEFT_UP, &EditLinkPageLogic::OnExceptionsLabelClick, this);
    }
}

// The index in the array is the mode number used with MsgEditLinkSourceMode: 0 for a new link, 1
// for an existing one, 2 for one from an image. The result is -1 when none of the three is
// checked, and callers must allow for that.
int EditLinkPageLogic::GetEditLinkMode() const
{
    const int radios[] = {ELModeIds::CreateNewRadio, ELModeIds::ModifyExistingRadio,
                          ELModeIds::FromImageRadio};
    for (int mode = 0; mode < 3; ++mode)
        if (Control(radios[mode]).GetBool())
            return mode;
    return -1;
}

// Shows a source mode received from the library: one panel, its radio button, the path if there is
// one, and then the info texts. An empty path leaves the list or label as it was.
void EditLinkPageLogic::SetEditLinkSourceMode(int64_t mode, const VDString& path)
{
    // Any mode other than 0 and 1 falls back to the image panel, so 2, 7 and -1 all give 2 and
    // exactly one index matches below.
    const int shown = mode == 0 || mode == 1 ? int(mode) : 2;
    wxWindow* const panels[] = {window.FindWindow(ELModeIds::CreateNewPanel),
                                window.FindWindow(ELModeIds::ExistingPanel),
                                window.FindWindow(ELModeIds::FromImagePanel)};
    for (int i = 0; i < 3; ++i)
        if (panels[i])
            panels[i]->Show(i == shown);
    // The editor and edit areas serve modes 0 and 1 only; with a link from an image they are
    // hidden.
    for (wxSizer* sizer : {ELEditorSizer, ELEditSizer})
        if (WindowHoldsSizer(&window, sizer))
            sizer->ShowItems(shown != 2);
    if (shown == 0)
    {
        Control(ELModeIds::CreateNewRadio).SetBool(true);
        if (!path.IsEmpty())
        {
            ControlAccessor list = Control(ELModeIds::ColorSpaceChoice);
            // The entry is written one place past the last item, so with 4 items it goes to index
            // 4, and the selection then takes GetCount() - 1, the new last item.
            list.SetItemText(list.GetCount(), path);
            list.SetSelection(list.GetCount() - 1);
        }
    }
    else if (shown == 1)
    {
        Control(ELModeIds::ModifyExistingRadio).SetBool(true);
        if (!path.IsEmpty())
        {
            ControlAccessor list = Control(ELModeIds::ExistingCombo);
            list.SetItemText(list.GetCount(), FileName(path));
            list.SetSelection(list.GetCount() - 1);
        }
    }
    else
    {
        Control(ELModeIds::FromImageRadio).SetBool(true);
        if (!path.IsEmpty())
        {
            Control(ELModeIds::OpenEditedText).SetString(FileName(path), 2);
            // The label shows only a file name, so the tooltip keeps the full path. It must be set
            // before UpdateEditLinkInfoTexts below, which builds the label's text again from the
            // tooltip.
            if (wxWindow* label = window.FindWindow(ELModeIds::OpenEditedText))
                label->SetToolTip(ToWxString(path));
        }
    }
    UpdateEditLinkInfoTexts(shown);
}

// Sets the texts again for the mode the radio buttons show. With no button checked there is no
// mode to word them for, and nothing changes.
void EditLinkPageLogic::RewordInfoTexts()
{
    const int mode = GetEditLinkMode();
    if (mode >= 0)
        UpdateEditLinkInfoTexts(mode);
}

// Sets the info texts of a mode and fits the page around them. The order matters: minimum sizes
// are released first, then the panes are laid out, and only then is the description wrapped,
// because it needs its final width. The shortened paths come last for the same reason.
void EditLinkPageLogic::UpdateEditLinkInfoTexts(int mode)
{
    auto wrapped = [this](int id, const char* key)
    { SetWrappedLabel(dynamic_cast<wxStaticText*>(window.FindWindow(id)), ToWxString(Translated(key))); };
    // The first step's description is as long as the others: it runs over as many lines as
    // its group's width needs instead of being cut at the group's edge. Set on one line, it
    // would hold its group at the whole line's width, so its width is left to the group; and
    // its panel, fitted to that line when built, takes from now on what its sizer needs, so
    // that it grows by the wrapped lines and narrows with its pane.
    const int description = mode == 0 ? ELModeIds::CreateNewText : ELModeIds::ExistingText;
    // Mode 2 has no description of this kind. The null label then also leaves the panel null, and
    // the description steps below are skipped.
    auto* descriptionLabel =
        mode == 2 ? nullptr : dynamic_cast<wxStaticText*>(window.FindWindow(description));
    wxWindow* descriptionPanel = descriptionLabel ? descriptionLabel->GetParent() : nullptr;
    // The label's direct parent may have no sizer, so this climbs to the nearest ancestor that has
    // one. It ends with null if there is none.
    while (descriptionPanel && !descriptionPanel->GetSizer())
        descriptionPanel = descriptionPanel->GetParent();
    // Only the width is replaced; the label keeps its minimum height.
    if (descriptionLabel)
        descriptionLabel->SetMinSize(wxSize(kNarrowestDescription, descriptionLabel->GetMinSize().y));
    if (descriptionPanel)
        descriptionPanel->SetMinSize(wxDefaultSize);
    if (mode == 0 || mode == 1)
    {
        wrapped(ELModeIds::OpenImageText,
                mode == 0 ? "ELOpenSelectImageInfoText" : "ELOpenSelectImageModifyDLInfoText");
        wrapped(ELModeIds::OpenImageInfoText, "ELOpenSelectImageInfo2Text");
    }
    else
    {
        wrapped(ELModeIds::FromImageText, "ELDLFromImageInfoText");
        wrapped(ELModeIds::FromImageInfoText, "ELDLFromImageInfo2Text");
    }
    // The mode panels sit in the splitter's first pane, whose sizer places them.
    if (auto* splitter = dynamic_cast<wxSplitterWindow*>(window.FindWindow(ELModeIds::Splitter)))
        if (wxWindow* first = splitter->GetWindow1())
            first->Layout();
    // The radio button is used only to reach its parent, the page that holds the mode controls.
    if (wxWindow* modePage = window.FindWindow(ELModeIds::CreateNewRadio))
        if (modePage->GetParent())
            modePage->GetParent()->Layout();
    // The description wraps at the width its panel, now placed, gives it, and again whenever
    // that width changes.
    if (descriptionPanel)
        descriptionPanel->Layout();
    if (descriptionLabel)
        wrapped(description, mode == 0 ? "ELNewDLInfoText" : "ELExistingDLInfoText");
    // The paths are shortened again to the width the new layout gives them.
    if (wxWindow* editor = window.FindWindow(ELModeIds::SelectAppName))
        Control(ELModeIds::SelectAppName).SetString(WxStringToPath(editor->GetToolTipText()), 2);
    // An empty tooltip means no file has been shown here yet. The label is then left alone rather
    // than overwritten with an empty name.
    if (wxWindow* edited = window.FindWindow(ELModeIds::OpenEditedText))
        if (!edited->GetToolTipText().empty())
            Control(ELModeIds::OpenEditedText)
                .SetString(FileName(WxStringToPath(edited->GetToolTipText())), 2);
}

// The visibility of the static box is the only record of whether the area is open. The click
// handlers negate this result to toggle it, and without the sizer in this window the area counts
// as closed.
bool EditLinkPageLogic::ExceptionsShown() const
{
    if (!WindowHoldsSizer(&window, ELExceptionsSizer))
        return false;
    auto* box = dynamic_cast<wxStaticBoxSizer*>(ELExceptionsSizer);
    return box && box->GetStaticBox()->IsShown();
}

// Opens or closes the exceptions area. Other pages do not hold the sizer, and there the call does
// nothing.
void EditLinkPageLogic::ShowEditLinkExceptions(bool show)
{
    if (!WindowHoldsSizer(&window, ELExceptionsSizer))
        return;
    // The box is switched explicitly because ExceptionsShown reads its state; if it were missed,
    // the next toggle would go the wrong way.
    if (auto* box = dynamic_cast<wxStaticBoxSizer*>(ELExceptionsSizer))
        box->GetStaticBox()->Show(show);
    ELExceptionsSizer->ShowItems(show);
    if (auto* button = dynamic_cast<VDwxBitmapButton*>(window.FindWindow(ELSettingsIds::PurifyToggleButton)))
    {
        const wxBitmap picture = TavikBitmapsFunc(show ? kExpandedPicture : kCollapsedPicture);
        // Normal, pressed and hover all take the same picture, otherwise the button would show the
        // old state while the pointer is on it.
        button->SetBitmap(picture);
        button->SetBitmapPressed(picture);
        button->SetBitmapHover(picture);
        button->Refresh();
    }
    UpdateEditLinkExceptionsInfo();
}

// Wraps the note again and then lays out from the inside outwards: the sizers first, then the
// page, so that the page takes up the height the area gained or lost.
void EditLinkPageLogic::UpdateEditLinkExceptionsInfo()
{
    SetWrappedLabel(dynamic_cast<wxStaticText*>(window.FindWindow(ELSettingsIds::PurifyNote)),
                    ToWxString(Translated("ELExceptionsInfoText")));
    for (wxSizer* sizer : {ELSettingsLeftSizer, ELExceptionsSizer})
        if (WindowHoldsSizer(&window, sizer))
            sizer->Layout();
    if (wxWindow* page = window.FindWindow(ELSettingsIds::PurifyTitle))
        if (page->GetParent())
            page->GetParent()->Layout();
}

void EditLinkPageLogic::OnEditLinkCaptionClick(wxMouseEvent& event)
{
    // Skipping the event lets the control's own mouse handling go on, whether or not the click
    // toggles the area.
    event.Skip();
    auto* caption = dynamic_cast<wxStaticText*>(event.GetEventObject());
    // Acts only on the settings page, and only when the button is released inside the caption.
    // Pressing on the caption and letting go elsewhere does not toggle.
    if (host.GetCurrentPage() != MainPages::ELSettings || !caption ||
        !caption->GetClientRect().Contains(event.GetPosition()))
        return;
    ShowEditLinkExceptions(!ExceptionsShown());
}

// Shows received bits in the boxes. For example, 0x14 is 0x10 | 0x4, so the CMY 100 and gray boxes
// are checked and the others cleared.
void EditLinkPageLogic::ShowExceptionBits(int64_t bits)
{
    for (const auto& box : kExceptions)
        Control(box.control).SetBool((bits & box.bit) != 0);
    // The mask works out to 0x13F5, the union of the bits in kExceptions, so a single checked box
    // is enough to open the area. Zero only changes the caption back; an area the user has opened
    // stays open.
    const bool expert = (bits & kExpertBits) != 0;
    if (expert)
        ShowEditLinkExceptions(true);
    Control(ELSettingsIds::AfterEditingLabel)
        .SetString(Translated(expert ? "ELDstSpaceExpertOptionsCaption" : "ELDstSpaceCaption"));
}

// Value 0 with an empty text stands for a profile that is not known and is shown as one translated
// entry. Any other message is a list operation. The list is enabled only while it has entries, so
// an emptied list cannot be opened.
void EditLinkPageLogic::ShowProfileList(int control, const VDCommMessage& message)
{
    ControlAccessor list = Control(control);
    if (message.Value == 0 && message.Text.IsEmpty())
        list.SetItemText(0, Translated("Unknown"));
    else
        ApplyListOperation(&window, control, message.Value, message.Text);
    list.Enable(list.GetCount() > 0);
}

// Splits a text of lines into the patch fields. Group 0 holds a counter followed by the source
// patch; the other group holds the patch after editing, the patch before editing and the colour
// difference.
void EditLinkPageLogic::ShowPatchTexts(int64_t group, const VDString& text)
{
    std::vector<VDString> parts;
    int start = 0;
    for (int i = 0; i <= text.Length(); ++i)
    {
        // The end of the text closes the last part just as a line break does, so "a\nb" gives two
        // parts and an empty text gives one empty part. The length is tested first, so no
        // character is read at the end position.
        if (i == text.Length() || text.c_str()[i] == '\n')
        {
            parts.push_back(text.Mid(start, i - start));
            start = i + 1;
        }
    }
    // Short texts are padded with empty parts so that the fixed indexes below stay in range: group
    // 0 reads up to index 3, the other group up to index 8.
    const size_t wanted = group == 0 ? 5 : 9;
    if (parts.size() < wanted)
        parts.resize(wanted);
    auto show = [this](int id, const VDString& part) { Control(id).SetString(Translated(part)); };
    const int groups = group == 0 ? 1 : 2;
    for (int g = 0; g < groups; ++g)
    {
        // Each block takes four parts, and b is the index of its name. The first block has b = 2
        // and reads parts 1 to 3; the second has b = 6 and reads parts 5 to 7.
        const size_t b = 2 + 4 * size_t(g);
        if (group == 0)
        {
            VDString counter = Translated(parts[b - 2]);
            auto* pane =
                dynamic_cast<VDwxCmpColorPatchesPane*>(window.FindWindow(ELSettingsIds::PatchesPane));
            // The total is added only when the pane has patches: counter "3" with 24 patches
            // becomes "3 / 24", and with an empty pane it stays "3".
            if (pane && pane->GetPatchCount() > 0)
                counter += VDString::Format(" / %d", pane->GetPatchCount());
            Control(ELSettingsIds::PatchCounter).SetString(counter);
        }
        const int valueId = group == 0 ? ELSettingsIds::SourceSpaceValue
                            : g == 0   ? ELSettingsIds::AfterEditingValue
                                       : ELSettingsIds::BeforeEditingValue;
        const int nameId = group == 0 ? ELSettingsIds::SourceSpaceName
                           : g == 0   ? ELSettingsIds::AfterEditingName
                                      : ELSettingsIds::BeforeEditingName;
        show(valueId, parts[b - 1]);
        VDString name = Translated(parts[b]);
        // The second name is optional. "A" and "B" give "A | B", and an empty second part leaves
        // no trailing separator.
        if (!parts[b + 1].IsEmpty())
            name += " | " + Translated(parts[b + 1]);
        Control(nameId).SetString(name);
    }
    // Always true for the two-patch group because of the padding. An empty ninth part hides the
    // label and clears the value, and the sizer then closes or opens the gap.
    if (parts.size() > 8)
    {
        Control(ELSettingsIds::DeltaELabel).Show(!parts[8].IsEmpty());
        show(ELSettingsIds::DeltaEValue, parts[8]);
        if (WindowHoldsSizer(&window, ELPatchInfoSizer))
            ELPatchInfoSizer->Layout();
    }
}

// Returns true for a message dealt with here and false for one left to the caller. Several cases
// return true even when the control they serve does not exist, because the message belongs to
// these pages all the same.
bool EditLinkPageLogic::OnMessage(const VDCommMessage& message)
{
    const VDString& text = message.Text;
    switch (message.Code)
    {
    case MsgCommandState:
    {
        // The state arrives as text. For the exception bits it is a mask of the boxes that may be
        // used: "5" enables those with bits 0x1 and 0x4 and disables the rest, without changing
        // which are checked.
        const int64_t state = text.ToInt();
        if (message.Value == MsgEditLinkExceptionBits)
        {
            for (const auto& box : kExceptions)
                EnableControl(box.control, (state & box.bit) != 0);
            return true;
        }
        if (message.Value == MsgProfileOptions)
        {
            // Options 3 and 6 each have a check box on the save page; other options are accepted
            // without effect. The box is shown or hidden rather than disabled, so the page needs a
            // new layout. SaveFlags later depends on this visibility.
            const int box = message.Value2 == 3   ? ELSaveIds::EmbedProfilesCheck
                            : message.Value2 == 6 ? ELSaveIds::ReprofilerReportCheck
                                                  : 0;
            if (box)
            {
                Control(box).Show(state != 0);
                if (WindowHoldsSizer(&window, ELSavePageSizer))
                    ELSavePageSizer->Layout();
            }
            return true;
        }
        // States of other commands, among them the two in kAvail, are not handled here.
        return false;
    }
    case MsgUIQuestion:
    case MsgUIQuestionButtons:
    case 1022:
    case 1023:
    case 1024:
    case 1025:
        host.ServeUIRequest(message);
        return true;
    case MsgWindowCommand:
        switch (message.Value)
        {
        case 0:
            Control(ELModeIds::SelectAppName).SetString(text, 2);
            // The full path goes into the tooltip because UpdateEditLinkInfoTexts takes it from
            // there whenever the label must be shortened to a new width.
            if (wxWindow* label = window.FindWindow(ELModeIds::SelectAppName))
                label->SetToolTip(ToWxString(text));
            // Without a chosen program there is nothing to start, so the edit button needs a
            // non-empty path.
            EnableControl(ELModeIds::EditButton, !text.IsEmpty());
            break;
        case 3:
            Control(ELModeIds::EditText).SetString(Translated(text));
            break;
        case 4:
            EnableControl(ELModeIds::EditInfoButton, message.Value2 != 0);
            Control(ELModeIds::ImageNameText).SetString(FileName(text), 2);
            if (wxWindow* label = window.FindWindow(ELModeIds::ImageNameText))
                label->SetToolTip(ToWxString(text));
            break;
        case 6:
        case 7:
        {
            ControlAccessor list =
                Control(message.Value == 6 ? ELModeIds::ExistingCombo : ELModeIds::ColorSpaceChoice);
            // Links are listed by file name, the entries of the other list by their text as
            // received. The new entry goes to the end and is selected.
            list.SetItemText(list.GetCount(), message.Value == 6 ? FileName(text) : text);
            list.SetSelection(list.GetCount() - 1);
            break;
        }
        case 1000:
        case 1001:
            SetInfoTextWithIcon(&window, ELModeIds::EditInfoText, ELModeIds::EditIcon, Translated(text),
                                VDString(), int32_t(message.Value), -1);
            break;
        default:
            break;
        }
        return true;
    case Msg3DPointData:
    case MsgPatchReference:
    case MsgPatchMarks:
    {
        auto* pane = dynamic_cast<VDwxCmpColorPatchesPane*>(window.FindWindow(ELSettingsIds::PatchesPane));
        if (!pane)
            return true;
        // Holds back repainting while the mode and the data change, so the pane is not drawn with
        // one new and the other old.
        VDwxFreezeHelper freeze(pane);
        // The mode is taken from the check box with every patch message, so a pane that has just
        // been built follows the box too.
        pane->SetDisplayMode(Control(ELSettingsIds::FitWidthCheck).GetBool() ? 1 : 0);
        if (message.Code == MsgPatchReference)
        {
            pane->SetShowReference(message.Value != 0);
            pane->SetReferenceData(text);
        }
        else if (message.Code == Msg3DPointData)
        {
            const int64_t layout = message.Value;
            // The 64-bit value is checked against both limits before it is narrowed to int. A
            // layout outside -kMaxLayout to kMaxLayout becomes 0 instead of a cut-off number.
            const bool fits =
                layout <= VDwxColorPatchesPane::kMaxLayout && layout >= -VDwxColorPatchesPane::kMaxLayout;
            pane->SetPatchData(text, fits ? int(layout) : 0);
        }
        else
            pane->SetMarks(text);
        return true;
    }
    case MsgStatusText:
        switch (message.Value)
        {
        case 0:
        case 1:
            ShowPatchTexts(message.Value, text);
            break;
        case 5:
            Control(ELSettingsIds::WhiteValue).SetString(Translated(text));
            break;
        case 7:
            Control(ELSettingsIds::BlackValue).SetString(Translated(text));
            break;
        case 8:
            // An empty text passes -1 in place of the icon number, so the warning line is cleared
            // by the same message that sets it.
            SetInfoTextWithIcon(&window, ELSettingsIds::WarningText, ELSettingsIds::WarningIcon,
                                Translated(text), VDString(), text.IsEmpty() ? -1 : 1001, -1);
            break;
        default:
            break;
        }
        return true;
    case MsgEditorFile:
    {
        const int mode = GetEditLinkMode();
        // The file name goes to the label of the visible mode. Mode 1, or no mode at all, gives 0,
        // and the message is then accepted without showing anything.
        const int label = mode == 0 ? ELModeIds::ImageNameText : mode == 2 ? ELModeIds::OpenEditedText : 0;
        if (label)
        {
            Control(label).SetString(FileName(text), 2);
            if (wxWindow* shown = window.FindWindow(label))
                shown->SetToolTip(ToWxString(text));
        }
        return true;
    }
    case MsgEditLinkExceptionBits:
        ShowExceptionBits(message.Value);
        return true;
    case MsgEditLinkSourceProfiles:
    case MsgEditLinkTargetProfiles:
        ShowProfileList(message.Code == MsgEditLinkSourceProfiles ? ELSettingsIds::SourceCombo
                                                                  : ELSettingsIds::TargetCombo,
                        message);
        return true;
    case MsgEditLinkSourceMode:
        SetEditLinkSourceMode(message.Value, text);
        return true;
    default:
        return false;
    }
}

// Builds the report choices sent with the save command. Each option has one bit for being offered
// and further bits for being checked, so an offered but unchecked box differs from one that was
// not available. With the preview checked, the profile report unchecked and the reprofiler report
// checked, the result is 5 | 2 | 48 = 55.
int EditLinkPageLogic::SaveFlags() const
{
    auto shown = [this](int id) { return Control(id).IsShown(); };
    auto usable = [this](int id) { return Control(id).IsShown() && Control(id).IsEffectivelyEnabled(); };
    auto checked = [this](int id) { return Control(id).GetBool(); };
    int flags = 0;
    // The preview box counts as soon as it is shown, even when disabled; the two report boxes must
    // be enabled as well.
    if (shown(ELSaveIds::PreviewProfileCheck))
        flags |= checked(ELSaveIds::PreviewProfileCheck) ? 5 : 1;
    if (usable(ELSaveIds::ProfileReportCheck))
        flags |= checked(ELSaveIds::ProfileReportCheck) ? 10 : 2;
    if (usable(ELSaveIds::ReprofilerReportCheck))
        flags |= checked(ELSaveIds::ReprofilerReportCheck) ? 48 : 16;
    return flags;
}

// Asks for the program that edits the image. Cancelling gives an empty path, which the caller
// takes as no change and does not send.
VDString EditLinkPageLogic::ChooseEditor()
{
    const VDString title = Translated("Select a file");
    // Programs here have no extension to pick them by: every file, from the program folder.
    const VDString wildcard = VDLanguage::Get()->GetText("Executable Files (*)|*", "Executable Files (*)|*");
    VDFileSpec folder;
    folder.SetSpecialFolder(kProgramFolder);
    VDwxFileDialog dialog(&window, ToWxString(title), ToWxString(folder.GetPath()), wxEmptyString,
                          ToWxString(wildcard), wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition,
                          wxDefaultSize, "filedlg");
    return dialog.ShowModal() == wxID_OK ? WxStringToPath(dialog.GetPath()) : VDString();
}

// Turns a control's event into a message or a page change. True means the event was dealt with
// here, even if nothing had to be sent; false leaves it to the caller.
bool EditLinkPageLogic::OnEditLinkCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    switch (id)
    {
    case MainIds::NextButton:
    {
        const int page = host.GetCurrentPage();
        // Both steps go to page + 1, so the MainPages numbers of the mode, settings and save pages
        // must follow one another.
        if (page == MainPages::ELSelectMode || page == MainPages::ELSettings)
            host.ShowPage(page + 1, host.GetModeFlags());
        else if (page == MainPages::ELSave)
        {
            if (WindowHoldsSizer(&window, ELSavePageSizer))
                ELSavePageSizer->Layout();
            // On the last page Next means save: the name and the report flags are read at this
            // moment, so they match what the user sees.
            Send(MsgEditLinkSave, 0, Control(ELSaveIds::NameField).GetString(), SaveFlags());
        }
        return true;
    }
    case ELModeIds::CreateNewRadio:
    case ELModeIds::ModifyExistingRadio:
    case ELModeIds::FromImageRadio:
    case ELModeIds::ColorSpaceChoice:
    case ELModeIds::ExistingCombo:
    {
        // A link is chosen from the list, not by each letter typed into the field.
        if (id == ELModeIds::ExistingCombo && event.GetEventType() != wxEVT_COMBOBOX)
            return true;
        VDwxFreezeHelper freeze(&window);
        wxBusyCursor busy;
        if (id == ELModeIds::CreateNewRadio)
        {
            // A new link needs a colour space, so nothing is sent while that list is empty. An
            // existing link's mode is sent even with an empty name.
            if (!Control(ELModeIds::ColorSpaceChoice).IsEmpty())
                Send(MsgEditLinkSourceMode, 0, Control(ELModeIds::ColorSpaceChoice).GetString());
        }
        else if (id == ELModeIds::ModifyExistingRadio)
            Send(MsgEditLinkSourceMode, 1, Control(ELModeIds::ExistingCombo).GetString());
        else if (id == ELModeIds::FromImageRadio)
            Send(MsgEditLinkSourceMode, 2);
        else if (id == ELModeIds::ColorSpaceChoice)
        {
            // A change in this list counts only while the new-link mode is chosen. Otherwise it is
            // accepted silently and goes out when that radio button is clicked.
            if (Control(ELModeIds::CreateNewRadio).GetBool())
                Send(MsgWindowCommand, 7, Control(ELModeIds::ColorSpaceChoice).GetString());
        }
        else if (!Control(ELModeIds::ExistingCombo).GetString().IsEmpty())
            Send(MsgWindowCommand, 6, Control(ELModeIds::ExistingCombo).GetString());
        return true;
    }
    case ELModeIds::OpenEditedButton:
        Send(MsgEditorFile, 0);
        return true;
    case ELModeIds::SelectAppButton:
    {
        const VDString path = ChooseEditor();
        if (!path.IsEmpty())
            Send(MsgWindowCommand, 0, path);
        return true;
    }
    case ELModeIds::EditButton:
        Send(MsgWindowCommand, 1);
        return true;
    case ELModeIds::EditInfoButton:
        Send(MsgWindowCommand, 4);
        return true;
    case ELSettingsIds::SourceCombo:
    case ELSettingsIds::TargetCombo:
        Send(id == ELSettingsIds::SourceCombo ? MsgEditLinkSourceProfiles : MsgEditLinkTargetProfiles,
             Control(id).GetInt());
        return true;
    case ELSettingsIds::PurifyTitle:
    case ELSettingsIds::PurifyToggleButton:
        ShowEditLinkExceptions(!ExceptionsShown());
        return true;
    case ELSettingsIds::FitWidthCheck:
    {
        auto* pane = dynamic_cast<VDwxCmpColorPatchesPane*>(window.FindWindow(ELSettingsIds::PatchesPane));
        if (!pane)
            return true;
        const bool fit = Control(id).GetBool();
        pane->SetDisplayMode(fit ? 1 : 0);
        // The choice is stored as a preference at once, and the pane is redrawn with the patches
        // it already holds.
        VDwxPrefs().SetBool("PrefsViewOptions/ELFitWidthCheck", fit);
        pane->Refresh();
        return true;
    }
    case ELSaveIds::EmbedProfilesCheck:
        // Option 3 is the same number under which the command state shows or hides this box. The
        // last argument carries the choice, 3 for checked and 0 for unchecked.
        Send(MsgProfileOptions, 3, VDString(), Control(id).GetBool() ? 3 : 0);
        return true;
    default:
        break;
    }
    // The exception boxes share one handler, found by id in the table instead of by a case for
    // each.
    for (const auto& box : kExceptions)
    {
        if (box.control != id)
            continue;
        // The message carries the complete mask, so all boxes are read again, not just the clicked
        // one. Checking gray (0x4) while white (0x80) is already checked sends 0x84.
        int bits = 0;
        for (const auto& other : kExceptions)
            if (Control(other.control).GetBool())
                bits |= other.bit;
        Send(MsgEditLinkExceptionBits, bits);
        // Any checked box keeps the area open. Clearing the last one sends 0 but does not close
        // the area under the user's pointer.
        if (bits != 0)
            ShowEditLinkExceptions(true);
        return true;
    }
    return false;
}
