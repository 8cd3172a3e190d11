// The user-interface request service: which box or dialog each request shows
// and the reply it sends, driven through the message-box and dialog seams.
#include <gtest/gtest.h>

#include <ostream>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include "FakeAppLib.h"
#include "TempFolder.h"
#include "VDError.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "controls/VDwxUtilities.h"
#include "platform/PlatformDebugOutput.h"
#include "shell/VDwxApp.h"
#include "shell/VDwxUIRequest.h"

using tavik_test::FakeAppLib;
using tavik_test::FakeObjectId;
using tavik_test::FakeSent;

namespace
{

// One entry per box that would have appeared. The strings are copied out of the hook's arguments
// so a test can read them after the request has returned, while Parent is a bare pointer kept for
// comparison.
struct BoxCall
{
    wxWindow* Parent;
    std::string Message;
    std::string Caption;
    long Style;
    std::string Labels;
};

// CaptureLog is a free function with no object to write into, so the captured lines live at
// namespace scope. They outlast a single test, which is why a test using the sink clears them
// first.
std::vector<std::string> gLogLines;
void CaptureLog(const char* text, size_t length)
{
    // Builds the string from pointer and length, so the text need not end in a zero byte.
    gLogLines.emplace_back(text, length);
}

// Drives a request the whole way round without a user. Request hands a message to the fake
// library, which passes it to the application; the box the application opens ends up in the hook,
// which records it and returns boxAnswer; the reply goes back to the fake library, where Replies
// finds it. The round trip is finished when Request returns, so tests check results straight
// afterwards.
class VDwxUIRequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.Install();
        VDwxSetMessageBoxHook(
            [this](wxWindow* parent, const VDString& message, const VDString& caption, long style,
                   const wxPoint&, const VDString& labels)
            {
                // Recorded before duringBox runs, so nested boxes are listed in the order they
                // opened, outer first, and an entry remains even when duringBox throws.
                boxes.push_back({parent, message.c_str(), caption.c_str(), style, labels.c_str()});
                if (duringBox)
                    duringBox();
                // Read after duringBox has run, so a callback can still change the answer of the
                // box it runs in.
                return boxAnswer;
            });
    }

    void TearDown() override
    {
        // The hook captures this, and the dialog hooks that tests install often capture their
        // local variables by reference. Both must be gone before the next test, or a later box
        // would call into destroyed objects.
        VDwxSetMessageBoxHook(nullptr);
        VDwxSetModalDialogHook(nullptr);
        // The strings a test adds go into a shared instance. Deleting it keeps one test's
        // translations from changing the texts another test expects.
        VDLanguage::DeleteInstance();
        // Runs after each test of this fixture and its derived ones, so a request path that blocks
        // idle messages without releasing them fails here even if the test body did not look.
        EXPECT_EQ(0, VDwxApp::GetIdleBlockCount());
    }

    // The second message field, 0, addresses the application itself and not a single object. value
    // is the id to answer for questions and dialogs, but the number or the kind of box for some
    // notices; value2 carries the translate bit or the first selected list index.
    void Request(int32_t code, int64_t value, const char* text, int64_t value2 = 0)
    {
        library.SendToUI(VDCommMessage(code, 0, value, text, value2));
    }

    std::vector<FakeSent> Replies() const { return library.SentWithCode(MsgUIReply); }

    // Calls the timer handler directly with a made-up event, so a test decides when a tick happens
    // and needs neither real time nor a running event loop.
    void Tick()
    {
        wxTimerEvent event(app->GetTimer());
        app->OnTimer(event);
    }

    // Declared before app, so it is constructed first and destroyed last, and the application does
    // not outlive the library it talks to.
    FakeAppLib library;
    tavik_test::TestApp<VDwxApp> app;
    std::vector<BoxCall> boxes;
    int boxAnswer = wxID_OK;
    std::function<void()> duringBox;
};

// ---- Notifications ------------------------------------------------------------

struct NoticeCase
{
    // One notification row: code, value and text go in, and the remaining members describe the box
    // expected. When shown is null, caption and icon are not looked at.
    int32_t code;
    int64_t value;
    const char* text;
    const char* shown; // null: no box
    const char* caption;
    long icon;
};

// GoogleTest finds this overload through the argument's namespace and uses it to name the
// parameter in failure output, in place of a dump of the struct's bytes. It must stay in the same
// namespace as the type.
void PrintTo(const NoticeCase& c, std::ostream* os)
{
    *os << c.text << " / " << c.value;
}

class NoticeTest : public VDwxUIRequestTest, public ::testing::WithParamInterface<NoticeCase>
{
};

// Notifications are one-way. Whether or not a box appears, the library must not receive a reply,
// so that check stands outside both branches.
TEST_P(NoticeTest, ShowsTheTextOrTheNumberAndNeverReplies)
{
    const NoticeCase& c = GetParam();
    Request(c.code, c.value, c.text);
    if (c.shown == nullptr)
    {
        EXPECT_TRUE(boxes.empty());
    }
    else
    {
        // ASSERT and not EXPECT, because the lines below index the first entry and would read past
        // an empty vector.
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(c.shown, boxes[0].Message);
        EXPECT_EQ(c.caption, boxes[0].Caption);
        EXPECT_EQ(wxOK | c.icon, boxes[0].Style);
        // A request that arrives through the library brings no window with it, so the box has no
        // parent. Calling OnUIRequest directly is how a test supplies one.
        EXPECT_EQ(nullptr, boxes[0].Parent);
    }
    EXPECT_TRUE(Replies().empty());
}

// An info request with empty text shows its value as a number, but only from 10000 to 19998: 9999,
// 19999 and 20000 open nothing. MsgUIMessageBox takes the kind of box from the value, so the
// values just below MsgUIInfo and just above MsgUIError, as well as 5, must be ignored even though
// they come with text.
INSTANTIATE_TEST_SUITE_P(
    Requests, NoticeTest,
    ::testing::Values(
        NoticeCase{MsgUIInfo, 12345, "", "12345", "Information", wxICON_INFORMATION},
        NoticeCase{MsgUIInfo, 20000, "", nullptr, "", 0},
        NoticeCase{MsgUIInfo, 10000, "", "10000", "Information", wxICON_INFORMATION},
        NoticeCase{MsgUIInfo, 19998, "", "19998", "Information", wxICON_INFORMATION},
        NoticeCase{MsgUIInfo, 19999, "", nullptr, "", 0}, NoticeCase{MsgUIInfo, 9999, "", nullptr, "", 0},
        NoticeCase{MsgUIAlert, 0, "Careful", "Careful", "Alert", wxICON_WARNING},
        NoticeCase{MsgUIError, FakeObjectId(1), "Broken", "Broken", "Error", wxICON_ERROR},
        NoticeCase{MsgUIMessageBox, MsgUIAlert, "Kind from value", "Kind from value", "Alert",
                   wxICON_WARNING},
        NoticeCase{MsgUIMessageBox, MsgUIInfo, "Info", "Info", "Information", wxICON_INFORMATION},
        NoticeCase{MsgUIMessageBox, MsgUIError, "Error kind", "Error kind", "Error", wxICON_ERROR},
        NoticeCase{MsgUIMessageBox, MsgUIError + 1, "Past the kinds", nullptr, "", 0},
        NoticeCase{MsgUIMessageBox, MsgUIInfo - 1, "Before the kinds", nullptr, "", 0},
        NoticeCase{MsgUIMessageBox, 5, "Unknown kind", nullptr, "", 0}));

