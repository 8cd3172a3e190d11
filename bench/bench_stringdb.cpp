// String files: loading a packed file of about 2 MB (unpack, line ends, parse,
// key index) and looking texts up by key; and key/value texts of 1, 4 and 16
// times that size, whose time per entry must not grow with the size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "VDEncryption.h"
#include "VDLanguage.h"
#include "VDStringDB.h"

namespace
{
const int kKeys = 8600;

std::string Key(int i)
{
    return "DialogText" + std::to_string(i * 7919 % 100003) + "_Label";
}

// A plain string file in the shipped layout, about 2 MB for each scale step.
std::string MakePlainText(int scale)
{
    std::string t = "_DBInfo =\n{\n\tLanguage = auto\n}\n";
    for (int copy = 0; copy < scale; ++copy)
    {
        const std::string suffix = copy == 0 ? std::string() : "_" + std::to_string(copy);
        for (int i = 0; i < kKeys; ++i)
        {
            const std::string n = std::to_string(i);
            t += Key(i) + suffix + " =\n{\n";
            t += "\teng = The text of entry " + n + " as the user interface shows it in English\n";
            t += "\tger = Der Text des Eintrags " + n +
                 " so wie ihn die Oberfl\xC3\xA4"
                 "che zeigt\n";
            t += "\tfra = \"Le texte de l'entr\xC3\xA9"
                 "e " +
                 n + " tel que l'interface le montre\"\n";
            t += "}\n";
        }
    }
    return t;
}

const std::string& PlainText()
{
    static const std::string text = MakePlainText(1);
    return text;
}

const VDString& PackedText()
{
    static const VDString packed = []
    {
        VDString t(PlainText().data(), static_cast<int>(PlainText().size()));
        VDPackText(t);
        return t;
    }();
    return packed;
}

// The goal: the whole load at least half as fast as unpacking alone. The
// program loads its string files once at start and lets them go at exit, so
// the database is let go outside the timed part.
void BM_LoadPackedStringFile(benchmark::State& state)
{
    const VDString& packed = PackedText();
    const VDString firstKey(Key(0).c_str());
    for (auto _ : state)
    {
        std::unique_ptr<VDStringDB> db(new VDStringDB);
        db->SetText(packed, "\r\n");
        // The first lookup builds the key index of the top level.
        benchmark::DoNotOptimize(db->Lookup(firstKey, VDString(), false));
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * packed.Length());
    state.counters["packed_MB"] = packed.Length() / 1e6;
}
BENCHMARK(BM_LoadPackedStringFile)->Unit(benchmark::kMillisecond);

void BM_UnpackOnly(benchmark::State& state)
{
    const VDString& packed = PackedText();
    for (auto _ : state)
    {
        VDString text = packed;
        benchmark::DoNotOptimize(VDUnpackText(text));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * packed.Length());
}
BENCHMARK(BM_UnpackOnly)->Unit(benchmark::kMillisecond);

void BM_ParseOnly(benchmark::State& state)
{
    const VDString plain(PlainText().data(), static_cast<int>(PlainText().size()));
    for (auto _ : state)
    {
        VDDataBase db;
        db.ReadFromString(plain);
        benchmark::DoNotOptimize(db.GetCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * plain.Length());
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

// The key/value text of 1, 4 and 16 string files in one, read into a
// database; items are the top-level entries.
void BM_LoadKeyValueText(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    const std::string plain = MakePlainText(scale);
    const VDString text(plain.data(), static_cast<int>(plain.size()));
    // One read before the timing: the first touches the allocator's fresh memory page by page,
    // and a short run of one iteration would time those faults instead of the reading.
    {
        VDDataBase db;
        db.ReadFromString(text);
    }
    for (auto _ : state)
    {
        VDDataBase db;
        db.ReadFromString(text);
        benchmark::DoNotOptimize(db.GetCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kKeys * scale);
    state.counters["MB"] = plain.size() / 1e6;
}
BENCHMARK(BM_LoadKeyValueText)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// 100 000 lookups of present keys through the language object, as the user
// interface asks for its texts; time per lookup is reported per item.
void BM_LookupPresentKeys(benchmark::State& state)
{
    VDLanguage language;
    language.SetOption(1);
    language.AddStringText(PackedText(), true);
    language.SetLanguage(static_cast<int>(state.range(0)));
    std::vector<VDString> keys;
    for (int i = 0; i < 100000; ++i)
        keys.emplace_back(Key(i * 37 % kKeys).c_str());
    for (auto _ : state)
    {
        for (const VDString& key : keys)
            benchmark::DoNotOptimize(language.GetText(key, VDString(), false));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(keys.size()));
}
BENCHMARK(BM_LookupPresentKeys)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LookupMissingKeys(benchmark::State& state)
{
    VDLanguage language;
    language.SetOption(1);
    language.AddStringText(PackedText(), true);
    std::vector<VDString> keys;
    for (int i = 0; i < 100000; ++i)
        keys.emplace_back(("Absent" + std::to_string(i)).c_str());
    for (auto _ : state)
    {
        for (const VDString& key : keys)
            benchmark::DoNotOptimize(language.GetText(key, VDString("default"), false));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(keys.size()));
}
BENCHMARK(BM_LookupMissingKeys)->Unit(benchmark::kMillisecond);

// A key that no string file has, asked with "add missing": the key is
// recorded with its default in the missing-strings database. Every lookup
// asks for a new key; making the key's text is part of the time.
void BM_LookupMissingKeyAddMissing(benchmark::State& state)
{
    VDLanguage language;
    language.SetOption(1);
    language.AddStringText(PackedText(), true);
    int64_t n = 0;
    for (auto _ : state)
    {
        const VDString key = VDString::Format("Absent%lld", static_cast<long long>(n++));
        benchmark::DoNotOptimize(language.GetText(key, VDString("default"), true));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupMissingKeyAddMissing)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
