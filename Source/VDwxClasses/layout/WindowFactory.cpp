// Creators of the window factory: the toolkit's controls, the system's classes that
// exist, and placeholders for the system's windows that are still to come.
#include "layout/WindowFactory.h"

#include <algorithm>
#include <map>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcbuffer.h>
#include <wx/gauge.h>
#include <wx/generic/hyperlink.h>
#include <wx/grid.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include "VDError.h"
#include "controls/VDwxBitmapButton.h"
#include "controls/VDwxClassesBitmaps.h"
#include "controls/VDwxColorButton.h"
#include "controls/VDwxColorSelectControl.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxListHeadings.h"
#include "controls/VDwxCustomBlackPointControl.h"
#include "controls/VDwxCustomButton.h"
#include "controls/VDwxFilteredComboBox.h"
#include "controls/VDwxHyperlinkCtrl.h"
#include "controls/VDwxScaledImageWindow.h"
#include "controls/VDwxScaling.h"
#include "controls/VDwxScrolledWindow.h"
#include "controls/VDwxSliderFocus.h"
#include "controls/VDwxSliderPanelHeader.h"
#include "controls/VDwxTavik3ToolsTopPane.h"
#include "controls/VDwxTextCtrl.h"
#include "controls/VDwxVirtualListCtrl.h"
#include "graph/VDwxCmpColorPatchesPane.h"
#include "graph/VDwxColorPane.h"
#include "graph/VDwxGraphPane.h"
#include "graph/VDwxImagePane.h"
#include "layout/VDwxBook.h"
#include "view3d/VDwx3DColorPane.h"

namespace tavik_layout
{
const wxColour LayoutGrey(128, 128, 128, 255);

namespace
{
wxString Text(const LayoutRow& row)
{
    return wxString::FromUTF8(row.text ? row.text : "");
}

wxSize RowSize(const LayoutRow& row)
{
    return wxSize(row.width, row.height);
}

// The row's size for a control that shows text: a width the layout gives was drawn for text
// of 96 dots an inch, and grows as the desktop's text does.
wxSize TextRoom(const LayoutRow& row)
{
    const wxSize size = RowSize(row);
    return wxSize(size.x > 0 ? int(size.x * VDwxTextScale() + 0.5) : size.x, size.y);
}

// The row's size for a chart that labels itself: drawn for text of 96 dots an inch, it grows in
// both directions as the desktop's text does, so that its words take the share of it they took
// there.
wxSize ChartRoom(const LayoutRow& row)
{
    const double scale = VDwxTextScale();
    const auto grown = [scale](int length) { return length > 0 ? int(length * scale + 0.5) : length; };
    return wxSize(grown(row.width), grown(row.height));
}

// LayoutRowBitmap for a control made under the parent: a file's picture is the rendering for
// the parent's screen (the twice as large one where a point is two pixels).
wxBitmap LayoutRowPicture(const LayoutRow& row, const wxWindow* parent)
{
    if (row.picture)
        return VDwxLoadPictureFor(parent, wxString::FromUTF8(row.picture));
    if (row.bitmap >= 0 && row.bitmaps)
        return row.bitmaps(unsigned(row.bitmap));
    return wxBitmap();
}

std::vector<wxString> Choices(const LayoutRow& row)
{
    std::vector<wxString> items;
    for (const char* const* item = row.choices; item && *item; ++item)
        items.push_back(wxString::FromUTF8(*item));
    return items;
}

wxArrayString ChoiceArray(const LayoutRow& row)
{
    wxArrayString items;
    for (const wxString& item : Choices(row))
        items.Add(item);
    return items;
}

// A row without a range has the toolkit's usual 0 to 100.
int RangeMin(const LayoutRow& row)
{
    return row.hasRange ? row.minValue : 0;
}

int RangeMax(const LayoutRow& row)
{
    return row.hasRange ? row.maxValue : 100;
}

// GTK draws a spin control's buttons beside its field and cannot make it narrower than both
// together; a narrower size is raised to that width.
wxWindow* SizeSpin(wxWindow* spin, const LayoutRow& row)
{
    const wxSize natural = spin->GetBestSize();
    spin->SetInitialSize(wxSize(row.width < 0 ? -1 : std::max(row.width, natural.x), row.height));
    return spin;
}

// GTK frames a text field with more padding than the layouts were drawn for: a one-line field
// asked for narrower than three digits need is widened to show them whole (the number fields
// beside the sliders hold values up to 400).
wxWindow* SizeTextField(wxTextCtrl* field, const LayoutRow& row)
{
    if (row.width > 0 && !(row.style & wxTE_MULTILINE))
    {
        const int digits = field->GetSizeFromTextSize(field->GetTextExtent("000")).x;
        if (digits > row.width)
            field->SetInitialSize(wxSize(digits, row.height));
    }
    return field;
}

// A window that stands in for one of the system's windows until its class exists: it has
// the kind, size and style the layout asks for, and shows which class it stands for.
class PlaceholderPane : public wxScrolledWindow
{
public:
    PlaceholderPane(wxWindow* parent, const LayoutRow& row, long style)
        : wxScrolledWindow(parent, row.id, wxDefaultPosition, RowSize(row), style), m_className(row.className)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &PlaceholderPane::OnPaint, this);
    }

