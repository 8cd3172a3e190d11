// Runs a fuzz target's input function over saved inputs, without libFuzzer:
// the normal build compiles every fuzz target against it, so a target that no
// longer builds fails the build, and its seed corpus and past findings run as a
// test of the code as it is, under whatever sanitizers that build has.
//
//   replay_<target> <file or folder>...
// A crash or abort fails the run, as it would the fuzzer; otherwise it prints
// how many inputs ran and exits 0.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace
{
// libFuzzer's own default limit on an input; corpus files are far smaller.
constexpr std::uintmax_t kMaxInputBytes = 1024 * 1024;

bool ReadInput(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxInputBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(in) || in.eof();
}

// Regular files only (a FIFO would block), in name order so that a failing run
// names the same input every time.
std::vector<std::filesystem::path> Inputs(const std::filesystem::path& where)
{
    std::vector<std::filesystem::path> found;
    std::error_code error;
    if (std::filesystem::is_regular_file(where, error))
        found.push_back(where);
    else if (std::filesystem::is_directory(where, error))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(where, error))
            if (entry.is_regular_file(error))
                found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}
} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    size_t ran = 0;
    std::vector<uint8_t> bytes;
    for (int i = 1; i < argc; ++i)
    {
        const std::vector<std::filesystem::path> inputs = Inputs(argv[i]);
        if (inputs.empty())
        {
            std::fprintf(stderr, "no input in %s\n", argv[i]);
            return 2;
        }
        for (const std::filesystem::path& input : inputs)
        {
            if (!ReadInput(input, bytes))
            {
                std::fprintf(stderr, "cannot read %s\n", input.c_str());
                return 2;
            }
            // Named before it runs: a crash leaves the name as the last line.
            std::fprintf(stderr, "%s\n", input.c_str());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++ran;
        }
    }
    std::printf("%zu inputs ran\n", ran);
    return 0;
}
