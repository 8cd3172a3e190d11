/*
 * Recognises the heading and separator entries of a list by their text and, on GTK, has a choice
 * draw them as such. The two GTK callbacks read the row's text from the model at each call and
 * decide from it alone, so nothing is stored per row and the items keep their texts.
 */
#include "controls/VDwxListHeadings.h"

#include <wx/choice.h>

#include "VDFileSpec.h"
#include "controls/VDwxUtilities.h"

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

bool IsListHeading(const VDString& text)
{
    if (IsSeparatorItem(text))
        return true;
    // The closing bracket must come after index 3, so "--[]" with no name is no heading while
    // "--[A]" is one.
    return text.Find("--[") == 0 && text.Find(']', 3) > 3 && VDFileSpec(text).GetFileKind() == 0;
}

wxString ListHeadingLabel(const wxString& text)
{
    wxString label;
    const size_t open = text.find('[');
    const size_t close = text.rfind(']');
    // For "--[Printers]--" the brackets are at 2 and 11, which gives the 8 characters from index
    // 3. The last closing bracket counts, so a name may itself hold brackets.
    if (text.StartsWith("--[") && open != wxString::npos && close != wxString::npos && close > open)
        label = text.substr(open + 1, close - open - 1);
    else if (text.StartsWith("- "))
    {
        label = text.Mid(2);
        if (label.EndsWith(" -"))
            label.RemoveLast(2);
    }
    return label.Trim(true).Trim(false);
}

namespace
{
#ifdef __WXGTK__
// The text of a row of the toolkit's choice (its model's first column holds the item texts).
wxString RowText(GtkTreeModel* model, GtkTreeIter* iter)
{
    gchar* text = nullptr;
    gtk_tree_model_get(model, iter, 0, &text, -1);
    const wxString row = wxString::FromUTF8(text ? text : "");
    // The model hands out a copy of the string, which must be freed here; g_free accepts null.
    g_free(text);
    return row;
}

void DrawHeadingCell(GtkCellLayout*, GtkCellRenderer* cell, GtkTreeModel* model, GtkTreeIter* iter, gpointer)
{
    const wxString text = RowText(model, iter);
    const bool heading = IsListHeading(FromWxString(text));
    const wxString shown = heading ? ListHeadingLabel(text) : text;
    // One renderer draws all the rows, so weight and sensitivity are set for ordinary rows too;
    // otherwise a heading's look would carry over to the next row.
    g_object_set(cell, "text", static_cast<const char*>(shown.utf8_str()), "weight",
                 heading ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL, "sensitive", heading ? FALSE : TRUE,
                 nullptr);
}

gboolean IsLineRow(GtkTreeModel* model, GtkTreeIter* iter, gpointer)
{
    const wxString text = RowText(model, iter);
    return IsListHeading(FromWxString(text)) && ListHeadingLabel(text).empty();
}
#endif

} // namespace

void VDwxShowListHeadings(wxChoice* choice)
{
#ifdef __WXGTK__
    GtkWidget* widget = choice ? choice->GetHandle() : nullptr;
    if (!widget || !GTK_IS_COMBO_BOX(widget))
        return;
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(widget));
    for (GList* cell = cells; cell; cell = cell->next)
        if (GTK_IS_CELL_RENDERER_TEXT(cell->data))
            gtk_cell_layout_set_cell_data_func(GTK_CELL_LAYOUT(widget), GTK_CELL_RENDERER(cell->data),
                                               DrawHeadingCell, nullptr, nullptr);
    // Only the list belongs to the caller; the renderers stay with the widget.
    g_list_free(cells);
    gtk_combo_box_set_row_separator_func(GTK_COMBO_BOX(widget), IsLineRow, nullptr, nullptr);
#else
    (void)choice;
#endif
}
