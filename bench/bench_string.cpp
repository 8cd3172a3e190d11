// VDString against std::string doing the same work: copying (shared buffer
// against deep copy), appending, formatting and searching.
#include "VDString.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace
{
// Twelve characters, few enough for the common std::string implementations to hold inside the
// object, so the short std copies need no heap allocation.
const char kShort[] = "Profile name";
const char kLong[] =
    "A longer text that no short-string buffer can hold: /home/user/colour/profiles/monitor.icc";

void VDCopyShort(benchmark::State& state)
{
    // Built once outside the loop, so a pass times only making a copy and destroying it again.
    const VDString source(kShort);
    for (auto _ : state)
    {
        VDString copy(source);
        // Handing the pointer to DoNotOptimize keeps the compiler from dropping a copy that
        // nothing else reads.
        benchmark::DoNotOptimize(copy.c_str());
    }
}
BENCHMARK(VDCopyShort);

void StdCopyShort(benchmark::State& state)
{
    const std::string source(kShort);
    for (auto _ : state)
    {
        std::string copy(source);
        benchmark::DoNotOptimize(copy.c_str());
    }
}
BENCHMARK(StdCopyShort);

void VDCopyLong(benchmark::State& state)
{
    const VDString source(kLong);
    for (auto _ : state)
    {
        VDString copy(source);
        benchmark::DoNotOptimize(copy.c_str());
    }
}
BENCHMARK(VDCopyLong);

void StdCopyLong(benchmark::State& state)
{
    const std::string source(kLong);
    for (auto _ : state)
    {
        std::string copy(source);
        benchmark::DoNotOptimize(copy.c_str());
    }
}
BENCHMARK(StdCopyLong);

// A fresh string receives n single bytes.
void VDAppendChars(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        // Starting from an empty string in each pass makes the growth of the buffer part of the
        // measured time.
        VDString s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>('a' + i % 26);
        benchmark::DoNotOptimize(s.c_str());
    }
    // Items are single characters here, which makes the rates for 16 and 1000 comparable with each
    // other.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(VDAppendChars)->Arg(16)->Arg(1000);

void StdAppendChars(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>('a' + i % 26);
        benchmark::DoNotOptimize(s.c_str());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(StdAppendChars)->Arg(16)->Arg(1000);

// A fresh string receives n words.
void VDAppendWords(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        VDString s;
        for (int i = 0; i < n; ++i)
            s += "word, ";
        benchmark::DoNotOptimize(s.c_str());
    }
    // An item is one word of 6 bytes, so a pass with 100 words builds 600 bytes; the rate does not
    // compare directly with the per-character one.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(VDAppendWords)->Arg(100);

void StdAppendWords(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += "word, ";
        benchmark::DoNotOptimize(s.c_str());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(StdAppendWords)->Arg(100);

void VDFormat(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Gives "patch 42 0.125", 14 characters.
        VDString s = VDString::Format("%s %d %.3f", "patch", 42, 0.125);
        benchmark::DoNotOptimize(s.c_str());
    }
}
BENCHMARK(VDFormat);

// The same output through snprintf into a std::string, in the process locale
// (no switch to the "C" conventions, which VDString::Format always makes).
void StdFormat(benchmark::State& state)
{
    for (auto _ : state)
    {
        char text[4096];
        // snprintf returns the length without the terminator, 14 here. The next line uses it
        // unchecked, which holds only while the output fits the buffer and formatting succeeds;
        // keep that in mind when changing the arguments.
        const int n = std::snprintf(text, sizeof text, "%s %d %.3f", "patch", 42, 0.125);
        std::string s(text, static_cast<size_t>(n));
        benchmark::DoNotOptimize(s.c_str());
    }
}
BENCHMARK(StdFormat);

// The 200 filler lines take 3290 bytes and contain no N in either case, so each search runs
// through all of them and first matches at offset 3290, in the last line.
std::string Haystack()
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "Key" + std::to_string(i) + " = \"value\"\n";
    text += "NeedleKey = \"found\"\n";
    return text;
}

void VDFind(benchmark::State& state)
{
    // The temporary string lives until the end of this declaration, so its pointer stays valid
    // while the constructor reads it.
    const VDString text(Haystack().c_str());
    const VDString needle("NeedleKey");
    for (auto _ : state)
        benchmark::DoNotOptimize(text.Find(needle));
}
BENCHMARK(VDFind);

void StdFind(benchmark::State& state)
{
    const std::string text = Haystack();
    const std::string needle("NeedleKey");
    for (auto _ : state)
        benchmark::DoNotOptimize(text.find(needle));
}
BENCHMARK(StdFind);

void VDFindNoCase(benchmark::State& state)
{
    const VDString text(Haystack().c_str());
    // Differs from the key in the text only by case, so an exact search would find nothing.
    const VDString needle("needlekey");
    for (auto _ : state)
        benchmark::DoNotOptimize(text.Find(needle, 0, true));
}
BENCHMARK(VDFindNoCase);

void VDFindChar(benchmark::State& state)
{
    const VDString text(Haystack().c_str());
    // The first N is the one that begins NeedleKey, so this scans as far as the whole-word
    // searches do.
    for (auto _ : state)
        benchmark::DoNotOptimize(text.Find('N'));
}
BENCHMARK(VDFindChar);

void StdFindChar(benchmark::State& state)
{
    const std::string text = Haystack();
    for (auto _ : state)
        benchmark::DoNotOptimize(text.find('N'));
}
BENCHMARK(StdFindChar);
} // namespace

// Supplies main, which runs the benchmarks that the BENCHMARK lines registered during static
// initialisation.
BENCHMARK_MAIN();
