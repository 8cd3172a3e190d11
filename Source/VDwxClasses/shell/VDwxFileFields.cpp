/*
 * Finds the list entry that stands for a file, and passes a chosen recent file on in the way its
 * row prescribes. The search tries the texts that name the file fully before the bare file name.
 * Opening a file works only through the Opening it is given, and the modes that need a list entry
 * select it before anything is sent.
 */
#include "shell/VDwxFileFields.h"

#include "VDFileSpec.h"

namespace file_field
{
int FindListedFile(const VDStringArray& items, const VDString& path, const ListedName& listed)
{
    const VDFileSpec file(path);
    const VDString name = file.GetName();
    VDString folder = file.GetFolderPath();
    // Drops the closing separator, so "/a/b/" is compared as "/a/b"; the root "/" stays whole.
    if (folder.Length() > 1)
        folder = folder.Left(folder.Length() - 1);
    const VDString withFolder = name + " (" + folder + ")";
    const bool listedText = listed.walked && !listed.text.IsEmpty();
    const auto once = [&items](int found) -> int
    {
        for (int i = 0; i < items.GetCount(); ++i)
            if (i != found && items.GetAt(i) == items.GetAt(found))
                return kNotDistinct;
        return found;
    };
    for (int i = 0; i < items.GetCount(); ++i)
    {
        const VDString& item = items.GetAt(i);
        if (item == path || item == withFolder || (listedText && item == listed.text))
            return once(i);
    }
    // Once the library has said that its lists leave this file out, an equal bare name must belong
    // to another file.
    if ((listed.answered && !listed.walked) || name.IsEmpty())
        return kNotListed;
    // A namesake shown with its folder: this file would be shown with its own.
    const VDString namesake = name + " (";
    int found = kNotListed;
    // The loop runs on after a hit because a later namesake still rules it out: with "Same.icc"
    // and "Same.icc (/c)" listed, the answer is kNotListed.
    for (int i = 0; i < items.GetCount(); ++i)
    {
        const VDString& item = items.GetAt(i);
        if (item.Left(namesake.Length()) == namesake)
            return kNotListed;
        if (item == name && found == kNotListed)
            found = i;
    }
    return found == kNotListed ? kNotListed : once(found);
}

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
    case Open::Choose:
        index = opening.Select(row.control);
        break;
    }
    // A failed selection ends here with nothing sent, as the page's list does not show the file.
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
        // The index takes the place of the row's own value.
        opening.Send(row.code, index, VDString(), row.value2);
        break;
    case Open::Choose:
        opening.Choose(row.control);
        break;
    default:
        break;
    }
}
} // namespace file_field