TEST_F(VDwxUIRequestTest, KeyWithArgumentsIsTranslatedWhenBitZeroIsSet)
{
    // Defines the key Copy with two placeholders. With value2 at 1, "Copy\tA\tB" is split at the
    // tabs: Copy is looked up, and A and B replace %1 and %2. With value2 at 0 the bare key is
    // still translated, but the placeholders stay in the text.
    VDLanguage::Get()->AddStringText("Copy =\n{\n\teng = Copy %1 to %2\n}\n", true);
    Request(MsgUIError, 0, "Copy\tA\tB", 1);
    Request(MsgUIError, 0, "Copy", 0);
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ("Copy A to B", boxes[0].Message);
    EXPECT_EQ("Copy %1 to %2", boxes[1].Message);
}

// ---- Questions ----------------------------------------------------------------

struct QuestionCase
{
    // Also becomes the suffix of the generated test's name, so it must be unique within the table
    // and consist of letters, digits and underscores.
    const char* name;
    int32_t code;
    const char* text;
    int answerId;
    // 1 for consent; a refusal is 0 or -1 depending on the kind. A plain No gives 0 and Cancel
    // gives -1, but No in a labelled MsgUIQuestionButtons box also gives -1, because there it
    // takes the place of Cancel.
    int64_t replyValue;
    long style;
    const char* caption;
    const char* labels;
};

void PrintTo(const QuestionCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuestionTest : public VDwxUIRequestTest, public ::testing::WithParamInterface<QuestionCase>
{
};

TEST_P(QuestionTest, AnswersAsTheKindSays)
{
    const QuestionCase& c = GetParam();
    boxAnswer = c.answerId;
    // The value 77 is the id to answer and must come back as the reply's TargetId. It differs from
    // the answers 1, 0 and -1, so mixing up the two fields would show.
    Request(c.code, 77, c.text);
    ASSERT_EQ(1u, boxes.size()) << c.name;
    EXPECT_EQ(c.style, boxes[0].Style) << c.name;
    EXPECT_EQ(c.caption, boxes[0].Caption) << c.name;
    EXPECT_EQ(c.labels, boxes[0].Labels) << c.name;
    EXPECT_EQ("Proceed?", boxes[0].Message) << c.name;
    const auto replies = Replies();
    ASSERT_EQ(1u, replies.size()) << c.name;
    EXPECT_EQ(77, replies[0].TargetId) << c.name;
    EXPECT_EQ(c.replyValue, replies[0].Value) << c.name;
    EXPECT_EQ("", replies[0].Text) << c.name;
    EXPECT_EQ(0, replies[0].Value2) << c.name;
}

// Neither wxNO_DEFAULT nor wxCANCEL_DEFAULT is present, which leaves Yes as the default button.
// Rows that move the default add the flag themselves.
const long kYesNo = wxYES_NO | wxICON_QUESTION;
// Holds no icon, unlike its two neighbours, because the rows combine it with either the question
// or the warning icon.
const long kOkCancel = wxOK | wxCANCEL | wxCANCEL_DEFAULT;
const long kYesNoCancel = wxYES_NO | wxCANCEL | wxICON_QUESTION;

// The text has up to three tab-separated fields: message, caption and button labels.
// "Proceed?\t\tGo|Stay" has an empty caption, so the kind's own caption, Question, is used, and
// its labels turn the OK and Cancel box into a Yes and No box with No as default. Without labels
// the same code keeps OK and Cancel, and an answer that is neither, such as wxID_CLOSE, replies 0.
INSTANTIATE_TEST_SUITE_P(
    Requests, QuestionTest,
    ::testing::Values(
        QuestionCase{"q_yes", MsgUIQuestion, "Proceed?", wxID_YES, 1, kYesNo, "Question", ""},
        QuestionCase{"q_no", MsgUIQuestion, "Proceed?", wxID_NO, 0, kYesNo, "Question", ""},
        QuestionCase{"q1022_yes", 1022, "Proceed?", wxID_YES, 1, kYesNo | wxNO_DEFAULT, "Question", ""},
        QuestionCase{"q1004_ok", MsgUIQuestionButtons, "Proceed?", wxID_OK, 1, kOkCancel | wxICON_QUESTION,
                     "Question", ""},
        QuestionCase{"q1004_cancel", MsgUIQuestionButtons, "Proceed?", wxID_CANCEL, -1,
                     kOkCancel | wxICON_QUESTION, "Question", ""},
        QuestionCase{"q1004_closed", MsgUIQuestionButtons, "Proceed?", wxID_CLOSE, 0,
                     kOkCancel | wxICON_QUESTION, "Question", ""},
        QuestionCase{"q1004_labels_yes", MsgUIQuestionButtons, "Proceed?\tMy caption\tGo|Stay", wxID_YES, 1,
                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, "My caption", "Go|Stay"},
        QuestionCase{"q1004_labels_no", MsgUIQuestionButtons, "Proceed?\t\tGo|Stay", wxID_NO, -1,
                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, "Question", "Go|Stay"},
        QuestionCase{"q1023_yes", 1023, "Proceed?", wxID_YES, 1, kYesNoCancel, "Question", ""},
        QuestionCase{"q1023_no", 1023, "Proceed?", wxID_NO, 0, kYesNoCancel, "Question", ""},
        QuestionCase{"q1023_cancel", 1023, "Proceed?", wxID_CANCEL, -1, kYesNoCancel, "Question", ""},
        QuestionCase{"q1024_no", 1024, "Proceed?", wxID_NO, 0, kYesNoCancel | wxNO_DEFAULT, "Question", ""},
        QuestionCase{"q1025_cancel", 1025, "Proceed?", wxID_CANCEL, -1, kYesNoCancel | wxCANCEL_DEFAULT,
                     "Question", ""},
        QuestionCase{"q1026_ok", 1026, "Proceed?", wxID_OK, 1, kOkCancel | wxICON_WARNING, "Alert", ""}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.name); });

