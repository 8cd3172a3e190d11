// The main window's pages, grouped by what serves them: each workflow's pages and each tool's.
// Page entry, refresh, commands, library messages, configuration menus and the notices' workflow
// name find a page's group here.
#pragma once

#include <cstdint>

#include "VDMessageCodes.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "pages/WorkflowPageHost.h"

// What serves a group of pages: the page logic of one of the five workflows (numbered as
// WorkflowPageHost::Workflow), the window itself, or one of the window's tool objects.
enum class PageServer
{
    DeviceLink = WorkflowPageHost::DeviceLink,
    EditLink = WorkflowPageHost::EditLink,
    PrinterProfile = WorkflowPageHost::PrinterProfile,
    SaveInk = WorkflowPageHost::SaveInk,
    Linearization = WorkflowPageHost::Linearization,
    Home,           // the window's own page, with the launcher
    ColorMatch,     // the colour-match tool object
    Batch,          // the batch tool object
    ProfileManager, // the profile manager tool object
    DLUpdater,      // the device link updater tool object
    DLIteration,    // the optimiser tool object; Next and Save are the window's
    None,           // no page of the book
};

// The workflow whose page logic serves; WorkflowCount for the window and its tools.
constexpr WorkflowPageHost::Workflow WorkflowOf(PageServer logic)
{
    return int(logic) < WorkflowPageHost::WorkflowCount ? WorkflowPageHost::Workflow(logic)
                                                        : WorkflowPageHost::WorkflowCount;
}

// The most pages a group holds.
constexpr int kMostGroupPages = 5;

struct PageGroup
{
    const char* name;        // the workflow's name, under which its notices are listed
    int first, last;         // its first and last page (MainPages), every page between included
    const char* lastNextKey; // text key of the Next button's label on its last page (a Save)
    PageServer logic;        // what its pages' commands and library messages go to
    int32_t createCode;      // the library's create message for its object, sent on its first page
    bool configurations;     // whether its pages import, export and clean up configuration sets
    // The help key of each of its pages, first page first (null: the tabs or mode choose it, or
    // the general help).
    const char* helpKeys[kMostGroupPages];

    constexpr bool Contains(int page) const { return page >= first && page <= last; }
    constexpr WorkflowPageHost::Workflow GetWorkflow() const { return WorkflowOf(logic); }
    // The Next button's label key on a page of the group: the last page's own, else Next.
    constexpr const char* NextKey(int page) const { return page == last ? lastNextKey : "NextButton"; }
    constexpr const char* HelpKey(int page) const
    {
        return Contains(page) ? helpKeys[page - first] : nullptr;
    }
};

// In page order, without gaps: the rows together cover the book's pages.
inline constexpr PageGroup kPageGroups[] = {
    {"Global", MainPages::Home, MainPages::Home, nullptr, PageServer::Home, 0, false, {"TaskHelp"}},
    {"DeviceLink",
     MainPages::DLProfiles,
     MainPages::DLSave,
     "DLSaveButton",
     PageServer::DeviceLink,
     MsgDeviceLinkCreate,
     true,
     {"DLProfileHelp", nullptr, "DLSaveHelp"}},
    {"EditLink",
     MainPages::ELSelectMode,
     MainPages::ELSave,
     "ELSaveButton",
     PageServer::EditLink,
     MsgEditLinkCreate,
     false,
     {"ELProfileHelp", "ELSettingsHelp", "ELSaveHelp"}},
    {"PrinterProfile",
     MainPages::ICCData,
     MainPages::ICCSave,
     "ICCSaveButton",
     PageServer::PrinterProfile,
     MsgPrinterProfileCreate,
     true,
     {nullptr, nullptr, "ICCPrinterModeHelp", "ICCUpdatePrinterSelectHelp", nullptr}},
    {"SaveInk",
     MainPages::SIProfiles,
     MainPages::SISave,
     "DLSaveButton",
     PageServer::SaveInk,
     MsgSaveInkCreate,
     true,
     {"SIProfileHelp", "SIModeHelp", "SISaveHelp"}},
    {"ColorMatch",
     MainPages::ColorMatch,
     MainPages::ColorMatch,
     "NextButton",
     PageServer::ColorMatch,
     MsgColorMatchCreate,
     false,
     {"ColorMatchHelp"}},
    {"LinearizationDL",
     MainPages::LINSelect,
     MainPages::LINSave,
     "DLSaveButton",
     PageServer::Linearization,
     MsgLinearizeCreate,
     true,
     {"LINProfileHelp", "LINModePanel", "LINSaveHelp"}},
    {"Global",
     MainPages::Batch,
     MainPages::Batch,
     "NextButton",
     PageServer::Batch,
     0,
     false,
     {"BatchDialogHelp"}},
    {"ProfileManager",
     MainPages::ProfileManager,
     MainPages::ProfileManager,
     "NextButton",
     PageServer::ProfileManager,
     MsgProfileMgrCreate,
     false,
     {"ProfileMgrDialogHelp"}},
    {"DLUpdater",
     MainPages::DLUpdater,
     MainPages::DLUpdater,
     "NextButton",
     PageServer::DLUpdater,
     MsgDLUpdaterCreate,
     false,
     {"DLUpdaterHelp"}},
    {"DLIteration",
     MainPages::DLIteration,
     MainPages::DLIterationSave,
     "DLOptSaveButton",
     PageServer::DLIteration,
     MsgDLIterationCreate,
     false,
     {"DLOptimizeHelp", "DLOptimizeSaveHelp"}},
};

// The group of an index outside the book: no pages, served by none.
inline constexpr PageGroup kNoPageGroup = {"Global", -1, -2, nullptr, PageServer::None, 0, false, {}};

// The group of a page; for an index outside the book, a group of no pages served by none.
constexpr const PageGroup& PageGroupOf(int page)
{
    for (const PageGroup& group : kPageGroups)
        if (group.Contains(page))
            return group;
    return kNoPageGroup;
}

namespace page_groups_check
{
constexpr bool CoverTheBook()
{
    int next = 0;
    for (const PageGroup& group : kPageGroups)
    {
        if (group.first != next || group.last < group.first || group.last - group.first >= kMostGroupPages)
            return false;
        next = group.last + 1;
    }
    return next == MainPages::Count;
}
static_assert(CoverTheBook(), "the page groups must cover the book's pages in order, without gaps");
} // namespace page_groups_check
