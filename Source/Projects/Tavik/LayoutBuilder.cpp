// The builder of the layout records (the record format is described in LayoutBuilder.h).
#include "LayoutBuilder.h"

#include <wx/button.h>
#include <wx/debug.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/window.h>

#include "WindowFactory.h"

namespace tavik_layout
{
namespace
{
// The source named in the presence reports of windows created in place.
const char kLayoutSource[] = "VDwxTavik_wdr";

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
        {
            wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer();
            // Empty labels: the toolkit supplies its stock texts.
            wxButton* ok = new wxButton(m_parent, wxID_OK, wxEmptyString);
            ok->SetDefault();
            buttons->AddButton(ok);
            buttons->AddButton(new wxButton(m_parent, wxID_CANCEL, wxEmptyString));
            return buttons;
        }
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
        {
            wxWindow* window = CreateLayoutWindow(m_parent, row);
            if (!window)
            {
                // Windows created in place report a failed creation the way the layouts
                // always have: through the toolkit's assertion, which the released program
                // silences. The layout goes on without the window.
                if (row.asserted)
                    wxOnAssert(kLayoutSource, int(index), m_layout.function, row.asserted);
                else
                    wxLogDebug("%s: no window %d of class %s", m_layout.function, row.id, row.className);
                return;
            }
            sizer->Add(window, row.proportion, flags, row.border);
            break;
        }
        case RowKind::Table:
            break;
        }
    }

    const LayoutDef& m_layout;
    wxWindow* m_parent;
};
} // namespace

int EffectiveSizerFlags(const wxSizer* sizer, int flags)
{
    const int horizontalAlign = wxALIGN_CENTER_HORIZONTAL | wxALIGN_RIGHT;
    const int verticalAlign = wxALIGN_CENTER_VERTICAL | wxALIGN_BOTTOM;
    if (const wxBoxSizer* box = dynamic_cast<const wxBoxSizer*>(sizer))
    {
        // Along the main axis a box sizer places items one after the other; across it,
        // wxEXPAND takes the whole breadth and leaves nothing to align, unless the item is
        // shaped and so may be narrower than the breadth.
        const bool vertical = box->GetOrientation() == wxVERTICAL;
        const int mainAxis = vertical ? verticalAlign : horizontalAlign;
        const int crossAxis = vertical ? horizontalAlign : verticalAlign;
        flags &= ~mainAxis;
        if ((flags & wxEXPAND) && !(flags & wxSHAPED))
            flags &= ~crossAxis;
        return flags;
    }
    if (dynamic_cast<const wxGridSizer*>(sizer))
    {
        // In a grid cell, alignment in both directions leaves nothing to expand.
        if ((flags & wxEXPAND) && (flags & horizontalAlign) && (flags & verticalAlign))
            flags &= ~wxEXPAND;
    }
    return flags;
}

wxSizer* BuildLayout(const LayoutDef& layout, wxWindow* parent, bool call_fit, bool set_sizer)
{
    if (!parent || layout.count == 0 || layout.rows[0].kind != RowKind::Table)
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
} // namespace tavik_layout
