// A real shared object of this machine to damage copies of, or to load as a
// library that is not ours: one the test process has loaded already, so that
// loading it again only counts one more reference.
#pragma once

#include <link.h>

#include <cstring>
#include <string>

namespace tavik_test
{

// The full path of a loaded shared object whose name holds one of the usual
// runtime libraries; empty when none is loaded.
inline std::string LoadedRuntimeLibrary()
{
    for (const char* part : {"libgcc_s.so", "libstdc++.so", "libm.so"})
    {
        struct Search
        {
            const char* part;
            std::string found;
        } search{part, {}};
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) -> int
            {
                auto* s = static_cast<Search*>(data);
                if (info->dlpi_name && info->dlpi_name[0] == '/' && std::strstr(info->dlpi_name, s->part))
                {
                    s->found = info->dlpi_name;
                    return 1;
                }
                return 0;
            },
            &search);
        if (!search.found.empty())
            return search.found;
    }
    return std::string();
}

} // namespace tavik_test
