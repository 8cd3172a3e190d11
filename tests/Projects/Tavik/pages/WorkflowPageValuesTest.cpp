// Values the workflow pages share: text field validators, the ink-limit range by channel
// count and the senders of the ink limits, the viewing condition of the printer pages, the
// configuration name, the reprofiler's match diagram; and the settings fields that commit on
// Enter, keypad Enter and focus loss.
#include <gtest/gtest.h>

#include <string>

#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "WorkflowPageTestSupport.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxValidators.h"
#include "graph/VDwxGraphPane.h"

using page_test::WorkflowWindow;
using W = VDwxTavik3Dlg;

namespace
{
// Null comes back both when the page has no window with this id and when its validator is missing
// or of another class, so callers assert on the result before they use it.
VDwxRegExValidator* ValidatorOf(wxWindow* window, int id)
{
    wxWindow* field = window->FindWindow(id);
    return field ? dynamic_cast<VDwxRegExValidator*>(field->GetValidator()) : nullptr;
}

// Counts raw substrings rather than whole drawing commands, so the part passed in has to be
// distinctive enough, such as a command letter with its trailing space.
int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    // The search resumes one character after each hit, not after the whole part, so overlapping
    // hits count too: "aa" is found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}
} // namespace

// The ink limits reach 200 for up to two channels (and for none), 300 for three, 400 for
// four and more; a value above the new limit comes down in slider and field.
TEST(WorkflowPageValues, InkLimitRangeFollowsTheChannelCount)
{
    WorkflowWindow w;
    w.Show(1);
    w.Show(8);
    const struct
    {
        // Several rows sit right on the border, such as 200 against 201 with no channels and 400
        // against 401 with four, so a limit that is off by one fails.
        int channels, limit;
        const char* accepted;
        const char* rejected;
    } cases[] = {{0, 200, "200", "201"}, {1, 200, "199", "250"}, {2, 200, "200", "300"},
                 {3, 300, "300", "350"}, {4, 400, "400", "401"}, {6, 400, "399", "500"}};
    const struct
    {
        // A pointer to the setter lets the same checks run for both operations. The arrays are
        // parallel: sliders[i] and fields[i] belong to the same limit and have to stay in the same
        // order.
        void (W::*set)(int);
        int sliders[2], fields[2];
    } operations[] = {{&W::SetDeviceLinkInkLimitRange, {10378, 10381}, {10379, 10382}},
                      {&W::SetPrinterInkLimitRange, {10653, 10656}, {10654, 10657}}};
    for (const auto& op : operations)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "slider " << op.sliders[0] << " channels " << c.channels);
            (w.window->*op.set)(c.channels);
            for (int i = 0; i < 2; ++i)
            {
                auto* slider = dynamic_cast<wxSlider*>(w.window->FindWindow(op.sliders[i]));
                // The cast gives null for a missing control as well as for one of another class,
                // and the next line dereferences it.
                ASSERT_TRUE(slider);
                EXPECT_EQ(slider->GetMax(), c.limit);
                VDwxRegExValidator* validator = ValidatorOf(w.window, op.fields[i]);
                ASSERT_TRUE(validator);
                EXPECT_TRUE(validator->IsValid(c.accepted));
                EXPECT_FALSE(validator->IsValid(c.rejected));
            }
        }
        // 350 with four channels, then three: 300 in slider and field.
        (w.window->*op.set)(4);
        // The slider can take 350 only because the call before raised its range to 400. The field
        // is not written here, so the 300 expected in it below has to come from the setter itself.
        dynamic_cast<wxSlider*>(w.window->FindWindow(op.sliders[0]))->SetValue(350);
        (w.window->*op.set)(3);
        EXPECT_EQ(dynamic_cast<wxSlider*>(w.window->FindWindow(op.sliders[0]))->GetValue(), 300);
        EXPECT_EQ(w.h.Shows(op.fields[0]), "300");
    }
}