    const char* ClassName() const { return m_className; }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        const wxSize size = GetClientSize();
        dc.SetBackground(wxBrush(wxColour(250, 250, 250)));
        dc.Clear();
        dc.SetPen(wxPen(wxColour(200, 200, 200)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, size.x, size.y);
        dc.SetTextForeground(wxColour(160, 160, 160));
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        const wxString name = wxString::FromUTF8(m_className);
        const wxSize extent = dc.GetTextExtent(name);
        dc.DrawText(name, (size.x - extent.x) / 2, (size.y - extent.y) / 2);
    }

    const char* m_className;
};

wxWindow* MakeSplitter(wxWindow* parent, const LayoutRow& row)
{
    // Its width and the sash's place were drawn for text of 96 dots an inch: the panes of words
    // beside each other grow as the desktop's text does.
    wxSplitterWindow* splitter =
        new wxSplitterWindow(parent, row.id, wxDefaultPosition, TextRoom(row), row.style);
    splitter->SetMinimumPaneSize(row.minimumPaneSize);
    wxPanel* first =
        new wxPanel(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    if (row.pane1)
        row.pane1(first, false, true);
    wxPanel* second =
        new wxPanel(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    if (row.pane2)
        row.pane2(second, false, true);
    if (row.splitMode == wxSPLIT_HORIZONTAL)
        splitter->SplitHorizontally(first, second, row.sashPosition);
    else
        splitter->SplitVertically(first, second,
                                  row.sashPosition > 0 ? int(row.sashPosition * VDwxTextScale() + 0.5)
                                                       : row.sashPosition);
    if (row.sashGravity >= 0)
        splitter->SetSashGravity(std::min(row.sashGravity, 1.0));
    return splitter;
}

wxWindow* MakeListCtrl(wxWindow* parent, const LayoutRow& row)
{
    long style = row.style;
    // Columns are shown in report mode only.
    if (row.columns && !(style & wxLC_MASK_TYPE))
        style |= wxLC_REPORT;
    wxListCtrl* list = (style & wxLC_VIRTUAL)
                           ? new VDwxVirtualListCtrl(parent, row.id, wxDefaultPosition, RowSize(row), style)
                           : new wxListCtrl(parent, row.id, wxDefaultPosition, RowSize(row), style);
    long index = 0;
    for (const LayoutColumn* column = row.columns; column && column->heading; ++column)
        list->InsertColumn(index++, wxString::FromUTF8(column->heading), column->format, column->width);
    return list;
}

wxWindow* MakeScrolledWindow(wxWindow* parent, const LayoutRow& row)
{
    wxScrolledWindow* window =
        new VDwxScrolledWindow(parent, row.id, wxDefaultPosition, RowSize(row), row.style);
    if (row.scrollUnitsX > 0 || row.scrollUnitsY > 0)
        window->SetScrollbars(row.scrollX, row.scrollY, row.scrollUnitsX, row.scrollUnitsY, 0, 0);
    else if (row.scrollX > 0 || row.scrollY > 0)
        window->SetScrollRate(row.scrollX, row.scrollY);
    return window;
}

// A one-line field or choice whose height the layout leaves to the toolkit is at least as high
// as its text and frame: the toolkit measured it as it was made, before it sat in a window on the
// screen, without the desktop's text size (at twice the text, a field lower than its letters).
wxWindow* HoldOneLineOfText(wxWindow* window, const LayoutRow& row)
{
    if (!window || row.height > 0)
        return window;
    auto* field = dynamic_cast<wxTextCtrl*>(window);
    const bool oneLine = (field && field->IsSingleLine()) || dynamic_cast<wxChoice*>(window) ||
                         dynamic_cast<wxComboBox*>(window);
    if (!oneLine)
        return window;
    const int least = VDwxOneLineHeight(window);
    if (least > window->GetBestSize().y)
        window->SetMinSize(wxSize(window->GetMinSize().x, least));
    return window;
}

std::map<std::string, WindowCreator> DefaultCreators()
{
    std::map<std::string, WindowCreator> c;

    // The toolkit's controls.
    c["wxStaticText"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new wxStaticText(p, r.id, Text(r), wxDefaultPosition, TextRoom(r), r.style); };
    c["wxButton"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        // A width drawn for text of 96 dots an inch gives way to the label's at a larger text.
        auto* button = new wxButton(p, r.id, Text(r), wxDefaultPosition, RowSize(r), r.style);
        if (r.width > 0 && button->GetBestSize().x > r.width)
            button->SetInitialSize(wxSize(button->GetBestSize().x, r.height));
        return button;
    };
    c["wxToggleButton"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        wxToggleButton* button = new wxToggleButton(p, r.id, Text(r), wxDefaultPosition, RowSize(r), r.style);
        if (r.checked)
            button->SetValue(true);
        return button;
    };
    c["wxBitmapButton"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new wxBitmapButton(p, r.id, LayoutRowPicture(r, p), wxDefaultPosition, RowSize(r), r.style); };
    c["wxChoice"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        // The settings lists get the library's group headings among their entries.
        auto* choice = new wxChoice(p, r.id, wxDefaultPosition, TextRoom(r), ChoiceArray(r), r.style);
        VDwxShowListHeadings(choice);
        return choice;
    };
    c["wxComboBox"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new wxComboBox(p, r.id, Text(r), wxDefaultPosition, TextRoom(r), ChoiceArray(r), r.style); };
    c["wxListBox"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new wxListBox(p, r.id, wxDefaultPosition, RowSize(r), ChoiceArray(r), r.style); };
    c["wxCheckBox"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        wxCheckBox* box = new wxCheckBox(p, r.id, Text(r), wxDefaultPosition, RowSize(r), r.style);
        if (r.checked)
            box->SetValue(true);
        return box;
    };
    c["wxRadioButton"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        wxRadioButton* button = new wxRadioButton(p, r.id, Text(r), wxDefaultPosition, RowSize(r), r.style);
        if (r.checked)
            button->SetValue(true);
        return button;
    };
    c["wxRadioBox"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        const long style =
            (r.style & (wxRA_SPECIFY_ROWS | wxRA_SPECIFY_COLS)) ? r.style : r.style | wxRA_SPECIFY_COLS;
        return new wxRadioBox(p, r.id, Text(r), wxDefaultPosition, RowSize(r), ChoiceArray(r),
                              r.majorDimension, style);
    };
    c["wxTextCtrl"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return SizeTextField(new wxTextCtrl(p, r.id, Text(r), wxDefaultPosition, RowSize(r), r.style), r); };
    c["wxSlider"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        auto* slider =
            new wxSlider(p, r.id, r.value, RangeMin(r), RangeMax(r), wxDefaultPosition, RowSize(r), r.style);
        VDwxSliderFocus::Install(slider);
        return slider;
    };
    c["wxSpinCtrl"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        return SizeSpin(new wxSpinCtrl(p, r.id, Text(r), wxDefaultPosition, wxDefaultSize, r.style,
                                       RangeMin(r), RangeMax(r), r.value),
                        r);
    };
    c["wxSpinCtrlDouble"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        return SizeSpin(new wxSpinCtrlDouble(p, r.id, Text(r), wxDefaultPosition, wxDefaultSize, r.style,
                                             RangeMin(r), RangeMax(r), r.value),
                        r);
    };
    c["wxGauge"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        wxGauge* gauge = new wxGauge(p, r.id, RangeMax(r), wxDefaultPosition, RowSize(r), r.style);
        if (r.hasValue)
            gauge->SetValue(std::max(0, std::min(r.value, RangeMax(r))));
        return gauge;
    };
    c["wxStaticLine"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new wxStaticLine(p, r.id, wxDefaultPosition, RowSize(r), r.style); };
    c["wxStaticBitmap"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new wxStaticBitmap(p, r.id, LayoutRowPicture(r, p), wxDefaultPosition, RowSize(r), r.style); };
    c["wxPanel"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new wxPanel(p, r.id, wxDefaultPosition, RowSize(r), r.style); };
    c["wxScrolledWindow"] = MakeScrolledWindow;
    c["wxSplitterWindow"] = MakeSplitter;
    c["wxNotebook"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new wxNotebook(p, r.id, wxDefaultPosition, RowSize(r), r.style); };
    c["wxListCtrl"] = MakeListCtrl;
    c["wxGrid"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new wxGrid(p, r.id, wxDefaultPosition, RowSize(r), r.style); };
    c["wxGenericHyperlinkCtrl"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        wxGenericHyperlinkCtrl* link =
            new VDwxHyperlinkCtrl(p, r.id, Text(r), wxEmptyString, wxDefaultPosition, RowSize(r),
                                  r.style ? r.style : long(wxHL_DEFAULT_STYLE));
        // The layouts' links have no address: the toolkit would take the label for one and
        // hand it to a browser when nobody handles the click. The click goes to the windows
        // above the link instead, and nothing is opened by the link itself.
        link->SetURL(wxEmptyString);
        link->Bind(wxEVT_HYPERLINK,
                   [link](wxHyperlinkEvent& event)
                   {
                       if (wxWindow* parent = link->GetParent())
                           parent->GetEventHandler()->ProcessEvent(event);
                   });
        return link;
    };

    // The system's classes.
    c["VDwxBook"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new VDwxBook(p, r.id, wxDefaultPosition, RowSize(r), r.style, wxEmptyString); };
    c["VDwxComboBox"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        const std::vector<wxString> items = Choices(r);
        return new VDwxComboBox(p, r.id, Text(r), wxDefaultPosition, TextRoom(r), int(items.size()),
                                items.data(), r.style);
    };
    c["VDwxChoiceCtrl"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        const std::vector<wxString> items = Choices(r);
        return new VDwxChoiceCtrl(p, r.id, wxDefaultPosition, TextRoom(r), int(items.size()), items.data(),
                                  r.style);
    };
    c["VDwxFilteredComboBox"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        const std::vector<wxString> items = Choices(r);
        return new VDwxFilteredComboBox(p, r.id, Text(r), wxDefaultPosition, TextRoom(r), int(items.size()),
                                        items.data(), r.style);
    };
    c["VDwxCustomButton"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        VDwxCustomButton* button =
            new VDwxCustomButton(p, r.id, Text(r), wxDefaultPosition, RowSize(r), int(r.style));
        if (r.checked)
            button->SetValue(1);
        return button;
    };
    // The layouts give the normal picture only; the other three are derived from it.
    c["VDwxBitmapButton"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new VDwxBitmapButton(p, r.id, RowSize(r), LayoutRowPicture(r, p)); };
    c["VDwxColorButton"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        return new VDwxColorButton(p, r.id, RowSize(r), LayoutColourValue(r.fillColour),
                                   LayoutColourValue(r.lineColour));
    };
    c["VDwxScaledImageWindow"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow* {
        return new VDwxScaledImageWindow(p, r.id, RowSize(r), wxString::FromUTF8(r.picture ? r.picture : ""));
    };
    c["VDwxTavik3ToolsTopPane"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new VDwxTavik3ToolsTopPane(p, r.id); };
    c["VDwxSliderPanelHeader"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new VDwxSliderPanelHeader(p, r.id, RowSize(r)); };
    c["VDwxSliderPanelFooter"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new VDwxSliderPanelFooter(p, r.id, RowSize(r)); };
    c["VDwxTextCtrl"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new VDwxTextCtrl(p, r.id, Text(r), wxDefaultPosition, RowSize(r), r.style); };
    c["VDwxColorSelectControl"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new VDwxColorSelectControl(p, r.channels, r.id, wxDefaultPosition, RowSize(r), r.style); };
    c["VDwxCustomBlackPointControl"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new VDwxCustomBlackPointControl(p, r.channels, r.id, wxDefaultPosition, RowSize(r), r.style); };

    // Placeholders until the system's classes exist; each is replaced here by one line
    // that creates the real class.
    c["VDwxGraphPane"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new VDwxGraphPane(p, r.id, ChartRoom(r), r.endpoint); };
    c["VDwxImagePane"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        long style = r.style;
        if (!(style & (wxHSCROLL | wxVSCROLL)))
            style |= wxHSCROLL | wxVSCROLL;
        return new VDwxImagePane(p, r.id, wxDefaultPosition, RowSize(r), r.endpoint, style);
    };
    c["VDwxColorPane"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        return new VDwxColorPane(p, r.id, RowSize(r), LayoutColourValue(r.lineColour),
                                 LayoutColourValue(r.fillColour), r.lineWidth, r.shape);
    };
    c["VDwxColorPatchesPane"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new VDwxColorPatchesPane(p, r.id, RowSize(r), int(r.style)); };
    c["VDwxCmpColorPatchesPane"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new VDwxCmpColorPatchesPane(p, r.id, RowSize(r), r.endpoint); };
    c["VDwxColorPatchesExPane"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    { return new VDwxColorPatchesExPane(p, r.id, RowSize(r), r.endpoint, int(r.style)); };
    c["VDwx3DColorPane"] = [](wxWindow* p, const LayoutRow& r) -> wxWindow*
    {
        const long border = r.style & wxBORDER_MASK;
        return Create3DColorPane(p, r.id, RowSize(r), r.endpoint, border ? border : long(wxBORDER_SUNKEN));
    };
    return c;
}

std::map<std::string, WindowCreator>& Creators()
{
    static std::map<std::string, WindowCreator> creators = DefaultCreators();
    return creators;
}
} // namespace

WindowCreator RegisterWindowCreator(const std::string& className, WindowCreator creator)
{
    std::map<std::string, WindowCreator>& creators = Creators();
    WindowCreator previous;
    auto found = creators.find(className);
    if (found != creators.end())
    {
        previous = found->second;
        creators.erase(found);
    }
    if (creator)
        creators[className] = std::move(creator);
    return previous;
}

WindowCreator FindWindowCreator(const std::string& className)
{
    std::map<std::string, WindowCreator>& creators = Creators();
    auto found = creators.find(className);
    return found != creators.end() ? found->second : WindowCreator();
}

std::vector<std::string> RegisteredWindowClassNames()
{
    std::vector<std::string> names;
    for (const auto& entry : Creators())
        names.push_back(entry.first);
    return names;
}

wxWindow* CreateLayoutWindow(wxWindow* parent, const LayoutRow& row)
{
    if (!row.className)
        return nullptr;
    WindowCreator creator = FindWindowCreator(row.className);
    if (!creator)
        return nullptr;
    try
    {
        return HoldOneLineOfText(creator(parent, row), row);
    }
    catch (const VDError& error)
    {
        // The error has logged itself; the layout treats the window as missing.
        wxLogDebug("window %d of class %s not created: error %d", row.id, row.className, error.code);
    }
    catch (const std::exception& error)
    {
        wxLogDebug("window %d of class %s not created: %s", row.id, row.className, error.what());
    }
    return nullptr;
}

wxColour LayoutColourValue(const wxColour* colour)
{
    return colour && colour->IsOk() ? *colour : wxColour(0, 0, 0);
}

wxBitmap ClassLibraryPicture(unsigned index)
{
    return VDwxClassesBitmapsFunc(int64_t(index));
}

wxBitmap LayoutRowBitmap(const LayoutRow& row)
{
    return LayoutRowPicture(row, nullptr);
}

const char* PlaceholderClassName(const wxWindow* window)
{
    if (const PlaceholderPane* pane = dynamic_cast<const PlaceholderPane*>(window))
        return pane->ClassName();
    return nullptr;
}
} // namespace tavik_layout
