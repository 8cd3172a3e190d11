#include "shell/VDwxFileFields.h"

#include "VDFileSpec.h"

namespace file_field
{
void OpenRecent(const Row& row, Opening& opening)
{
    int index = Opening::kNotSelected;
    switch (row.open)
    {
    case Open::Nothing:
        return;
    case Open::Path:
    {
        const VDString path = opening.Path();
        if (!path.IsEmpty())
            opening.Send(row.code, row.value, path, row.value2);
        return;
    }
    case Open::Custom:
        if (row.opener)
            row.opener(row, opening);
        return;
    case Open::SelectPath:
    case Open::SelectName:
    case Open::SelectIndex:
    case Open::SelectIndexText:
        index = opening.Select(row.control);
        break;
    }
    if (index == Opening::kNotSelected)
        return;
    switch (row.open)
    {
    case Open::SelectPath:
        opening.Send(row.code, row.value, opening.Path(), row.value2);
        break;
    case Open::SelectName:
        opening.Send(row.code, row.value, VDFileSpec(opening.Path()).GetName(), row.value2);
        break;
    case Open::SelectIndex:
        opening.Send(row.code, index, VDString(), row.value2);
        break;
    case Open::SelectIndexText:
        opening.Send(row.code, row.value, VDString::Format("%d", index), row.value2);
        break;
    default:
        break;
    }
}
} // namespace file_field
