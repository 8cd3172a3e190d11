// The template field: placeholders as units for the caret, Backspace and Delete, and the
// insertion of variables.
#include <gtest/gtest.h>

#include <string>

#include <wx/panel.h>
#include <wx/sizer.h>

#include "PageHarness.h"
#include "WxTestApp.h"
#include "controls/VDwxTextCtrl.h"

using tavik_test::PageHarness;

namespace
{
TEST(TemplateScanTest, FindsThePlaceholderAroundAPosition)
{
    struct Case
    {
        const char* text;
        long position;
        bool inside;
        long start;
        long end;
    };
    const Case cases[] = {
        // a$[X]b: after the dollar sign up to the closing bracket is inside.
        {"a$[X]b", 0, false, -1, -1},
        {"a$[X]b", 1, false, -1, -1}, // before the dollar sign
        {"a$[X]b", 2, true, 1, 5},    // between dollar sign and bracket
        {"a$[X]b", 4, true, 1, 5},    // at the closing bracket
        {"a$[X]b", 5, false, -1, -1}, // after it
        {"a$[X]b", 6, false, -1, -1}, // the end is never inside
        // Unclosed: the placeholder runs to the end of the text.
        {"ab$[cd", 4, true, 2, 6},
        {"ab$[cd", 2, false, -1, -1},
        // Two adjacent placeholders: the position between them is in neither.
        {"$[A]$[B]", 4, false, -1, -1},
        {"$[A]$[B]", 3, true, 0, 4},
        {"$[A]$[B]", 5, true, 4, 8},
        // A later opening replaces an unclosed earlier one.
        {"$[a$[b]c", 5, true, 3, 7},
        // A bracket without a dollar sign is text.
        {"a[b]c", 2, false, -1, -1},
        {"", 0, false, -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.position));
        const VDwxPlaceholderRange r = VDwxTextCtrl::FindPlaceholder(wxString::FromUTF8(c.text), c.position);
        EXPECT_EQ(r.inside, c.inside);
        if (c.inside)
        {
            EXPECT_EQ(r.start, c.start);
            EXPECT_EQ(r.end, c.end);
        }
    }
    // Characters, not bytes: a letter outside ASCII before the placeholder counts once.
    const VDwxPlaceholderRange r = VDwxTextCtrl::FindPlaceholder(wxString::FromUTF8("\xc3\xa4$[X]b"), 2);
    EXPECT_TRUE(r.inside);
    EXPECT_EQ(r.start, 1);
    EXPECT_EQ(r.end, 5);
}

const int kField = 10004;

class TemplateFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.Build(
            [this](wxWindow* host)
            {
                wxPanel* panel = new wxPanel(host);
                field = new VDwxTextCtrl(panel, kField, "", wxDefaultPosition, wxSize(300, -1),
                                         wxTE_RICH | wxTE_NOHIDESEL, wxDefaultValidator, "text");
                field->Bind(wxEVT_TEXT,
                            [this](wxCommandEvent& event)
                            {
                                ++textEvents;
                                event.Skip();
                            });
                wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
                sizer->Add(field, 0, wxALL, 10);
                panel->SetSizer(sizer);
                return panel;
            });
    }

    // The text with the caret at a position, the field focused.
    void Start(const char* text, long caret)
    {
        ASSERT_TRUE(h.Focus(kField));
        field->ChangeValue(wxString::FromUTF8(text));
        field->SetSelection(caret, caret);
        textEvents = 0;
    }

    std::string Value() const { return field->GetValue().utf8_string(); }
    long Caret() const { return field->GetInsertionPoint(); }

    PageHarness h;
    VDwxTextCtrl* field = nullptr;
    int textEvents = 0;
};

TEST_F(TemplateFieldTest, ArrowKeysJumpOverAPlaceholder)
{
    struct Case
    {
        const char* what;
        const char* text;
        long caret;
        int key;
        long expected;
    };
    const Case cases[] = {
        {"left from after the bracket", "a$[X]b", 5, WXK_LEFT, 1},
        {"right from before the dollar", "a$[X]b", 1, WXK_RIGHT, 5},
        {"right between two placeholders", "$[A]$[B]", 4, WXK_RIGHT, 8},
        {"left between two placeholders", "$[A]$[B]", 4, WXK_LEFT, 0},
        {"left away from placeholders", "ab$[X]", 2, WXK_LEFT, 1},
        {"right away from placeholders", "ab$[X]", 0, WXK_RIGHT, 1},
        {"home", "a$[X]b", 5, WXK_HOME, 0},
        {"end", "a$[X]b", 1, WXK_END, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start(c.text, c.caret);
        ASSERT_TRUE(h.Press(kField, c.key));
        EXPECT_EQ(Caret(), c.expected);
        EXPECT_EQ(Value(), c.text);
    }
}

TEST_F(TemplateFieldTest, BackspaceAndDeleteRemoveAPlaceholderWhole)
{
    struct Case
    {
        const char* what;
        const char* text;
        long caret;
        int key;
        const char* expected;
    };
    const Case cases[] = {
        {"backspace after the bracket", "a$[X]b", 5, WXK_BACK, "ab"},
        {"delete before the dollar", "a$[X]b", 1, WXK_DELETE, "ab"},
        {"backspace on plain text", "ab$[X]", 2, WXK_BACK, "a$[X]"},
        {"delete on plain text", "$[X]ab", 4, WXK_DELETE, "$[X]b"},
        {"unclosed placeholder", "ab$[cd", 6, WXK_BACK, "ab"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start(c.text, c.caret);
        ASSERT_TRUE(h.Press(kField, c.key));
        EXPECT_EQ(Value(), c.expected);
    }
}

TEST_F(TemplateFieldTest, TypingIsPlain)
{
    Start("a$[X]b", 6);
    ASSERT_TRUE(h.Press(kField, 'c'));
    EXPECT_EQ(Value(), "a$[X]bc");
    EXPECT_EQ(textEvents, 1);
}

TEST_F(TemplateFieldTest, InsertTextReplacesTheSelectionWithoutATextEvent)
{
    Start("abcd", 2);
    field->InsertText("$[Date]");
    EXPECT_EQ(Value(), "ab$[Date]cd");
    EXPECT_EQ(Caret(), 9);

    Start("abcd", 0);
    field->SetSelection(1, 3);
    field->InsertText("$[Date]");
    EXPECT_EQ(Value(), "a$[Date]d");
    EXPECT_EQ(Caret(), 8);
    EXPECT_EQ(textEvents, 0);
}
} // namespace

namespace
{
TEST_F(TemplateFieldTest, AClickIntoAPlaceholderSelectsAllOfIt)
{
    // The click lands in the middle of the field, inside a placeholder that spans it.
    const std::string wide = "ab$[" + std::string(80, 'X') + "]";
    Start(wide.c_str(), 0);
    ASSERT_TRUE(h.Click(kField));
    long from = -1;
    long to = -1;
    field->GetSelection(&from, &to);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, static_cast<long>(wide.size()));
}
} // namespace
