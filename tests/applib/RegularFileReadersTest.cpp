// Every reader of a file that a user chose or a folder holds opens regular files only, and
// never waits in the open: a pipe without a writer once held the program for good.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

#include <lcms2.h>

#include "../support/TempFolder.h"
#include "../support/Watchdog.h"
#include "IccTestProfiles.h"
#include "icc/IccHeader.h"
#include "icc/IccProfileCheck.h"
#include "icc/IccProfileData.h"
#include "icc/IccTagTable.h"
#include "icc/LcmsHelpers.h"
#include "workflows/PrinterMeasurements.h"

namespace
{
// The header promises eight fields and one set, and the data row holds eight values to match. Two
// readers below must accept this text, so a new column needs its name, its value and the count
// changed together.
const char kChart[] = "CGATS.17\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
                      "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                      "NUMBER_OF_SETS 1\nBEGIN_DATA\n1 0 0 0 0 95.5 0.25 -2.5\nEND_DATA\n";

TEST(RegularFileReaders, APipeIsRefusedAtOnceAndARealFileIsRead)
{
    TempFolder folder;
    const std::string profile = folder.File("srgb.icc"), chart = folder.File("chart.txt"),
                      pipe = folder.File("pipe.icc");
    ASSERT_TRUE(icctest::WriteSRGB(profile));
    ASSERT_TRUE(folder.Put("chart.txt", kChart));
    // Nobody holds the writing end, so a plain blocking open for reading would wait on this path
    // until a writer came.
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    struct Reader
    {
        const char* name;
        std::string good; // a file the reader takes
        // Brings each reader's own way of telling failure down to one bool: a return value, a null
        // handle or an error text that is not empty.
        std::function<bool(const std::string&)> read;
    } readers[] = {
        {"profile header", profile,
         [](const std::string& path)
         {
             IccHeader header;
             return ReadIccHeader(path, header);
         }},
        {"profile viewer's tags", profile,
         [](const std::string& path)
         {
             IccRawProfile raw;
             return ReadIccRawProfile(path, raw, nullptr);
         }},
        {"profile data", profile,
         [](const std::string& path)
         {
             IccProfileData data;
             return ReadIccProfileData(path, true, data, nullptr);
         }},
        {"profile through LittleCMS", profile,
         [](const std::string& path)
         {
             cmsHPROFILE opened = OpenCheckedProfile(nullptr, path.c_str());
             if (opened)
                 cmsCloseProfile(opened);
             return opened != nullptr;
         }},
        {"CGATS through LittleCMS", chart,
         [](const std::string& path)
         {
             // The table is a temporary that ends with the return statement, so it is gone before
             // the context it was loaded with.
             QuietContext context;
             return IT8File(context.Get(), path.c_str()).Get() != nullptr;
         }},
        {"printer measurements", chart,
         [](const std::string& path) { return ReadPrinterChart(path.c_str()).error.empty(); }},
    };
    for (const Reader& reader : readers)
    {
        SCOPED_TRACE(reader.name);
        // Without this check a reader that refused everything would pass the refusals below.
        EXPECT_TRUE(reader.read(reader.good));
        // Starts as true, so a read that never came back fails the check below as well.
        bool read = true;
        EXPECT_TRUE(FinishesWithin(
            kReadTimeLimit, [&] { read = reader.read(pipe); }, [&] { OpenPipeWriter(pipe); }));
        EXPECT_FALSE(read);
        // A folder is a case of its own: on Linux a read-only open of one succeeds, and only
        // reading from it fails.
        EXPECT_FALSE(reader.read(folder.path)) << "a folder";
    }
}
} // namespace