// ---- Real boxes, answered from the keyboard and the close button ------------------

enum class Dismiss
{
    // Return presses whatever button is the default, so its reply reveals which one that was.
    // Escape and Close show what a dismissal counts as.
    Return,
    Escape,
    Close
};

struct KeyCase
{
    const char* name;
    int32_t code;
    const char* text;
    Dismiss how;
    // Derived from the real button that reacted, not from a prepared answer id, so this table
    // checks that the style flags have the intended effect in the toolkit.
    int64_t replyValue;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

// No seam here: the toolkit's box is shown and answered as a user would.
class KeyedQuestionTest : public ::testing::TestWithParam<KeyCase>
{
protected:
    // Installs the library but no box hook, so a request opens a real modal box and returns only
    // after that box has been closed.
    void SetUp() override { library.Install(); }
    void TearDown() override { VDLanguage::DeleteInstance(); }

    FakeAppLib library;
    tavik_test::TestApp<VDwxApp> app;
};

void DismissBox(wxDialog& dialog, Dismiss how)
{
    switch (how)
    {
    case Dismiss::Return:
        tavik_test::PressKey(&dialog, WXK_RETURN);
        break;
    case Dismiss::Escape:
        tavik_test::PressKey(&dialog, WXK_ESCAPE);
        break;
    case Dismiss::Close:
        tavik_test::CloseFromWindowManager(&dialog);
        break;
    }
    // A box that did not react would hold the test in its modal loop.
    if (dialog.IsModal())
    {
        // ADD_FAILURE records the problem and carries on. An ASSERT would return from the function
        // here with the modal loop still running and the test stuck.
        ADD_FAILURE() << "the box stayed open";
        dialog.EndModal(-12345);
    }
}

TEST_P(KeyedQuestionTest, EnterTakesTheDefaultAndDismissingNeverConsents)
{
    const KeyCase& c = GetParam();
    // Must be registered before the message is sent: SendToUI blocks in the box's modal loop, so
    // nothing after it could answer the box. For the same reason the captured references are still
    // valid when the callback runs.
    tavik_test::OnNextModalDialog(
        [&](wxDialog& dialog)
        {
            // The picture has to be taken before DismissBox, while the box is still on screen.
            if (c.how == Dismiss::Return && (c.code == 1026 || c.code == 1024))
                tavik_test::SaveScreenshot(&dialog,
                                           tavik_test::ScreenshotFolder() + "/request_" + c.name + ".png");
            DismissBox(dialog, c.how);
        });
    library.SendToUI(VDCommMessage(c.code, 0, 41, c.text, 0));
    const auto replies = library.SentWithCode(MsgUIReply);
    ASSERT_EQ(1u, replies.size()) << c.name;
    EXPECT_EQ(41, replies[0].TargetId);
    EXPECT_EQ(c.replyValue, replies[0].Value) << c.name;
}

// Return follows the default: 1 where Yes is the default, 0 where No is the default of a plain
// question, -1 where Cancel is or where No stands in for it. Escape and the close button agree
// with each other for each kind and do not give 1, so closing a box is not taken as consent.
INSTANTIATE_TEST_SUITE_P(
    Requests, KeyedQuestionTest,
    ::testing::Values(
        // Yes and No, Yes the default.
        KeyCase{"q1003_return", MsgUIQuestion, "Go?", Dismiss::Return, 1},
        KeyCase{"q1003_escape", MsgUIQuestion, "Go?", Dismiss::Escape, 0},
        KeyCase{"q1003_close", MsgUIQuestion, "Go?", Dismiss::Close, 0},
        // Yes and No, No the default.
        KeyCase{"q1022_return", 1022, "Go?", Dismiss::Return, 0},
        KeyCase{"q1022_escape", 1022, "Go?", Dismiss::Escape, 0},
        KeyCase{"q1022_close", 1022, "Go?", Dismiss::Close, 0},
        // OK and Cancel, Cancel the default; with labels Yes and No, No the default.
        KeyCase{"q1004_return", MsgUIQuestionButtons, "Go?", Dismiss::Return, -1},
        KeyCase{"q1004_escape", MsgUIQuestionButtons, "Go?", Dismiss::Escape, -1},
        KeyCase{"q1004_close", MsgUIQuestionButtons, "Go?", Dismiss::Close, -1},
        KeyCase{"q1004_labels_return", MsgUIQuestionButtons, "Go?\t\tKeep|Drop", Dismiss::Return, -1},
        KeyCase{"q1004_labels_escape", MsgUIQuestionButtons, "Go?\t\tKeep|Drop", Dismiss::Escape, -1},
        KeyCase{"q1004_labels_close", MsgUIQuestionButtons, "Go?\t\tKeep|Drop", Dismiss::Close, -1},
        // Yes, No and Cancel with each of the three as default.
        KeyCase{"q1023_return", 1023, "Go?", Dismiss::Return, 1},
        KeyCase{"q1023_escape", 1023, "Go?", Dismiss::Escape, -1},
        KeyCase{"q1023_close", 1023, "Go?", Dismiss::Close, -1},
        KeyCase{"q1024_return", 1024, "Go?", Dismiss::Return, 0},
        KeyCase{"q1024_escape", 1024, "Go?", Dismiss::Escape, -1},
        KeyCase{"q1024_close", 1024, "Go?", Dismiss::Close, -1},
        KeyCase{"q1025_return", 1025, "Go?", Dismiss::Return, -1},
        KeyCase{"q1025_escape", 1025, "Go?", Dismiss::Escape, -1},
        KeyCase{"q1025_close", 1025, "Go?", Dismiss::Close, -1},
        // OK and Cancel with a warning, Cancel the default.
        KeyCase{"q1026_return", 1026, "This will overwrite the existing profile.", Dismiss::Return, -1},
        KeyCase{"q1026_escape", 1026, "This will overwrite the existing profile.", Dismiss::Escape, -1},
        KeyCase{"q1026_close", 1026, "This will overwrite the existing profile.", Dismiss::Close, -1}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// For tests that measure or read a real box. Like the keyed tests it installs no hook, so the test
// must register a callback that closes the dialog.
class RealBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { library.Install(); }
    void TearDown() override { VDLanguage::DeleteInstance(); }

    FakeAppLib library;
    tavik_test::TestApp<VDwxApp> app;
};

// Every static text of the dialog, in order, joined by line breaks.
wxString ShownText(wxWindow* window)
{
    // Children are visited depth first in their creation order. A line break is added only once
    // there is text before it, so the result does not start with one.
    wxString text;
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            text += (text.empty() ? "" : "\n") + label->GetLabel();
        else if (!child->IsTopLevel())
        {
            // Panels hold labels of their own, hence the recursion. Those without text are skipped
            // so they do not leave stray line breaks, and nested top-level windows are left out
            // because they are not part of this box.
            const wxString inner = ShownText(child);
            if (!inner.empty())
                text += (text.empty() ? "" : "\n") + inner;
        }
    }
    return text;
}

TEST_F(RealBoxTest, ALongMessageWrapsAndTheBoxGrowsInHeight)
{
    // Thirty sentences joined by single blanks with none at the end, 1039 characters in total. At
    // about 60 characters a line that makes roughly 17 lines, far more than the checks below
    // require.
    wxString message;
    for (int i = 0; i < 30; ++i)
        message += wxString::Format("Sentence %d of a long explanation.%s", i, i < 29 ? " " : "");
    wxSize boxSize;
    wxString shown;
    int lineHeight = 0, averageChar = 0;
    tavik_test::OnNextModalDialog(
        [&](wxDialog& dialog)
        {
            // Sizes and text are copied out here because the dialog is no longer available once
            // the request has returned.
            boxSize = dialog.GetSize();
            shown = ShownText(&dialog);
            lineHeight = dialog.GetCharHeight();
            averageChar = dialog.GetCharWidth();
            tavik_test::SaveScreenshot(&dialog, tavik_test::ScreenshotFolder() + "/request_long_message.png");
            tavik_test::PressKey(&dialog, WXK_RETURN);
        });
    library.SendToUI(VDCommMessage(MsgUIAlert, 0, 0, FromWxString(message), 0));
    // All of the text is there, broken only at blanks.
    wxString joined = shown;
    // Gives back the original only if each break took the place of exactly one blank. A lost word,
    // a doubled blank or a break inside a word would make the comparison fail.
    joined.Replace("\n", " ");
    EXPECT_EQ(message, joined);
    EXPECT_GT(shown.Freq('\n'), 5);
    // About 60 average characters wide plus icon and margins; many lines high.
    EXPECT_LT(boxSize.x, 75 * averageChar + 120);
    EXPECT_GT(boxSize.y, 8 * lineHeight);
}

TEST(WrapMessageText, BreaksAtBlanksAndKeepsLineBreaksAndLongWords)
{
    const wxString longWord(wxUniChar('x'), 200);
    // Forty words of four letters and 39 blanks come to 199 characters, which cannot fit into a
    // width of 60 average characters.
    wxString words;
    for (int i = 0; i < 40; ++i)
        words += i ? " word" : "word";
    // A word of 200 letters is wider than the limit but is not split, so alone it stays one line.
    // Between "a" and "b" it leaves no room for either, which gives three lines.
    const struct
    {
        wxString text;
        int lines; // 0: more than one, each within the width
    } cases[] = {
        {"Short text.", 1}, {"First line.\nSecond line.", 2}, {longWord, 1}, {"a " + longWord + " b", 3},
        {words, 0},
    };
    wxScreenDC dc;
    // The width limit is expressed in average characters of a font, so the lines must be measured
    // in the same font for the comparison to mean something.
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    for (const auto& c : cases)
    {
        const wxString wrapped = WrapMessageText(c.text);
        wxString joined = wrapped;
        joined.Replace("\n", " ");
        // Breaks already in the text are turned into blanks as well, so both sides are compared
        // without regard to where lines end. The line count below is what shows that "First
        // line.\nSecond line." kept its own break.
        wxString original = c.text;
        original.Replace("\n", " ");
        EXPECT_EQ(original, joined) << c.text;
        if (c.lines > 0)
        {
            EXPECT_EQ(c.lines, int(wrapped.Freq('\n')) + 1) << c.text;
            // Rows with a fixed count skip the width check, since an unbroken long word is allowed
            // to exceed the limit.
            continue;
        }
        EXPECT_GT(wrapped.Freq('\n'), 0u);
        // The zero escape character switches off wxSplit's escaping, so a backslash before a
        // separator would not hide it.
        for (const wxString& line : wxSplit(wrapped, '\n', '\0'))
            EXPECT_LE(dc.GetTextExtent(line).x, 60 * dc.GetCharWidth()) << line;
    }
}

// The id to answer is the low 32 bits of the value, as a signed number.
TEST_F(VDwxUIRequestTest, ReplyGoesToTheLow32BitsOfTheValueAsSigned)
{
    // 4294967297 is 2^32 + 1, so its low half is 1. 0xFFFFFFFF has all 32 bits set and reads as
    // -1, and 0x80000000 has just the sign bit and reads as INT32_MIN. Values that already fit,
    // such as 1 and -5, are unchanged.
    const struct
    {
        int64_t value;
        int64_t target;
    } cases[] = {{1, 1},
                 {4294967297LL, 1},
                 {0xFFFFFFFFLL, -1},
                 {-5, -5},
                 {FakeObjectId(3), static_cast<int32_t>(static_cast<uint32_t>(FakeObjectId(3)))},
                 {0x80000000LL, INT32_MIN}};
    boxAnswer = wxID_YES;
    for (const auto& c : cases)
        Request(MsgUIQuestion, c.value, "Proceed?");
    const auto replies = Replies();
    // Replies are matched to cases by position, so the counts must agree before the loop indexes
    // both.
    ASSERT_EQ(std::size(cases), replies.size());
    for (size_t i = 0; i < replies.size(); ++i)
        EXPECT_EQ(cases[i].target, replies[i].TargetId) << cases[i].value;
}

// ---- File and folder dialogs ---------------------------------------------------

struct DialogCase
{
    const char* name;
    int32_t code;
    int answerId;
    // What the hook reports as chosen. Some cancel rows fill it on purpose, to show that a path
    // left in the dialog is dropped when the answer is Cancel.
    std::vector<std::string> paths;
    int filterIndex;
    int64_t replyValue;
    const char* replyText;
    // The chosen filter index for file dialogs. It is 0 after Cancel and for folders, which have
    // no filters: folder_ok has the hook report 3 and still expects 0.
    int64_t replyValue2;
};

void PrintTo(const DialogCase& c, std::ostream* os)
{
    *os << c.name;
}

class DialogTest : public VDwxUIRequestTest, public ::testing::WithParamInterface<DialogCase>
{
};

TEST_P(DialogTest, RepliesWithTheChoiceOrTheCancelAnswer)
{
    const DialogCase& c = GetParam();
    long style = 0;
    // Takes the place of running the dialog: it reads the finished dialog's style, supplies the
    // paths and filter a user would have picked, and returns the id of the closing button.
    VDwxSetModalDialogHook(
        [&](wxDialog& dialog, wxArrayString& paths, int& filterIndex)
        {
            style = dialog.GetWindowStyleFlag();
            for (const auto& path : c.paths)
                paths.Add(wxString::FromUTF8(path.c_str()));
            filterIndex = c.filterIndex;
            // Checked from inside the hook, because the block exists only while the dialog is
            // open. TearDown verifies that it is released again.
            EXPECT_EQ(1, VDwxApp::GetIdleBlockCount());
            return c.answerId;
        });
    // The first field is empty here. The filter field consists of pairs of name and pattern
    // separated by bars, so index 0 is *.icc and index 1 is the pattern that matches everything.
    Request(c.code, FakeObjectId(9), "\tprofile.icc\tICC profiles (*.icc)|*.icc|All files|*\t/tmp");
    const auto replies = Replies();
    ASSERT_EQ(1u, replies.size()) << c.name;
    // The reply carries the low 32 bits of the id as a signed number, so the expected value is
    // narrowed in the same way.
    EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(FakeObjectId(9))), replies[0].TargetId);
    EXPECT_EQ(c.replyValue, replies[0].Value) << c.name;
    EXPECT_EQ(c.replyText, replies[0].Text) << c.name;
    EXPECT_EQ(c.replyValue2, replies[0].Value2) << c.name;
    if (c.code == MsgUISaveFile)
    {
        EXPECT_TRUE(style & wxFD_OVERWRITE_PROMPT);
    }
    if (c.code == MsgUIOpenFiles)
    {
        EXPECT_TRUE(style & wxFD_MULTIPLE);
    }
}

