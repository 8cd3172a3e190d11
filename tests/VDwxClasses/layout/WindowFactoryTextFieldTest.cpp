// Number fields of the layouts show three digits whole, however the toolkit pads its fields.
#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include "VDwxTestWindow.h"
#include "layout/WindowFactory.h"

using namespace tavik_layout;

// Builds single controls from layout rows with CreateLayoutWindow and compares their width with
// the width asked for and the width three digits need.
class WindowFactoryTextField : public WxWindowTest
{
};

TEST_F(WindowFactoryTextField, ANarrowFieldIsWidenedToShowThreeDigitsAndOthersKeepTheirWidth)
{
    struct Case
    {
        const char* what;
        LayoutRow row;
        bool widened;
    };
    const Case cases[] = {
        {"a number field beside a slider", Ctl("wxTextCtrl", 1, "400").Size(40, -1), true},
        {"a name field", Ctl("wxTextCtrl", 2, "").Size(300, -1), false},
        {"no width asked for", Ctl("wxTextCtrl", 3, ""), false},
        {"a multi-line field", Ctl("wxTextCtrl", 4, "").Size(40, 60).Style(wxTE_MULTILINE), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(CreateLayoutWindow(panel, c.row));
        ASSERT_NE(field, nullptr);
        Add(field);
        // Asking the field itself for the size that fits the text counts in the toolkit's own
        // borders and padding, so no pixel figure is fixed here.
        const int threeDigits = field->GetSizeFromTextSize(field->GetTextExtent("400")).x;
        if (c.widened)
        {
            EXPECT_GE(field->GetSize().x, threeDigits);
            EXPECT_GE(field->GetSize().x, c.row.width);
        }
        else if (c.row.width > 0)
        {
            // Only a positive width can be compared. The 300 of the name field and the 40 of the
            // multi-line field must come back exactly.
            EXPECT_EQ(field->GetSize().x, c.row.width);
        }
    }
}
