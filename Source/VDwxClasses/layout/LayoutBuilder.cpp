// The builder of the layout records (the record format is described in LayoutBuilder.h).
#include "layout/LayoutBuilder.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/debug.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/tooltip.h>
#include <wx/window.h>

#include "controls/VDwxScrolledWindow.h"
#include "layout/WindowFactory.h"

namespace tavik_layout
{
namespace
{
// The ids that a standard button sizer places as its own buttons.
bool IsStandardButtonId(int id)
{
    switch (id)
    {
    case wxID_OK:
    case wxID_YES:
    case wxID_SAVE:
    case wxID_APPLY:
    case wxID_CLOSE:
    case wxID_NO:
    case wxID_CANCEL:
    case wxID_HELP:
    case wxID_CONTEXT_HELP:
        return true;
    default:
        return false;
    }
}

// Live DeferPageLayouts objects.
int gDeferringPages = 0;

// The layout a page waits for, kept on the page itself.
class WaitingLayout : public wxClientData
{
public:
    explicit WaitingLayout(LayoutFunction layout) : function(layout) {}
    LayoutFunction function;
};

WaitingLayout* FindWaitingLayout(const wxWindow* page)
{
    return page ? dynamic_cast<WaitingLayout*>(page->GetClientObject()) : nullptr;
}

// A tab's page scrolls up and down: the toolkit's controls are taller than the layouts
// were drawn for, and at the main window's smallest size the last rows of a long tab
// would otherwise be cut off. Books without tabs fill their place as they are.
wxPanel* NewPage(wxBookCtrlBase* book)
{
    const long style = wxTAB_TRAVERSAL | wxBORDER_NONE;
    if (!dynamic_cast<wxNotebook*>(book))
        return new wxPanel(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
    auto* page = new VDwxScrolledWindow(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, style | wxVSCROLL);
    page->SetScrollRate(0, 10);
    // A tab cut off at the bottom must not look complete.
    page->ShowClassicScrollBars();
    return page;
}

// Each page a panel of the book, built by its layout function (or left with an empty
// sizer), added unselected: a notebook still shows its first page.
void AddPages(wxBookCtrlBase* book, const LayoutPage* pages)
{
    for (const LayoutPage* page = pages; page->name; ++page)
    {
        wxPanel* panel = NewPage(book);
        if (page->function && gDeferringPages > 0)
            DeferPageLayout(panel, page->function);
        else if (page->function)
            page->function(panel, false, true);
        else
            panel->SetSizer(new wxBoxSizer(wxVERTICAL));
        book->AddPage(panel, wxString::FromUTF8(page->name), false);
    }
}

// The properties that the builder itself sets on every window, whoever created it.
void SetCommonProperties(wxWindow* window, const LayoutRow& row, const char* function)
{
    if (row.name)
        window->SetName(wxString::FromUTF8(row.name));
    if (row.toolTip)
        window->SetToolTip(wxString::FromUTF8(row.toolTip));
    if (row.fontPoints > 0)
    {
        window->SetFont(
            wxFont(row.fontPoints, wxFontFamily(row.fontFamily), wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    }
    if (row.isDefault)
    {
        if (wxButton* button = dynamic_cast<wxButton*>(window))
            button->SetDefault();
    }
    if (row.disabled)
        window->Disable();
    if (row.inside)
        row.inside(window, false, true);
    if (row.pages)
    {
        if (wxBookCtrlBase* book = dynamic_cast<wxBookCtrlBase*>(window))
            AddPages(book, row.pages);
        else
            wxLogDebug("%s: window %d holds no pages", function, row.id);
    }
}

bool SizerContains(const wxSizer* tree, const wxSizer* wanted)
{
    if (tree == wanted)
        return true;
    for (const wxSizerItem* item : tree->GetChildren())
    {
        if (item->IsSizer() && SizerContains(item->GetSizer(), wanted))
            return true;
    }
    return false;
}

bool WindowHoldsSizer(const wxWindow* window, const wxSizer* wanted)
{
    if (window->GetSizer() && SizerContains(window->GetSizer(), wanted))
        return true;
    for (const wxWindow* child : window->GetChildren())
    {
        if (!child->IsTopLevel() && WindowHoldsSizer(child, wanted))
            return true;
    }
    return false;
}

class Builder
{
public:
    Builder(const LayoutDef& layout, wxWindow* parent) : m_layout(layout), m_parent(parent) {}

    wxSizer* BuildTable(int number)
    {
        const size_t start = FindTable(number);
        if (start >= m_layout.count)
        {
            wxLogDebug("%s: no table %d", m_layout.function, number);
            return nullptr;
        }
        const LayoutRow& table = m_layout.rows[start];
        wxSizer* sizer = CreateSizer(table);
        if (table.publish)
            *table.publish = sizer;

        for (size_t i = start + 1; i < m_layout.count && m_layout.rows[i].kind != RowKind::Table; ++i)
            AddItem(sizer, m_layout.rows[i], i);

        if (table.sizer == SizerKind::FlexGrid)
        {
            wxFlexGridSizer* grid = static_cast<wxFlexGridSizer*>(sizer);
            for (unsigned c = 0; c < 32; ++c)
            {
                if (table.growCols & (1u << c))
                    grid->AddGrowableCol(c, 0);
            }
            for (unsigned r = 0; r < 32; ++r)
            {
                if (table.growRows & (1u << r))
                    grid->AddGrowableRow(r, 0);
            }
        }
        else if (table.sizer == SizerKind::Buttons)
        {
            static_cast<wxStdDialogButtonSizer*>(sizer)->Realize();
        }
        return sizer;
    }

private:
    size_t FindTable(int number) const
    {
        for (size_t i = 0; i < m_layout.count; ++i)
        {
            if (m_layout.rows[i].kind == RowKind::Table && m_layout.rows[i].table == number)
                return i;
        }
        return m_layout.count;
    }

    wxSizer* CreateSizer(const LayoutRow& table)
    {
        switch (table.sizer)
        {
        case SizerKind::Box:
            return new wxBoxSizer(table.orient);
        case SizerKind::StaticBox:
        {
            // The box is a sibling of the controls of its group: both have the layout's parent.
            wxStaticBox* box = new wxStaticBox(m_parent, wxID_ANY, wxString::FromUTF8(table.text));
            return new wxStaticBoxSizer(box, table.orient);
        }
        case SizerKind::Grid:
            return new wxGridSizer(table.rows, table.cols, table.vgap, table.hgap);
        case SizerKind::FlexGrid:
            return new wxFlexGridSizer(table.rows, table.cols, table.vgap, table.hgap);
        case SizerKind::Buttons:
            return new wxStdDialogButtonSizer();
        }
        return new wxBoxSizer(wxVERTICAL);
    }

    void AddItem(wxSizer* sizer, const LayoutRow& row, size_t index)
    {
        const int flags = EffectiveSizerFlags(sizer, row.flags);
        switch (row.kind)
        {
        case RowKind::Sizer:
            if (wxSizer* nested = BuildTable(row.table))
                sizer->Add(nested, row.proportion, flags, row.border);
            break;
        case RowKind::Spacer:
            sizer->Add(row.width, row.height, row.proportion, flags, row.border);
            break;
        case RowKind::Window:
        case RowKind::Fetched:
            if (wxWindow* window = ObtainWindow(row, index))
            {
                wxStdDialogButtonSizer* buttons = dynamic_cast<wxStdDialogButtonSizer*>(sizer);
                wxButton* button = dynamic_cast<wxButton*>(window);
                if (buttons && button && IsStandardButtonId(button->GetId()))
                    buttons->AddButton(button);
                else
                    sizer->Add(window, row.proportion, flags, row.border);
            }
            break;
        case RowKind::Table:
            break;
        }
    }

    // The row's window, created through the factory or fetched from the parent, with the
    // builder's own properties set; null when there is none.
    wxWindow* ObtainWindow(const LayoutRow& row, size_t index)
    {
        wxWindow* window = nullptr;
        if (row.kind == RowKind::Fetched)
        {
            window = m_parent->FindWindow(row.id);
        }
        else
        {
            LayoutRow filled = row;
            if (!filled.bitmaps)
                filled.bitmaps = m_layout.file->bitmaps;
            window = CreateLayoutWindow(m_parent, filled);
        }
        if (!window)
        {
            // Windows that must exist report their absence the way the layouts always have:
            // through the toolkit's assertion, which the released program silences. The
            // layout goes on without the window.
            if (row.asserted)
                wxOnAssert(m_layout.file->source, int(index), m_layout.function, row.asserted);
            else
                wxLogDebug("%s: no window %d of class %s", m_layout.function, row.id,
                           row.className ? row.className : "(fetched)");
            return nullptr;
        }
        if (row.kind == RowKind::Window)
            SetCommonProperties(window, row, m_layout.function);
        return window;
    }

    const LayoutDef& m_layout;
    wxWindow* m_parent;
};
} // namespace

wxSizer* BuildLayout(const LayoutDef& layout, wxWindow* parent, bool call_fit, bool set_sizer)
{
    if (!parent || !layout.file || layout.count == 0 || layout.rows[0].kind != RowKind::Table)
        return nullptr;
    Builder builder(layout, parent);
    wxSizer* top = builder.BuildTable(layout.rows[0].table);
    if (top && set_sizer)
    {
        parent->SetSizer(top);
        if (call_fit)
            top->SetSizeHints(parent);
    }
    return top;
}

wxSizer* TakePublishedSizer(wxWindow* page, wxSizer* published)
{
    return page && published && WindowHoldsSizer(page, published) ? published : nullptr;
}

DeferPageLayouts::DeferPageLayouts()
{
    ++gDeferringPages;
}

DeferPageLayouts::~DeferPageLayouts()
{
    --gDeferringPages;
}

void DeferPageLayout(wxWindow* page, LayoutFunction layout)
{
    if (!page || !layout)
        return;
    page->SetSizer(new wxBoxSizer(wxVERTICAL));
    page->SetClientObject(new WaitingLayout(layout));
}

bool HasDeferredLayout(const wxWindow* page)
{
    return FindWaitingLayout(page) != nullptr;
}

bool BuildDeferredPage(wxWindow* page)
{
    WaitingLayout* waiting = FindWaitingLayout(page);
    if (!waiting)
        return false;
    const LayoutFunction layout = waiting->function;
    // Gone before the layout runs: a layout that shows pages of its own finds none waiting here.
    page->SetClientObject(nullptr);
    layout(page, false, true);
    return true;
}
} // namespace tavik_layout