// The rows without an extension use a folder that does not exist, so the completed name cannot
// match a file and no replace question interferes. Several chosen files are joined by semicolons
// in the order given, and a path with non-ASCII UTF-8 characters must return byte for byte.
INSTANTIATE_TEST_SUITE_P(
    Requests, DialogTest,
    ::testing::Values(
        DialogCase{"save_ok", MsgUISaveFile, wxID_OK, {"/tmp/a b/x.icc"}, 1, 1, "/tmp/a b/x.icc", 1},
        DialogCase{"save_cancel", MsgUISaveFile, wxID_CANCEL, {"/tmp/x.icc"}, 1, 0, "", 0},
        // A typed name without extension gets the chosen filter's; "All files" adds none,
        // and neither does an open dialog.
        DialogCase{"save_adds_extension",
                   MsgUISaveFile,
                   wxID_OK,
                   {"/no-such-folder/proof"},
                   0,
                   1,
                   "/no-such-folder/proof.icc",
                   0},
        DialogCase{"save_keeps_typed_extension",
                   MsgUISaveFile,
                   wxID_OK,
                   {"/no-such-folder/proof.v4"},
                   0,
                   1,
                   "/no-such-folder/proof.v4",
                   0},
        DialogCase{"save_all_files_adds_none",
                   MsgUISaveFile,
                   wxID_OK,
                   {"/no-such-folder/proof"},
                   1,
                   1,
                   "/no-such-folder/proof",
                   1},
        DialogCase{"open_adds_none",
                   MsgUIOpenFile,
                   wxID_OK,
                   {"/no-such-folder/proof"},
                   0,
                   1,
                   "/no-such-folder/proof",
                   0},
        DialogCase{"open_ok", MsgUIOpenFile, wxID_OK, {"/tmp/\xc3\xa4.icc"}, 0, 1, "/tmp/\xc3\xa4.icc", 0},
        DialogCase{"open_cancel", MsgUIOpenFile, wxID_CANCEL, {}, 0, 0, "", 0},
        DialogCase{"open_many_ok",
                   MsgUIOpenFiles,
                   wxID_OK,
                   {"/a/1.icc", "/a/2.icc", "/b/3.icm"},
                   1,
                   1,
                   "/a/1.icc;/a/2.icc;/b/3.icm",
                   1},
        DialogCase{"open_many_cancel", MsgUIOpenFiles, wxID_CANCEL, {"/a/1.icc"}, 1, 0, "", 0},
        DialogCase{"folder_ok", MsgUISelectFolder, wxID_OK, {"/tmp/folder"}, 3, 1, "/tmp/folder", 0},
        DialogCase{"folder_cancel", MsgUISelectFolder, wxID_CANCEL, {}, 0, 0, "", 0}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

// The dialog asked about the name as typed; a file of the completed name is asked
// about here, and No goes back to the dialog.
TEST_F(VDwxUIRequestTest, ReplacingAFileOfTheCompletedNameIsAskedFirst)
{
    TempFolder folder("request");
    ASSERT_TRUE(folder.Put("proof.icc", "old profile"));
    // Indexed by the number of dialogs shown so far: the first two attempts type a name whose
    // completed form exists, and the third entry serves the second request below.
    std::vector<std::string> typed = {folder.File("proof"), folder.File("proof"), folder.File("other")};
    size_t shown = 0;
    VDwxSetModalDialogHook(
        [&](wxDialog&, wxArrayString& paths, int& filterIndex)
        {
            // The index is clamped, so an unexpected extra dialog repeats the last name and is
            // caught by the count of shown dialogs, not by a read past the end.
            paths.Add(wxString::FromUTF8(typed[std::min(shown, typed.size() - 1)].c_str()));
            filterIndex = 0;
            ++shown;
            return wxID_OK;
        });
    const char* request = "\tproof.icc\tICC profiles (*.icc)|*.icc|All files|*\t";
    // No: the dialog again, where the second try is kept after Yes.
    std::vector<int> answers = {wxID_NO, wxID_YES};
    size_t asked = 0;
    // Replaces the fixture's hook, because this test needs a different answer for each box and not
    // one fixed boxAnswer.
    VDwxSetMessageBoxHook(
        [&](wxWindow*, const VDString& message, const VDString&, long style, const wxPoint&, const VDString&)
        {
            boxes.push_back({nullptr, message.c_str(), "", style, ""});
            // The first question gets No and the second Yes. Later ones would get Yes too, so the
            // retry loop ends even if it asks more often than expected.
            return answers[std::min(asked++, answers.size() - 1)];
        });
    // Runs the whole loop in one call: dialog, proof becomes proof.icc, which exists, No, dialog
    // again, same question, Yes, reply. Hence two dialogs and two boxes, but a single reply.
    Request(MsgUISaveFile, 5, request);
    EXPECT_EQ(2u, shown);
    ASSERT_EQ(2u, boxes.size());
    // The question names the file without its folder, although the reply carries the full path.
    EXPECT_EQ("'proof.icc' already exists. Do you want to replace it?", boxes[0].Message);
    EXPECT_EQ(wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, boxes[0].Style);
    auto replies = Replies();
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ(folder.File("proof.icc"), replies[0].Text);

    // A new name is not asked about.
    library.ClearSent();
    boxes.clear();
    // Makes the hook pick the third name, other. Its completed form other.icc is not in the
    // folder, so the dialog's answer is accepted at once.
    shown = 2;
    Request(MsgUISaveFile, 5, request);
    EXPECT_TRUE(boxes.empty());
    replies = Replies();
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ(folder.File("other.icc"), replies[0].Text);
}

// ---- Choice from a list ----------------------------------------------------------

TEST_F(VDwxUIRequestTest, ListShowsChoicesBelowTitleAndHeader)
{
    // Gives A a translation and leaves B without one, so the labels below show both cases: Alpha
    // for the first and the plain B for the second.
    VDLanguage::Get()->AddStringText("A =\n{\n\teng = Alpha\n}\n", true);
    VDwxSetModalDialogHook(
        [](wxDialog& dialog, wxArrayString&, int&)
        {
            EXPECT_EQ("Title", dialog.GetTitle());
            // Choice buttons are numbered from 1000 in order. AddSeparator and AddBitmap do not
            // become buttons or use up a number, so B is 1001 and 1002 must not exist.
            auto* a = dynamic_cast<wxRadioButton*>(dialog.FindWindow(1000));
            auto* b = dynamic_cast<wxRadioButton*>(dialog.FindWindow(1001));
            EXPECT_EQ(nullptr, dialog.FindWindow(1002));
            if (a == nullptr || b == nullptr)
            {
                // The lambda returns a value, so an ASSERT, which returns nothing, would not
                // compile here. Returning Cancel keeps the missing buttons from being
                // dereferenced.
                ADD_FAILURE() << "choice buttons missing";
                return wxID_CANCEL;
            }
            EXPECT_EQ("Alpha", a->GetLabel());
            EXPECT_EQ("B", b->GetLabel());
            EXPECT_TRUE(b->GetValue());
            EXPECT_FALSE(a->GetValue());
            // The hook runs in place of the modal loop, so the dialog must be shown and its
            // pending events handled before there is something to photograph.
            dialog.Show();
            tavik_test::RunPendingEvents();
            tavik_test::SaveScreenshot(&dialog, tavik_test::ScreenshotFolder() + "/request_list.png");
            dialog.Hide();
            return wxID_OK;
        });
    // The last argument is the index of the choice selected at the start, counted from 0 over the
    // real choices, so 1 selects B. Accepting without a click returns that index as Value2, while
    // Value is 1 for OK.
    Request(MsgUIList, 12, "Title\tHeader\tA\tAddSeparator\tAddBitmap\tB", 1);
    const auto replies = Replies();
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ(12, replies[0].TargetId);
    EXPECT_EQ(1, replies[0].Value);
    EXPECT_EQ("B", replies[0].Text);
    EXPECT_EQ(1, replies[0].Value2);
}

TEST_F(VDwxUIRequestTest, ListReportsTheClickedChoiceOrCancel)
{
    VDwxSetModalDialogHook(
        [](wxDialog& dialog, wxArrayString&, int&)
        {
            auto* a = dynamic_cast<wxRadioButton*>(dialog.FindWindow(1000));
            if (a == nullptr)
                return wxID_CANCEL;
            // SetValue changes the button without sending an event, so the click a user would
            // cause is built and delivered by hand for the dialog to notice the new choice.
            a->SetValue(true);
            wxCommandEvent click(wxEVT_RADIOBUTTON, 1000);
            click.SetEventObject(a);
            a->GetEventHandler()->ProcessEvent(click);
            return wxID_OK;
        });
    // The list starts on B, so an answer of A with index 0 can come only from the click.
    Request(MsgUIList, 12, "Title\tHeader\tA\tB", 1);
    // Replaces the first hook. The same request is now cancelled, and the preselected B must not
    // appear in the reply.
    VDwxSetModalDialogHook([](wxDialog&, wxArrayString&, int&) { return wxID_CANCEL; });
    Request(MsgUIList, 12, "Title\tHeader\tA\tB", 1);
    const auto replies = Replies();
    ASSERT_EQ(2u, replies.size());
    EXPECT_EQ(1, replies[0].Value);
    EXPECT_EQ("A", replies[0].Text);
    EXPECT_EQ(0, replies[0].Value2);
    EXPECT_EQ(0, replies[1].Value);
    EXPECT_EQ("", replies[1].Text);
    EXPECT_EQ(0, replies[1].Value2);
}

// A list the library sent by mistake with thousands of very long fields: the dialog shows a
// column of choices that fits a screen, with labels cut, and still answers.
TEST_F(VDwxUIRequestTest, AnOversizedListIsCutToAColumnThatFitsAScreen)
{
    // Builds 5000 choices, the first with 100000 characters and the others with three, so the
    // limit on the number of buttons and the limit on label length are both exceeded by one
    // request.
    std::string text = "Title\tHeader";
    for (int i = 0; i < 5000; ++i)
        text += "\t" + std::string(i == 0 ? 100000 : 3, 'x');
    int buttons = 0;
    size_t firstLabel = 0;
    VDwxSetModalDialogHook(
        [&](wxDialog& dialog, wxArrayString&, int&)
        {
            // Counting stops at the first missing id, which works because the choices are numbered
            // without gaps.
            for (int id = 1000; dialog.FindWindow(id) != nullptr; ++id)
                ++buttons;
            if (auto* first = dynamic_cast<wxRadioButton*>(dialog.FindWindow(1000)))
                firstLabel = first->GetLabel().length();
            return wxID_OK;
        });
    Request(MsgUIList, 12, text.c_str(), 0);
    EXPECT_EQ(buttons, 100);
    EXPECT_GT(firstLabel, 0u);
    // Together with the check above it, this proves that the first button was found and that its
    // label was cut, since the text sent was 100000 characters long.
    EXPECT_LE(firstLabel, 4096u + 3u);
    const auto replies = Replies();
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ(1, replies[0].Value);
}

TEST_F(VDwxUIRequestTest, ListInitialIndexOutsideTheEntriesStartsAtTheFirstChoice)
{
    VDwxSetModalDialogHook([](wxDialog&, wxArrayString&, int&) { return wxID_OK; });
    // Index 9 lies outside the two choices A and B. The dialog must fall back to index 0, and the
    // reply must report that index and not the 9 it was sent.
    Request(MsgUIList, 12, "Title\tHeader\tA\tB", 9);
    const auto replies = Replies();
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ("A", replies[0].Text);
    EXPECT_EQ(0, replies[0].Value2);
}

// ---- The two box operations called directly ------------------------------------

struct DirectBoxCase
{
    const char* name;
    bool question; // ShowRequestQuestionBox, else ShowRequestMessageBox
    int kind;
    const char* text;
    bool translate;
    int answerId;
    // When false, the test ends after checking the result and the empty box list, so message,
    // caption, style and labels in such rows are fillers.
    bool shown;
    const char* message;
    const char* caption;
    long style;
    const char* labels;
    int32_t result; // a message box's bool as 0 or 1
};

void PrintTo(const DirectBoxCase& c, std::ostream* os)
{
    *os << c.name;
}

class DirectBoxTest : public VDwxUIRequestTest, public ::testing::WithParamInterface<DirectBoxCase>
{
};

TEST_P(DirectBoxTest, ShowsTheKindsBoxAndAnswers)
{
    const DirectBoxCase& c = GetParam();
    // The translation of Ask contains tabs itself. Translation therefore has to come before
    // splitting: one key yields message, caption and button labels, whereas with translate off the
    // plain word Ask is the message.
    VDLanguage::Get()->AddStringText("Known =\n{\n\teng = Known text\n}\n"
                                     "Ask =\n{\n\teng = Really?\tMy title\tKeep|Drop\n}\n",
                                     true);
    boxAnswer = c.answerId;
    // The two functions answer differently: the question box returns 1, 0 or -1, the message box a
    // bool. Turning the bool into 1 or 0 lets one table cover both.
    const int32_t result =
        c.question
            ? ShowRequestQuestionBox(nullptr, c.text, c.kind, wxDefaultPosition, c.translate)
            : (ShowRequestMessageBox(nullptr, c.text, c.kind, wxDefaultPosition, c.translate, false) ? 1 : 0);
    EXPECT_EQ(c.result, result) << c.name;
    EXPECT_EQ(0, VDwxApp::GetIdleBlockCount());
    if (!c.shown)
    {
        EXPECT_TRUE(boxes.empty()) << c.name;
        return;
    }
    ASSERT_EQ(1u, boxes.size()) << c.name;
    EXPECT_EQ(c.message, boxes[0].Message) << c.name;
    EXPECT_EQ(c.caption, boxes[0].Caption) << c.name;
    EXPECT_EQ(c.style, boxes[0].Style) << c.name;
    EXPECT_EQ(c.labels, boxes[0].Labels) << c.name;
    // Called directly, the box functions hand the answer back to the caller. Sending a reply
    // belongs to the request path, so the library must see none.
    EXPECT_TRUE(Replies().empty()) << c.name;
}

// The two functions accept different kinds. The message box does not show 1023 and gives false,
// and the question box does not show MsgUIQuestion or 1022 and gives -1, the same as a refusal. An
// info box with empty text is skipped while a question with empty text is still asked. For
// MsgUIQuestionButtons the message box leaves OK as the default, unlike the request path, which
// makes Cancel the default.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DirectBoxTest,
    ::testing::Values(
        DirectBoxCase{"info_empty", false, MsgUIInfo, "", true, wxID_OK, false, "", "", 0, "", 0},
        DirectBoxCase{"info_untranslated", false, MsgUIInfo, "Known", false, wxID_OK, true, "Known",
                      "Information", wxOK | wxICON_INFORMATION, "", 0},
        DirectBoxCase{"error_translated", false, MsgUIError, "Known", true, wxID_OK, true, "Known text",
                      "Error", wxOK | wxICON_ERROR, "", 0},
        DirectBoxCase{"question_empty_text_shown", false, MsgUIQuestion, "", true, wxID_YES, true, "",
                      "Question", wxYES_NO | wxICON_QUESTION, "", 1},
        DirectBoxCase{"question_no", false, MsgUIQuestion, "Go?", true, wxID_NO, true, "Go?", "Question",
                      wxYES_NO | wxICON_QUESTION, "", 0},
        DirectBoxCase{"q1022_no_default", false, 1022, "Go?", true, wxID_YES, true, "Go?", "Question",
                      wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, "", 1},
        DirectBoxCase{"q1004_ok", false, MsgUIQuestionButtons, "Go?", true, wxID_OK, true, "Go?", "Question",
                      wxOK | wxCANCEL | wxICON_QUESTION, "", 1},
        DirectBoxCase{"q1004_cancel", false, MsgUIQuestionButtons, "Go?", true, wxID_CANCEL, true, "Go?",
                      "Question", wxOK | wxCANCEL | wxICON_QUESTION, "", 0},
        DirectBoxCase{"alert1026_ok", false, 1026, "Go?", true, wxID_OK, true, "Go?", "Alert",
                      wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING, "", 1},
        DirectBoxCase{"alert1026_cancel", false, 1026, "Go?", true, wxID_CANCEL, true, "Go?", "Alert",
                      wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING, "", 0},
        DirectBoxCase{"message_other_kind", false, 1023, "Go?", true, wxID_YES, false, "", "", 0, "", 0},
        DirectBoxCase{"question_1026_plain", true, 1026, "Go?", true, wxID_OK, true, "Go?", "Alert",
                      wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING, "", 1},
        DirectBoxCase{"question_1026_labels", true, 1026, "Go?\t\tKeep|Drop", true, wxID_NO, true, "Go?",
                      "Alert", wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, "Keep|Drop", -1},
        DirectBoxCase{"question_1023_caption", true, 1023, "Go?\tMine", true, wxID_CLOSE, true, "Go?", "Mine",
                      wxYES_NO | wxCANCEL | wxICON_QUESTION, "", -1},
        DirectBoxCase{"question_translated_fields", true, MsgUIQuestionButtons, "Ask", true, wxID_YES, true,
                      "Really?", "My title", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, "Keep|Drop", 1},
        DirectBoxCase{"question_untranslated", true, 1024, "Ask", false, wxID_NO, true, "Ask", "Question",
                      wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION, "", 0},
        DirectBoxCase{"question_other_kind", true, MsgUIQuestion, "Go?", true, wxID_YES, false, "", "", 0, "",
                      -1},
        DirectBoxCase{"question_1022_is_other", true, 1022, "Go?", true, wxID_YES, false, "", "", 0, "", -1}),
    [](const ::testing::TestParamInfo<DirectBoxCase>& info) { return std::string(info.param.name); });

TEST_F(VDwxUIRequestTest, ChoiceDialogTranslatesItsButtonsAndFitsItsContents)
{
    // Translates Cancel alone, so one button shows the new text while OK, having no entry, keeps
    // its own.
    VDLanguage::Get()->AddStringText("Cancel =\n{\n\teng = Abbrechen\n}\n", true);
    VDStringArray entries;
    VDString("Title\tHeader\tA\tB").Split(entries, '\t');
    VDwxRadioBoxDialog dialog(nullptr, entries, "test box", 1, wxSize(300, -1));
    EXPECT_EQ("dialog", dialog.GetName());
    EXPECT_EQ("Title", dialog.GetTitle());
    auto* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL));
    auto* ok = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK));
    ASSERT_NE(nullptr, cancel);
    ASSERT_NE(nullptr, ok);
    // GetLabelText leaves out mnemonic markers, so the comparison does not depend on whether the
    // button has a keyboard shortcut.
    EXPECT_EQ("Abbrechen", cancel->GetLabelText());
    EXPECT_EQ("OK", ok->GetLabelText());
    // The width asked at construction does not outlast the fitting.
    ASSERT_NE(nullptr, dialog.GetSizer());
    EXPECT_EQ(dialog.GetSizer()->ComputeFittingWindowSize(&dialog), dialog.GetSize());
    // The 1 passed to the constructor counts choices and not fields: Title and Header come first
    // in entries but are not counted, so it means B.
    EXPECT_EQ(1, dialog.GetSelection());
    EXPECT_EQ(VDString("B"), dialog.GetSelectionText());
}