// Identical values go once; a locked black point and a forced call always go.
TEST(WorkflowPageValues, InkLimitsAreSentOnlyWhenTheyChange)
{
    WorkflowWindow w;
    w.Show(1);
    w.Show(7);
    const struct
    {
        void (W::*send)(const VDString&, int, int, bool);
        W::Workflow workflow;
    } senders[] = {{&W::SendDeviceLinkInkLimits, W::DeviceLink},
                   {&W::SendPrinterInkLimits, W::PrinterProfile}};
    for (const auto& sender : senders)
    {
        SCOPED_TRACE(sender.workflow);
        // The rows depend on their order, as each is judged against the values sent before it. Row
        // two repeats row one and stays silent, row three differs by one in the ink, row four
        // repeats that but is forced, and the last row repeats a "Lock" text and still goes out.
        const struct
        {
            const char* text;
            int ink, black;
            bool force;
            bool sent;
        } calls[] = {
            {"0 0 0 93 Auto", 317, 211, false, true},    {"0 0 0 93 Auto", 317, 211, false, false},
            {"0 0 0 93 Auto", 318, 211, false, true},    {"0 0 0 93 Auto", 318, 211, true, true},
            {"10 10 10 93 Lock", 318, 211, false, true}, {"10 10 10 93 Lock", 318, 211, false, true},
        };
        for (const auto& call : calls)
        {
            // Emptied before every call, so what is found afterwards belongs to this row alone.
            w.h.ClearReceived();
            (w.window->*sender.send)(call.text, call.ink, call.black, call.force);
            const auto& sent = w.h.library.Sent();
            if (!call.sent)
            {
                EXPECT_TRUE(sent.empty());
                continue;
            }
            // A send is a fixed group of three messages in this order: ink, black, then the text.
            // The size is asserted first because the entries are indexed below.
            ASSERT_EQ(sent.size(), 3u);
            EXPECT_EQ(sent[0].Code, 4151);
            // The numbers travel as decimal text, so 317 is expected as "317" in the message's
            // text.
            EXPECT_EQ(sent[0].Text, std::to_string(call.ink));
            EXPECT_EQ(sent[1].Code, 4152);
            EXPECT_EQ(sent[1].Text, std::to_string(call.black));
            EXPECT_EQ(sent[2].Code, 4128);
            EXPECT_EQ(sent[2].Text, call.text);
            for (const auto& s : sent)
                EXPECT_EQ(s.TargetId, w.Object(sender.workflow));
        }
    }
}

// The viewing condition of both printer settings pages.
TEST(WorkflowPageValues, ViewingConditionTextByIlluminantAndObserver)
{
    WorkflowWindow w;
    w.Show(7);
    const struct
    {
        int choice, field, two, ten;
    } pages[] = {{10595, 10596, 10598, 10599}, {10617, 10618, 10620, 10621}};
    // Items 0 to 3 send a fixed name whatever the field holds, while 5 to 7 build on the field.
    // Item 5 trims it, so " 5000 " becomes "5000 Kelvin". Item 6 wants numbers: "CCT 5000" leaves
    // the value empty, and the text starts with the blank before "XYZ".
    const struct
    {
        int item;
        const char* field;
        bool tenDegrees;
        const char* sent;
        bool fieldEnabled;
    } cases[] = {
        {0, "5000", false, "D50 2 Degrees", false},
        {1, "", false, "D65 2 Degrees", false},
        {2, "", true, "A 10 Degrees", false},
        {3, "", false, "Uniform 2 Degrees", false},
        {5, " 5000 ", false, "5000 Kelvin 2 Degrees", true},
        {6, "96.4 100 82.5", true, "96.4 100 82.5 XYZ 10 Degrees", true},
        {6, "CCT 5000", false, " XYZ 2 Degrees", true},
        {7, "CCT 5000", false, "CCT 5000 Emission 2 Degrees", true},
        {4, "", false, "D50 2 Degrees", true},
    };
    for (const auto& page : pages)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << page.choice << " item " << c.item);
            // The table goes up to item 7, so the choice needs at least eight items before one of
            // them is set by index.
            ASSERT_GT(w.h.Control(page.choice).GetCount(), 7);
            w.h.Control(page.choice).SetInt(c.item);
            // ChangeValue raises no text event, unlike SetValue, so the field is filled without
            // setting off a handler for typed text.
            dynamic_cast<wxTextCtrl*>(w.window->FindWindow(page.field))->ChangeValue(c.field);
            w.h.Control(page.ten).SetBool(c.tenDegrees);
            // The pair is set as exact opposites here, and the last check of the loop makes sure
            // the call has left them so.
            w.h.Control(page.two).SetBool(!c.tenDegrees);
            w.h.ClearReceived();
            w.window->SendIlluminantObserver(page.choice);
            EXPECT_EQ(w.h.Last(4150).Text, c.sent);
            EXPECT_EQ(w.h.Last(4150).TargetId, w.Object(W::PrinterProfile));
            EXPECT_EQ(w.h.Control(page.field).IsEnabled(), c.fieldEnabled);
            EXPECT_NE(w.h.Control(page.ten).GetBool(), w.h.Control(page.two).GetBool());
        }
    }
}

