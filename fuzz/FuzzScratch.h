// A scratch folder of the fuzzer's own for the readers that take files: made
// once under the temporary folder and removed with everything in it when the
// process ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace fuzz_support
{

inline const std::string& ScratchFolder()
{
    // Never destroyed: the removal at exit runs after the statics are gone.
    static const std::string* const folder = []
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavik-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] { std::filesystem::remove_all(*folder); });
        return new std::string(pattern);
    }();
    return *folder;
}

// The bytes as the whole file at path; the fuzzer stops when it cannot write.
inline void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || (size && std::fwrite(data, 1, size, file) != size))
        std::abort();
    std::fclose(file);
}

} // namespace fuzz_support