// ---- Around every request -------------------------------------------------------

TEST_F(VDwxUIRequestTest, StayOnTopIsPausedWhileTheRequestIsShown)
{
    // Top-level windows are created with new and released through Destroy at the end, since the
    // toolkit deletes them itself.
    auto* onTop = new wxFrame(nullptr, wxID_ANY, "on top", wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_FRAME_STYLE | wxSTAY_ON_TOP);
    auto* plain = new wxFrame(nullptr, wxID_ANY, "plain");
    std::vector<bool> onTopDuringBox;
    // Adds two values per box, first for the top window and then for the plain one, so the two
    // requests below produce four values.
    duringBox = [&]
    {
        onTopDuringBox.push_back(onTop->HasFlag(wxSTAY_ON_TOP));
        onTopDuringBox.push_back(plain->HasFlag(wxSTAY_ON_TOP));
    };
    // Called directly because a request through the library has no parent window, and the style is
    // paused only on the window the request is given.
    app->OnUIRequest(VDCommMessage(MsgUIAlert, 0, 0, "for the top window", 0), onTop);
    app->OnUIRequest(VDCommMessage(MsgUIAlert, 0, 0, "for the plain window", 0), plain);
    // During the first box the top window lost the style; during the second it had it back.
    EXPECT_EQ((std::vector<bool>{false, false, true, false}), onTopDuringBox);
    EXPECT_TRUE(onTop->HasFlag(wxSTAY_ON_TOP));
    EXPECT_FALSE(plain->HasFlag(wxSTAY_ON_TOP));
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(onTop, boxes[0].Parent);
    onTop->Destroy();
    plain->Destroy();
}