// What each validated field lets the user type.
TEST(WorkflowPageValues, PageFieldsKeepTheirValidatedForm)
{
    WorkflowWindow w;
    w.Show(1);
    w.Show(2);
    dynamic_cast<wxBookCtrlBase*>(w.window->FindWindow(10400))->SetSelection(1);
    // Lets the events of the page change run before the field on the newly selected page is typed
    // into.
    tavik_test::RunPendingEvents();
    ASSERT_TRUE(w.h.Type(10338, "100"));
    EXPECT_EQ(w.h.Shows(10338), "100");
    ASSERT_TRUE(w.h.Type(10338, "101"));
    EXPECT_EQ(w.h.Shows(10338), "10") << "a digit that leaves the range is undone";
    const struct
    {
        // An empty text can be valid as well, as the row for 10363 shows. Field 10379 accepts up
        // to 400 here, where the test has set no channel count.
        int field;
        const char* valid;
        const char* invalid;
    } cases[] = {{10300, "-20", "21"},
                 {10305, "-10", "11"},
                 {10363, "", "101"},
                 {10379, "400", "401"},
                 {10296, "0", "-1"}};
    for (const auto& c : cases)
    {
        VDwxRegExValidator* validator = ValidatorOf(w.window, c.field);
        ASSERT_TRUE(validator) << c.field;
        EXPECT_TRUE(validator->IsValid(c.valid)) << c.field;
        EXPECT_FALSE(validator->IsValid(c.invalid)) << c.field;
    }
    // The save name takes no path characters and at most 160 characters.
    w.Show(3);
    ASSERT_TRUE(w.h.Type(10402, "Proof/Link:v2"));
    EXPECT_EQ(w.h.Shows(10402), "ProofLinkv2");
}

// The prompt proposes the name without its marks and takes no path characters.
TEST(WorkflowPageValues, ConfigurationNamePrompt)
{
    tavik_test::PageHarness h;
    // Filled in by the first function while the dialog is built and read by the second once it is
    // running, so both capture it by reference.
    int fieldId = 0;
    const int result = h.RunModal(
        [&](wxWindow* host)
        {
            wxDialog* dialog = W::NewConfigurationNameDialog(host, "Photo (edited)");
            // The test knows no id for the name field, so it takes that of the text control among
            // the dialog's direct children. With several of them the last would win.
            for (wxWindow* child : dialog->GetChildren())
                if (dynamic_cast<wxTextCtrl*>(child))
                    fieldId = child->GetId();
            return dialog;
        },
        [&]
        {
            EXPECT_EQ(h.Shows(fieldId), "Photo");
            h.Type(fieldId, "Glossy/Matt");
            EXPECT_EQ(h.Shows(fieldId), "GlossyMatt");
            h.Screenshot("ConfigurationName");
            // Ends the modal loop; without a closing click RunModal would have no result to hand
            // back.
            h.Click(wxID_OK);
        });
    EXPECT_EQ(result, wxID_OK);
}

