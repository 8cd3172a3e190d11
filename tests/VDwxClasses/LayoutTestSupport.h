// Support for the layout tests: a shown frame with a page panel, built the way the main
// window builds its pages (panel, call_fit false, set_sizer true), and a record of which
// class the layout asked the window factory for, by id.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/wx.h>

#include "AppsMadeOnDemand.h"
#include "WxTestApp.h"
#include "layout/LayoutBuilder.h"
#include "layout/WindowFactory.h"

namespace layout_test
{
// One window the factory was asked for.
struct Created
{
    std::string className;
    tavik_layout::LayoutRow row;
    wxWindow* window;
};

// Wraps every registered creator so that each creation is recorded; restores them at the end.
class FactoryRecorder
{
public:
    FactoryRecorder()
    {
        for (const std::string& name : tavik_layout::RegisteredWindowClassNames())
        {
            tavik_layout::WindowCreator original = tavik_layout::FindWindowCreator(name);
            m_guards.emplace_back(new tavik_layout::ScopedWindowCreator(
                name,
                [this, name, original](wxWindow* parent, const tavik_layout::LayoutRow& row) -> wxWindow*
                {
                    wxWindow* window = original(parent, row);
                    created.push_back(Created{name, row, window});
                    return window;
                }));
        }
    }

    // The windows created with an id, in creation order.
    std::vector<const Created*> WithId(int id) const
    {
        std::vector<const Created*> found;
        for (const Created& c : created)
        {
            if (c.row.id == id)
                found.push_back(&c);
        }
        return found;
    }

    // The one window created with the id; a test failure when there is not exactly one.
    const Created* One(int id) const
    {
        std::vector<const Created*> found = WithId(id);
        EXPECT_EQ(found.size(), 1u) << "windows with id " << id;
        return found.size() == 1 ? found[0] : nullptr;
    }

    std::vector<Created> created;

private:
    std::vector<std::unique_ptr<tavik_layout::ScopedWindowCreator>> m_guards;
};

struct IdClass
{
    int id;
    const char* className;
};

// A frame with one page panel into which a test builds a layout.
class LayoutPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Tavik layout", wxPoint(20, 20), wxSize(1100, 720));
        page =
            new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
        wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
        frameSizer->Add(page, 1, wxEXPAND);
        frame->SetSizer(frameSizer);
    }

    void TearDown() override
    {
        frame->Destroy();
        tavik_test::RunPendingEvents();
    }

    // Builds the page as the main window does and shows it.
    wxSizer* Build(LayoutFunction layout)
    {
        wxSizer* top = layout(page, false, true);
        frame->Show();
        // Mapping is asynchronous: the X server's word on the first size could otherwise come
        // after a resize and take it back.
        EXPECT_TRUE(tavik_test::WaitUntil([this] { return frame->IsShownOnScreen() && SizeConfirmed(); }))
            << "the X server did not show the window";
        frame->Layout();
        tavik_test::RunPendingEvents();
        return top;
    }

    // Resizes the frame's client area and lays everything out again.
    void Resize(int width, int height)
    {
        const wxSize wanted(width, height);
        frame->SetClientSize(wanted);
        // The X server confirms a new size asynchronously, late when the machine is busy. A
        // confirmation of an older size that arrives after the request takes it back: then the
        // size is asked for again.
        int asked = 0;
        EXPECT_TRUE(tavik_test::WaitUntil(
            [&]
            {
                if (frame->GetClientSize() == wanted && SizeConfirmed())
                    return true;
                if (++asked % 100 == 0 && frame->GetClientSize() != wanted)
                    frame->SetClientSize(wanted);
                return false;
            }))
            << "the X server did not confirm the size " << width << "x" << height;
        frame->Layout();
        // The page lays itself out on its own size event, which may come later still: do it now.
        page->Layout();
        tavik_test::RunPendingEvents();
    }

    // GTK has given the frame the size it has asked for.
    bool SizeConfirmed() const
    {
        GtkWidget* widget = frame->GetHandle();
        const wxSize size = frame->GetSize();
        return widget && gtk_widget_get_mapped(widget) && gtk_widget_get_allocated_width(widget) == size.x &&
               gtk_widget_get_allocated_height(widget) == size.y;
    }

    void Screenshot(const char* name)
    {
        const wxString path = tavik_test::ScreenshotFolder() + "/Layout" + name + ".png";
        EXPECT_TRUE(tavik_test::SaveScreenshot(frame, path)) << path;
    }

    // Every id of the list was created exactly once with its class, on the page itself.
    void ExpectWindows(const std::vector<IdClass>& expected, wxWindow* parent = nullptr)
    {
        for (const IdClass& e : expected)
        {
            const Created* c = recorder.One(e.id);
            if (!c)
                continue;
            EXPECT_EQ(c->className, e.className) << "id " << e.id;
            ASSERT_NE(c->window, nullptr) << "id " << e.id;
            EXPECT_EQ(c->window->GetId(), e.id);
            EXPECT_EQ(c->window->GetParent(), parent ? parent : page) << "id " << e.id;
        }
    }

    template <class T> T* Find(int id, wxWindow* within = nullptr)
    {
        wxWindow* window = (within ? within : page)->FindWindow(id);
        T* typed = dynamic_cast<T*>(window);
        EXPECT_NE(typed, nullptr) << "id " << id;
        return typed;
    }

    // Texts of a choice, in order.
    static std::vector<std::string> Items(wxItemContainerImmutable* list)
    {
        std::vector<std::string> items;
        for (unsigned i = 0; list && i < list->GetCount(); ++i)
            items.push_back(list->GetString(i).utf8_string());
        return items;
    }

    // An application object made on demand during the test (a window's request with none
    // there) goes with the test.
    tavik_test::AppsMadeOnDemand onDemandApps;
    FactoryRecorder recorder;
    wxFrame* frame = nullptr;
    wxPanel* page = nullptr;
};

