// The stand-in library's drawings on the workflow pages' graph panes, through the
// real library file and the bridge, as the running program gets them.
#include <cstdlib>
#include <string>

#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "VDwxEngine.h"
#include "GraphPanePixels.h"
#include "VDwxGraphPane.h"
#include "VDwxTavik_wdr.h"
#include "VDwxTavik_wdr_DLIds.h"
#include "VDwxTavik_wdr_ICCIds.h"

namespace
{
class StandInGraphsTest : public StandInLibraryTest
{
protected:
    // Pixels of the painted pane that are neither grey nor white: the drawing.
    static int ColouredPixels(const wxImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
            {
                const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
                if (std::max({r, g, b}) - std::min({r, g, b}) > 40)
                    ++count;
            }
        return count;
    }

};

struct PageCase
{
    const char* name;
    LayoutFunction layout; // nullptr: a pane of the size alone, for pages still to come
    int paneId;
    wxSize size;
    int32_t createCode;
    const char* title;
};

TEST_F(StandInGraphsTest, EachWorkflowsPanesShowTheStandInsDrawing)
{
    const PageCase cases[] = {
        {"DeviceLinkRendering", TavikDLCustomMode2aDialogFunc, DLRenderingIds::GraphPane, wxSize(500, 300),
         MsgDeviceLinkCreate, "Gamut slice at L* 50"},
        {"PrinterRGBSettings", TavikICCRGBSettingsDialogFunc, ICCRGBIds::GraphPane, wxSize(500, 300),
         MsgPrinterProfileCreate, "sRGB gamut in a*b*"},
        {"LinearisationCurves", nullptr, 10442, wxSize(336, 336), MsgLinearizeCreate,
         "Measured tone response per channel"},
        {"InkSavingPreview", nullptr, 10730, wxSize(400, 400), MsgSaveInkCreate,
         "Ink along the neutral axis"},
    };
    for (const PageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        page->DestroyChildren();
        page->SetSizer(nullptr);
        if (c.layout)
            Build(c.layout);
        else
        {
            wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(new VDwxGraphPane(page, c.paneId, c.size, 0), 0, wxALL, 10);
            page->SetSizer(sizer);
            frame->Show();
            frame->Layout();
        }
        VDwxGraphPane* pane = Find<VDwxGraphPane>(c.paneId);
        ASSERT_NE(pane, nullptr);
        tavik_test::WaitUntil([&] { return pane->GetClientSize() == c.size; });

        // The page asks for its workflow as it is first shown.
        EngineCallApp(c.createCode, 0, "", 0, 0);
        EXPECT_NE(std::string::npos, std::string(pane->GetScript().c_str()).find(c.title));
        tavik_test::RunPendingEvents();
        EXPECT_GT(ColouredPixels(PaintedGraph(pane)), c.size.x * c.size.y / 200)
            << "curves or gamut areas in colour";
        Screenshot((std::string("StandIn") + c.name).c_str());
    }
}
} // namespace
