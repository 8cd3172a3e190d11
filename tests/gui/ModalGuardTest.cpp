// Proves that a fault cannot hold a window test: a modal dialog or native
// window no step expects fails the test at once, naming itself, and returns as
// cancelled; what a test leaves registered is named and cleared.
#include "WxTestApp.h"

#include <chrono>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include "CpuTime.h"
#include "LeftBehind.h"

namespace
{
using Clock = std::chrono::steady_clock;

// "At once" is what the failure's text shows (an unexpected dialog is named as such, not as an
// expected one left unanswered); the wall clock only tells a dialog that waited for a user.
bool ReturnedWithoutWaiting(Clock::time_point start)
{
    return Clock::now() - start < tavik_test::kHangLimit;
}

TEST(ModalGuard, AnUnexpectedMessageBoxFailsWithItsTitleAndTextAndReturnsAtOnce)
{
    const auto start = Clock::now();
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(
        answer = wxMessageBox("'12' does not match", "Validation conflict", wxOK | wxICON_EXCLAMATION),
        "\"Validation conflict\": '12' does not match");
    EXPECT_EQ(answer, wxCANCEL);
    EXPECT_TRUE(ReturnedWithoutWaiting(start));
}

TEST(ModalGuard, AnUnexpectedDialogIsNamedByItsTexts)
{
    wxDialog dialog(nullptr, wxID_ANY, "Choose a printer");
    new wxStaticText(&dialog, wxID_ANY, "Which printer?");
    int result = 0;
    EXPECT_NONFATAL_FAILURE(result = dialog.ShowModal(),
                            "\"Choose a printer\" (wxDialog) \"Which printer?\"");
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST(ModalGuard, AnUnexpectedFileDialogIsNamed)
{
    wxFileDialog dialog(nullptr, "Save As", "/tmp", "photo.tif", "*.tif", wxFD_SAVE);
    int result = 0;
    EXPECT_NONFATAL_FAILURE(result = dialog.ShowModal(), "file dialog \"Save As\" in \"/tmp\"");
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST(ModalGuard, ExpectedDialogsShowAndAreAnsweredByTheTest)
{
    {
        wxDialog question(nullptr, wxID_ANY, "Replace it?");
        tavik_test::OnNextModalDialog([](wxDialog& box) { box.EndModal(wxID_YES); });
        EXPECT_EQ(question.ShowModal(), wxID_YES);
    }

    wxDialog dialog(nullptr, wxID_ANY, "Own answer");
    tavik_test::ExpectModal(dialog);
    dialog.CallAfter([&dialog] { dialog.EndModal(wxID_OK); });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    // The expectation was for that one showing only.
    EXPECT_NONFATAL_FAILURE(dialog.ShowModal(), "\"Own answer\"");
}

// A native dialog run on its own never passes the toolkit's hook; it is caught
// while its loop runs and answered with Cancel.
TEST(ModalGuard, AnUnexpectedNativeDialogIsCaughtInItsOwnLoop)
{
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING, GTK_BUTTONS_OK,
                                            "The disk is full");
    gtk_window_set_title(GTK_WINDOW(box), "Native");
    const auto start = Clock::now();
    int response = 0;
    EXPECT_NONFATAL_FAILURE(response = gtk_dialog_run(GTK_DIALOG(box)),
                            "\"Native\" (GtkMessageDialog): The disk is full");
    gtk_widget_destroy(box);
    EXPECT_EQ(response, GTK_RESPONSE_CANCEL);
    EXPECT_TRUE(ReturnedWithoutWaiting(start));
}

TEST(LeftBehind, AnEndpointRegisteredSinceTheSnapshotIsNamedAndTakenOut)
{
    VDCommObject before(7);
    tavik_test::EndpointSnapshot snapshot;
    snapshot.Take();
    VDCommObject* left = new VDCommObject(int64_t(1) << 40);
    std::vector<VDCommObject*> disposed;
    EXPECT_EQ(snapshot.RemoveNew([&](VDCommObject* e) { disposed.push_back(e); }),
              "VDCommObject (id 1099511627776)");
    EXPECT_FALSE(VDCommIsRegistered(left));
    EXPECT_TRUE(VDCommIsRegistered(&before));
    EXPECT_EQ(disposed, std::vector<VDCommObject*>{left});
    EXPECT_EQ(snapshot.RemoveNew(), "");
    delete left;
}
} // namespace
