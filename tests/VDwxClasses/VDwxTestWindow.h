// A shown top-level window for control tests: controls are created on its
// panel, and the window goes away with the fixture.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "WxTestApp.h"

class WxWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Tavik test", wxPoint(50, 50), wxSize(600, 400));
        panel = new wxPanel(frame, wxID_ANY);
        sizer = new wxBoxSizer(wxVERTICAL);
        panel->SetSizer(sizer);
        frame->Show();
        tavik_test::RunPendingEvents();
    }

    void TearDown() override
    {
        frame->Destroy();
        tavik_test::RunPendingEvents();
    }

    // Adds a control made on the panel to the panel's sizer and lays it out.
    template <class T> T* Add(T* control)
    {
        sizer->Add(control, 0, wxALL, 4);
        panel->Layout();
        return control;
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    wxBoxSizer* sizer = nullptr;
};
