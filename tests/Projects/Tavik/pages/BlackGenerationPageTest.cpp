// The black generation tabs of the device-link and printer-profiling pages with a described
// channel set: the channel buttons in their colours and the black point values in their rows.
#include <gtest/gtest.h>

#include <wx/notebook.h>

#include "LayoutTestSupport.h"
#include "PageHarness.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "controls/VDwxColorSelectControl.h"
#include "controls/VDwxCustomBlackPointControl.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"

using tavik_test::FakeObjectId;
using tavik_test::PageHarness;

namespace
{
// Each text is red, green and blue, a tab, then the channel's name. The index is the channel
// number used throughout the test, so Black is 3.
const char* const kCmyk[] = {"0 160 227\tCyan", "229 0 126\tMagenta", "255 237 0\tYellow", "35 31 32\tBlack"};
// The same triples as in kCmyk, index for index; change both together or the pixel comparison
// fails.
const wxColour kCmykColours[] = {{0, 160, 227}, {229, 0, 126}, {255, 237, 0}, {35, 31, 32}};

// One page to build and the window ids to look up on it; tab is no id but the notebook's
// zero-based page index.
struct PageCase
{
    const char* name;
    LayoutFunction layout;
    int notebook, tab, channels, custom, maxInk;
};
const PageCase kPages[] = {
    {"DLModeDescribed", TavikDLCustomModeDialogFunc, DLModeIds::Notebook, 2, DLBlackGenIds::ChannelSelect,
     DLBlackGenIds::CustomBlackPoint, DLBlackGenIds::MaxInkField},
    {"ICCCMYKModeDescribed", TavikICCSettingsDialogFunc, ICCCMYKIds::Notebook, 1,
     ICCBlackGenIds::ChannelSelect, ICCBlackGenIds::CustomBlackPoint, ICCBlackGenIds::MaxInkField},
};

// The colour of the screenshot at a point of a window.
wxColour ShotColour(const wxImage& shot, wxWindow* top, wxWindow* window, const wxPoint& offset)
{
    // The shot is indexed from the top window's client origin, so screen positions are converted
    // first: a window at (110, 80) under an origin at (10, 30) gives (100, 50), and offset (4, 4)
    // reads pixel (104, 54).
    const wxPoint p = top->ScreenToClient(window->GetScreenPosition()) + offset;
    return wxColour(shot.GetRed(p.x, p.y), shot.GetGreen(p.x, p.y), shot.GetBlue(p.x, p.y));
}
} // namespace

TEST(BlackGenerationPage, ShowsTheDescribedChannelsInTheirColoursAndTheBlackPointValues)
{
    for (const PageCase& c : kPages)
    {
        SCOPED_TRACE(c.name);
        PageHarness harness;
        wxWindow* page = nullptr;
        {
            // The inner block ends this object's life as soon as the page is built.
            layout_test::InProgramFolder folder;
            page = harness.BuildPage(c.layout);
        }
        harness.TopLevel()->SetClientSize(1300, 900);
        // A resize may take effect only after events have run, and the pixel positions below
        // depend on it.
        tavik_test::WaitUntil([&] { return harness.TopLevel()->GetClientSize() == wxSize(1300, 900); });
        // A notebook shows only its selected tab, so the controls must be on it before the
        // screenshot.
        harness.Find<wxNotebook>(c.notebook)->SetSelection(c.tab);
        auto* channels = harness.Find<VDwxColorSelectControl>(c.channels);
        auto* custom = harness.Find<VDwxCustomBlackPointControl>(c.custom);
        ASSERT_TRUE(channels && custom);

        // What the page logic does with the library's description of a CMYK printer.
        const int64_t object = FakeObjectId(3);
        // The qualified call sets the id in the VDCommObject base, the one the messages below are
        // addressed to, so it comes before them.
        channels->VDCommObject::SetId(object);
        for (int i = 0; i < 4; ++i)
        {
            channels->SetChannel(i, kCmyk[i]);
            custom->SetChannelRow(i, kCmyk[i]);
        }
        harness.Send(MsgProfileChannelDefinition, object, 1, "0 1 2 3", 3);
        harness.Send(MsgProfileChannelData, object, 0xf, "Active");
        channels->SetValuesText("40 40 40 60");
        custom->SetInkOrder("0 1 2 3", 3);
        custom->SetChannels("40 40 40 60", false);
        custom->SetMode(VDwxCustomBlackPointControl::ModeBalanceCMY);
        harness.Control(c.maxInk).SetTranslatedLabel("400", VDString());
        page->Layout();
        tavik_test::RunPendingEvents();
        // The four amounts in channel order, followed by the mode's word.
        EXPECT_EQ(std::string(custom->GetValuesText(0).c_str()), "40 40 40 60 BalanceCMY");

        ASSERT_TRUE(harness.Screenshot(c.name));
        // PNG is lossless, so the colours read back can be compared exactly.
        wxImage shot(tavik_test::ScreenshotFolder() + "/Page" + c.name + ".png", wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(shot.IsOk());
        for (int i = 0; i < 4; ++i)
        {
            // The corner of each swatch, beside its role letter, and of each row's button.
            EXPECT_EQ(ShotColour(shot, harness.TopLevel(), channels->GetButton(i), wxPoint(4, 4)),
                      kCmykColours[i])
                << i;
            EXPECT_EQ(ShotColour(shot, harness.TopLevel(), custom->GetRow(i)->Button, wxPoint(4, 4)),
                      kCmykColours[i])
                << i;
            EXPECT_EQ(custom->GetRow(i)->ValueField->GetValue(), i < 3 ? "40" : "60");
        }
    }
}