// The first sizer item, searched through nested sizers, that match accepts.
template <class Match> wxSizerItem* FindSizerItem(wxSizer* sizer, Match match)
{
    for (wxSizerItem* item : sizer->GetChildren())
    {
        if (match(item))
            return item;
        if (item->GetSizer())
        {
            if (wxSizerItem* found = FindSizerItem(item->GetSizer(), match))
                return found;
        }
    }
    return nullptr;
}

// The sizer item that holds the window or the nested sizer, searched through nested sizers.
inline wxSizerItem* ItemOf(wxSizer* sizer, wxWindow* window)
{
    return FindSizerItem(sizer, [window](wxSizerItem* item) { return item->GetWindow() == window; });
}

inline wxSizerItem* ItemOf(wxSizer* sizer, wxSizer* nested)
{
    return FindSizerItem(sizer, [nested](wxSizerItem* item) { return item->GetSizer() == nested; });
}

// Collects the toolkit's assertion reports ("file|function|condition") while it lives.
class AssertReports
{
public:
    AssertReports() : m_previous(wxSetAssertHandler(&AssertReports::Record)) { reports.clear(); }
    ~AssertReports() { wxSetAssertHandler(m_previous); }
    AssertReports(const AssertReports&) = delete;
    AssertReports& operator=(const AssertReports&) = delete;

    static inline std::vector<std::string> reports;

private:
    static void Record(const wxString& file, int, const wxString& func, const wxString& cond, const wxString&)
    {
        reports.push_back((file + "|" + func + "|" + cond).utf8_string());
    }

    wxAssertHandler_t m_previous;
};

// Runs with the program folder as working folder, where pictures are found by bare name.
class InProgramFolder
{
public:
    InProgramFolder() : m_previous(wxGetCwd())
    {
        wxSetWorkingDirectory(wxString::FromUTF8(getenv("TAVIK_PROGRAM_DIR")));
    }
    ~InProgramFolder() { wxSetWorkingDirectory(m_previous); }
    InProgramFolder(const InProgramFolder&) = delete;
    InProgramFolder& operator=(const InProgramFolder&) = delete;

private:
    wxString m_previous;
};

// Every button, check box, radio button and self-sizing label on screen inside the window is
// at least as wide as its text needs: nothing is clipped.
inline void ExpectTextsFit(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel() || !child->IsShownOnScreen())
            continue;
        if (dynamic_cast<wxButton*>(child) || dynamic_cast<wxCheckBox*>(child) ||
            dynamic_cast<wxRadioButton*>(child) ||
            (dynamic_cast<wxStaticText*>(child) && !child->HasFlag(wxST_NO_AUTORESIZE)))
        {
            EXPECT_GE(child->GetSize().x, child->GetBestSize().x)
                << "id " << child->GetId() << " \"" << child->GetLabel().utf8_string() << "\"";
        }
        ExpectTextsFit(child);
    }
}

// The rectangle of a window relative to the page.
inline wxRect RectOnPage(wxWindow* window, wxWindow* page)
{
    wxRect rect = window->GetScreenRect();
    rect.SetPosition(page->ScreenToClient(rect.GetPosition()));
    return rect;
}
} // namespace layout_test