TEST_F(VDwxUIRequestTest, TimerSendsNothingWhileARequestIsShown)
{
    // Puts a message in the application's queue, which a timer tick would normally pass on to the
    // library.
    app->QueueMessage(VDCommMessage(MsgOpenFile, 0, 0, "queued", 0));
    duringBox = [this] { Tick(); };
    Request(MsgUIQuestion, 3, "Proceed?");
    // Only the reply went out while the box was open.
    EXPECT_EQ(1u, library.Sent().size());
    EXPECT_EQ(MsgUIReply, library.Sent()[0].Code);
    duringBox = nullptr;
    // The same tick with no box open now sends the queued message. It was held back during the
    // question, not lost, and it follows the reply.
    Tick();
    ASSERT_EQ(2u, library.Sent().size());
    EXPECT_EQ(MsgOpenFile, library.Sent()[1].Code);
}

// Nested requests block idle messages while any box is open, and a normal run writes no trace
// of it to the debug output.
TEST_F(VDwxUIRequestTest, NestedRequestsBlockIdleQuietly)
{
    gLogLines.clear();
    // Keeps the earlier sink so it can be put back once both boxes have been shown.
    const PlatformDebugSink previous = PlatformSetDebugOutputSink(&CaptureLog);
    bool nested = false;
    std::vector<int> blockCounts;
    duringBox = [&]
    {
        blockCounts.push_back(VDwxApp::GetIdleBlockCount());
        // The inner box runs this callback as well. Without the flag it would open another box
        // each time and recurse without end.
        if (nested)
            return;
        nested = true;
        Request(MsgUIInfo, 0, "inner");
    };
    Request(MsgUIInfo, 0, "outer");
    // Restored before the first ASSERT, because a failing ASSERT leaves the test at once and would
    // leave the capture in place for later tests.
    PlatformSetDebugOutputSink(previous);
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ("inner", boxes[1].Message);
    ASSERT_EQ(2u, blockCounts.size());
    EXPECT_GT(blockCounts[0], 0);
    // The block is a counter and not a flag: the inner request raises it further, so closing the
    // inner box cannot release the block the outer one still needs.
    EXPECT_GT(blockCounts[1], blockCounts[0]);
    EXPECT_EQ(0, VDwxApp::GetIdleBlockCount());
    EXPECT_EQ(std::vector<std::string>{}, gLogLines);
}