// Marks are taken off the end only, and repeatedly: "Photo (imported) (edited)" loses both, while
// in "Photo (edited) copy (edited)" the inner mark stays because "copy" follows it.
TEST(WorkflowPageValues, ConfigurationNameDropsTheMarksOfEditingAndImport)
{
    const struct
    {
        const char* name;
        const char* proposed;
    } cases[] = {{"Photo (edited)", "Photo"},
                 {"Photo (imported) (edited)", "Photo"},
                 {"Photo (edited) copy (edited)", "Photo (edited) copy"},
                 {"Plain", "Plain"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::string(W::CleanConfigurationName(c.name).c_str()), c.proposed);
}

// The match diagram: the frame always, each point only when both of its fields are present.
TEST(WorkflowPageValues, MatchDiagramDrawsOnlyThePointsPresent)
{
    WorkflowWindow w;
    w.Show(7);
    auto* graph = dynamic_cast<VDwxGraphPane*>(w.window->FindWindow(10562));
    ASSERT_TRUE(graph);
    // Counted from zero, fields 4 and 5 make the first point and 7 and 8 the second, split at
    // blanks or tabs. Each point adds two squares: nine fields give four, seven give two, and a
    // lone 4 without its partner gives none.
    const struct
    {
        const char* values;
        int squares;
    } cases[] = {{"a b c d 4 -6 e 2\t8", 4}, {"a b c d 4 -6 e", 2}, {"a b c d 4", 0}, {"x", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.values);
        w.window->DrawReprofilerMatch(c.values);
        const std::string script = graph->GetScript().c_str();
        EXPECT_EQ(Count(script, "l "), 4);
        EXPECT_EQ(Count(script, "f "), c.squares);
    }
    w.window->DrawReprofilerMatch("a b c d 4 -6 e 2 8");
    const std::string script = graph->GetScript().c_str();
    EXPECT_NE(script.find("c 255 0 0"), std::string::npos);
    // The square is centred on 2, -3, which is half of the values 4 and -6, and reaches 0.125 to
    // each side: 2 - 0.125 = 1.875 and -3 - 0.125 = -3.125.
    EXPECT_NE(script.find("f 1.875000 -3.125000 2.125000 -2.875000"), std::string::npos);
    // An empty text leaves the diagram as it was.
    w.window->DrawReprofilerMatch("");
    EXPECT_EQ(graph->GetScript(), VDString(script.c_str()));
}

// Enter, keypad Enter and focus loss each commit a settings field once; other keys never.
TEST(WorkflowSettingsFields, ConfirmingAFieldCommitsItOnce)
{
    WorkflowWindow w;
    w.Show(1);
    w.Show(2);
    dynamic_cast<wxBookCtrlBase*>(w.window->FindWindow(10400))->SetSelection(2);
    tavik_test::RunPendingEvents();
    const struct
    {
        int field;
        int key;
        int commits;
    } cases[] = {{10385, WXK_RETURN, 1}, {10385, WXK_NUMPAD_ENTER, 1}, {10385, 'a', 0},
                 {10379, WXK_RETURN, 1}, {10382, WXK_NUMPAD_ENTER, 1}, {10387, WXK_RETURN, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.field << " key " << c.key);
        ASSERT_TRUE(w.h.Focus(c.field));
        // Cleared after the focus has moved, since leaving the previous row's field commits that
        // one and would be counted here.
        w.window->blackSettingsIds.clear();
        ASSERT_TRUE(w.h.Press(c.field, c.key));
        EXPECT_EQ(int(w.window->blackSettingsIds.size()), c.commits);
        // The first entry exists only when a commit was expected, so the row with 'a' must not
        // index the list.
        if (c.commits)
        {
            EXPECT_EQ(w.window->blackSettingsIds[0], c.field);
        }
    }
    // Leaving a field commits it once.
    ASSERT_TRUE(w.h.Focus(10385));
    w.window->blackSettingsIds.clear();
    ASSERT_TRUE(w.h.Focus(10379));
    // The id recorded is that of the field being left, not of 10379, which receives the focus.
    EXPECT_EQ(w.window->blackSettingsIds, std::vector<int>{10385});
}

// Enter in the composite black point control reaches the control as well; in a plain field
// it is consumed. Tab out of the viewing condition field sends the viewing condition.
TEST(WorkflowSettingsFields, EnterPassesOnOnlyFromTheCompositeControl)
{
    WorkflowWindow w;
    w.Show(7);
    w.Show(9);
    int enterSeen = 0;
    auto* field = dynamic_cast<wxTextCtrl*>(w.window->FindWindow(10596));
    ASSERT_TRUE(field);
    field->Bind(wxEVT_CHAR,
                [&](wxKeyEvent& event)
                {
                    enterSeen += event.GetKeyCode() == WXK_RETURN;
                    // Passes the key on. Without this the probe itself would swallow the
                    // characters typed below, and the field would stay unchanged.
                    event.Skip();
                });
    w.h.Control(10595).SetInt(5);
    ASSERT_TRUE(w.h.Type(10596, "6500"));
    // Drops whatever choosing and typing may have sent, so the single message expected next is the
    // one from Enter.
    w.h.ClearReceived();
    ASSERT_TRUE(w.h.PressEnter(10596));
    EXPECT_EQ(enterSeen, 0) << "the plain field's Enter is consumed";
    ASSERT_EQ(w.h.Received(4150).size(), 1u);
    EXPECT_EQ(w.h.Last(4150).Text, "6500 Kelvin 2 Degrees");
    w.h.Screenshot("ICCRGBModeViewingCondition");
    w.h.ClearReceived();
    ASSERT_TRUE(w.h.Press(10596, WXK_TAB));
    EXPECT_EQ(w.h.Received(4150).size(), 1u);
}

// The toolkit takes the focus from a field while the window goes: nothing is committed then.
TEST(WorkflowSettingsFields, AWindowBeingDeletedCommitsNothing)
{
    WorkflowWindow w;
    w.Show(7);
    w.Show(9);
    w.h.Control(10595).SetInt(5);
    ASSERT_TRUE(w.h.Focus(10596));
    w.h.ClearReceived();
    // A top-level window is not deleted at once but only when pending events are handled, so its
    // controls can still be found and sent events below.
    w.window->Destroy();
    w.window->FindWindow(10595)->SetFocus();
    // The loss of focus is also sent by hand, so the check does not hang on whether the platform
    // delivers a real one at this point. ProcessEvent does not fill in the event object, hence the
    // explicit call.
    wxFocusEvent lost(wxEVT_KILL_FOCUS, 10596);
    lost.SetEventObject(w.window->FindWindow(10596));
    w.window->FindWindow(10596)->GetEventHandler()->ProcessEvent(lost);
    EXPECT_TRUE(w.h.Received(4150).empty());
    tavik_test::RunPendingEvents();
}

// The button's id picks the page, 10664 the first and 10665 the second, and the call sets the
// button too, as no click has done it here.
TEST(WorkflowSettingsFields, SettingsBookFollowsItsButtons)
{
    WorkflowWindow w;
    w.Show(7);
    w.Show(8);
    auto* book = dynamic_cast<wxBookCtrlBase*>(w.window->FindWindow(10666));
    ASSERT_TRUE(book);
    w.window->SelectSettingsBook(10665);
    EXPECT_EQ(book->GetSelection(), 1);
    EXPECT_TRUE(w.h.Control(10665).GetBool());
    w.window->SelectSettingsBook(10664);
    EXPECT_EQ(book->GetSelection(), 0);
    EXPECT_TRUE(w.h.Control(10664).GetBool());
    // Without the book the button is still set.
    book->Destroy();
    // From here on the book pointer is no longer valid, so the rest of the test goes by control
    // ids only.
    tavik_test::RunPendingEvents();
    w.window->SelectSettingsBook(10665);
    EXPECT_TRUE(w.h.Control(10665).GetBool());
}
