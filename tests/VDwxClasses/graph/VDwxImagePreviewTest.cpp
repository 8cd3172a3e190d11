// The preview picture that the library answers with, and the text entry dialog's buttons.
#include <gtest/gtest.h>

#include <string>

#include <wx/button.h>

#include "FakeAppLib.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "controls/VDwxUtilities.h"
#include "graph/VDwxImagePreview.h"

using tavik_test::FakeAppLib;
using tavik_test::FakeSent;

namespace
{
// Used both as the id the preview is constructed with and as the target its requests are expected
// to carry.
const int64_t kEndpoint = tavik_test::FakeObjectId(41);

TEST(ImagePreviewTest, DecodesThePixelsOfAnAnswerThatFitsItsSize)
{
    FakeAppLib library;
    library.Install();
    // The handler must be registered before GetImage, which sends the request and returns the
    // picture in one call. The answer carries the width in the value, the height in the second
    // value and six hexadecimal digits per pixel: 2 x 1 x 6 = 12 characters. Mixing FF and ff
    // checks that digits of either case decode.
    library.OnCode(MsgPreviewImage, [](FakeAppLib& lib, const FakeSent& request)
                   { lib.SendToUI(VDCommMessage(MsgPreviewImage, request.TargetId, 2, "FF000000ff00", 1)); });
    VDwxImagePreview preview(kEndpoint);
    const wxImage image = preview.GetImage("/tmp/logo.png", 64);

    // The request: own id as target, the size in the value, the path in the text.
    const std::vector<FakeSent> sent = library.SentWithCode(MsgPreviewImage);
    // An assertion rather than an expectation, because the lines below index sent[0].
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].TargetId, kEndpoint);
    EXPECT_EQ(sent[0].Value, 64);
    EXPECT_EQ(sent[0].Text, "/tmp/logo.png");
    EXPECT_EQ(sent[0].Value2, 0);

    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image.GetHeight(), 1);
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)), *wxRED);
    EXPECT_EQ(wxColour(image.GetRed(1, 0), image.GetGreen(1, 0), image.GetBlue(1, 0)), wxColour(0, 255, 0));
}

TEST(ImagePreviewTest, AnswersThatDoNotFitTheirSizeGiveNoPicture)
{
    struct Case
    {
        const char* what;
        int64_t width;
        int64_t height;
        std::string text;
    };
    // Exactly right for 2 x 1, so a case that uses it with other sizes fails on the sizes alone.
    // For example, -2 x -1 x 6 is also 12, and 2^32 + 2 cut to 32 bits is 2, so a check of the
    // length against the product, or a narrowed width, would accept them.
    const std::string twelve = "FF000000FF00";
    const Case cases[] = {
        {"one character short", 2, 1, twelve.substr(0, 11)},
        {"one character over", 2, 1, twelve + "0"},
        {"no width", 0, 1, ""},
        {"no height", 2, 0, ""},
        {"negative sizes whose product fits", -2, -1, twelve},
        // Sizes whose product wraps in 32 bits (65536 x 65536 x 6 = 0 there).
        {"product that wraps in 32 bits", 65536, 65536, ""},
        // 2^62 x 6 wraps in 64 bits to a small number.
        {"product that wraps in 64 bits", int64_t(1) << 31, int64_t(1) << 31, twelve},
        {"size beyond 32 bits", (int64_t(1) << 32) + 2, 1, twelve},
        {"no hexadecimal digit", 2, 1, "FF0000GGFF00"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(VDwxImagePreview::DecodePixels(c.width, c.height, c.text.c_str()).IsOk());

        // Through the library: the request gives no picture, nothing crashes.
        FakeAppLib library;
        library.Install();
        // Capturing the case by reference is fine, since the library that holds the handler lives
        // only for this pass of the loop.
        library.OnCode(MsgPreviewImage,
                       [&c](FakeAppLib& lib, const FakeSent& request) {
                           lib.SendToUI(VDCommMessage(MsgPreviewImage, request.TargetId, c.width,
                                                      c.text.c_str(), c.height));
                       });
        VDwxImagePreview preview(kEndpoint);
        EXPECT_FALSE(preview.GetImage("x.png", 64).IsOk());
    }
}

TEST(ImagePreviewTest, NoAnswerAndOtherCodesGiveNoPicture)
{
    FakeAppLib library;
    library.Install();
    VDwxImagePreview preview(kEndpoint);
    EXPECT_FALSE(preview.GetImage("x.png", 64).IsOk());
    // Text and sizes are those of a valid 2 x 1 picture, so only the message code can be the
    // reason that none appears.
    preview.HandleMessage(VDCommMessage(MsgFileSpec, kEndpoint, 2, "FF000000FF00", 1));
    EXPECT_FALSE(preview.GetImage("x.png", 64).IsOk());
}

std::string LabelOf(wxDialog& dialog, int id)
{
    // A missing window and one that is not a button both give "(none)". GetLabelText leaves out
    // mnemonic markers, so "&Cancel" compares equal to "Cancel".
    auto* button = dynamic_cast<wxButton*>(dialog.FindWindow(id));
    return button ? button->GetLabelText().utf8_string() : std::string("(none)");
}

TEST(TextEntryDialogTest, ButtonsTakeTheDatabaseTextOfTheirLabel)
{
    // The language object is shared by the whole process, so the entry changed below has to be put
    // back at the end. The checks here are all EXPECT, which do not leave the function on failure,
    // so that last step is still reached.
    VDLanguage* language = VDLanguage::Get();
    {
        VDwxTextEntryDialog dialog(nullptr, "Enter Template Name:", "Save Template", "Proof");
        // No text in the database: the stock labels stay, and the keys are recorded.
        EXPECT_EQ(LabelOf(dialog, wxID_OK), "OK");
        EXPECT_EQ(LabelOf(dialog, wxID_CANCEL), "Cancel");
        EXPECT_EQ(dialog.GetValue(), "Proof");
        EXPECT_EQ(dialog.GetTitle(), "Save Template");
    }
    language->AddStringText("Cancel =\n{\n\teng = Discard\n}\n", true);
    {
        // Built after the text was added, so its Cancel button shows the new entry, while OK,
        // which has none, keeps its stock label.
        VDwxTextEntryDialog dialog(nullptr, "Enter Template Name:", "Save Template");
        EXPECT_EQ(LabelOf(dialog, wxID_CANCEL), "Discard");
        EXPECT_EQ(LabelOf(dialog, wxID_OK), "OK");
    }
    // Later windows in this process see the stock text again.
    language->AddStringText("Cancel =\n{\n\teng = Cancel\n}\n", true);
}
} // namespace