TEST_F(VDwxUIRequestTest, ExceptionLeavingTheServiceStillUnblocksIdle)
{
    // Throws from within the open box, the point where the idle block is held and no answer exists
    // yet.
    duringBox = [] { throw VDError(VDUnexpectedErr, "deliberate", __FILE__, __LINE__, 1); };
    // The direct call lets the exception reach the test. The count must already be back at 0 by
    // then, so the release has to happen while the stack unwinds and not in a statement after the
    // box.
    EXPECT_THROW(app->OnUIRequest(VDCommMessage(MsgUIQuestion, 0, 0, "Proceed?", 0), nullptr), VDError);
    EXPECT_EQ(0, VDwxApp::GetIdleBlockCount());
    // Through the library the same exception is swallowed by the receiver.
    Request(MsgUIQuestion, 0, "Proceed?");
    EXPECT_EQ(0, VDwxApp::GetIdleBlockCount());
    // The exception leaves before an answer is known, so neither of the two attempts may send a
    // reply.
    EXPECT_TRUE(Replies().empty());
}

TEST_F(VDwxUIRequestTest, RequestsToOneObjectAreNotServedByTheApplication)
{
    // The second field names an object here, where Request passes 0. The application must leave
    // such a message alone, even though its code is one it would otherwise answer.
    library.SendToUI(VDCommMessage(MsgUIQuestion, FakeObjectId(1), 5, "Proceed?", 0));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Replies().empty());
}

} // namespace
