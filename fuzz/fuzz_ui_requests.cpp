// File and folder request texts (tab fields, "description|pattern" wildcards):
// the toolkit's own filter reader takes every wildcard a request gives without
// asserting, the preselected filter is one of them, and a chosen name gets at
// most one extension added.
#include <cstdint>
#include <cstdlib>

#include <wx/arrstr.h>
#include <wx/filefn.h>

#include "UiFuzzSupport.h"
#include "controls/VDwxUtilities.h"
#include "shell/VDwxFileDialogs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 14))
        return 0;
    const VDString request = fuzz_support::TextOf(data, size);

    const VDwxFileRequest file = ParseFileRequest(request);
    if (file.Name.Length() > request.Length() || file.Wildcard.Length() > request.Length() ||
        file.Folder.Length() > request.Length() + 1)
        std::abort();
    const wxString wildcard = ToWxString(file.Wildcard);
    wxArrayString descriptions, filters;
    const int filterCount = wildcard.empty() ? 0 : wxParseCommonDialogsFilter(wildcard, descriptions, filters);
    if (file.FilterIndex < -1 || file.FilterIndex >= (filterCount > 0 ? filterCount : 1))
        std::abort();

    // A name without an extension gains at most the filter's, never more than one.
    const wxString name = ToWxString(file.Name);
    const wxString chosen = AddFilterExtension(name, wildcard, file.FilterIndex);
    if (!chosen.StartsWith(name) || chosen.Mid(name.length()).Freq('.') > 1)
        std::abort();

    const VDwxDirRequest folder = ParseDirRequest(request);
    if (folder.Message.Length() > request.Length() || folder.Folder.Length() > request.Length() + 1)
        std::abort();
    return 0;
}
