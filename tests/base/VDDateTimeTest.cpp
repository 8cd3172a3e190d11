/*
 * Tests VDDateTime, the helpers for days and file times, and VDTimePeriod, which writes its fields
 * to a VDDataBase. Sample supplies a fixed moment with a different number in each field, so that
 * swapped fields show up, and ExpectFields compares them one by one. Layouts that Parse accepts
 * run as parameterised cases, refused texts in a loop. The period tests look at which keys exist
 * after writing, because a field at its default has none. Where the current time is involved, the
 * tests check ranges and limits instead of exact values.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "VDDataBase.h"
#include "VDDateTime.h"
#include "VDError.h"
#include "VDFileSpec.h"

namespace
{

VDDateTime Sample()
{
    return VDDateTime(2024, 5, 6, 7, 8, 9);
}

void ExpectFields(const VDDateTime& d, int y, int mo, int da, int h, int mi, int s, const char* what)
{
    EXPECT_EQ(d.year, y) << what;
    EXPECT_EQ(d.month, mo) << what;
    EXPECT_EQ(d.day, da) << what;
    EXPECT_EQ(d.hour, h) << what;
    EXPECT_EQ(d.minute, mi) << what;
    EXPECT_EQ(d.second, s) << what;
}

TEST(VDDateTime, FormatWritesIsoTextWithOptionalZone)
{
    VDDateTime d = Sample();
    // The first argument goes between the parts of the date, the second between those of the time
    // and of the zone offset.
    EXPECT_STREQ(d.Format("-", ":").c_str(), "2024-05-06T07:08:09");
    EXPECT_STREQ(d.Format("", "").c_str(), "20240506T070809");
    d.zoneDesignator = 'Z';
    d.zoneHours = 5; // not written for universal time
    EXPECT_STREQ(d.Format("-", ":").c_str(), "2024-05-06T07:08:09Z");
    d.zoneDesignator = '+';
    d.zoneHours = 2;
    d.zoneMinutes = 0;
    EXPECT_STREQ(d.Format("-", ":").c_str(), "2024-05-06T07:08:09+02:00");
}

TEST(VDDateTime, ToTextReadsBack)
{
    const VDDateTime d = Sample();
    // Month and day are written without a leading zero, the time with them; Parse has to accept
    // that mixture.
    EXPECT_STREQ(d.ToText().c_str(), "2024-5-6 07:08:09");
    VDDateTime back;
    back.Parse(d.ToText());
    // Uses != so that the zone is compared as well as the date and time.
    EXPECT_FALSE(back != d);
}

struct ParseCase
{
    const char* text;
    int y, mo, d, h, mi, s;
};

class VDDateTimeParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(VDDateTimeParse, ReadsEachLayout)
{
    const ParseCase& c = GetParam();
    // Starts with 1 in every field, so a field expected to be 0 must really be written:
    // "2024-05-06" has to reset the hour from 1 to 0.
    VDDateTime d(1, 1, 1, 1, 1, 1);
    d.Parse(c.text);
    ExpectFields(d, c.y, c.mo, c.d, c.h, c.mi, c.s, c.text);
}

// With dots the day comes first, with "-" or "/" the year. The year-first layouts may omit the
// time, whereas a dotted date without one is refused in the next test.
INSTANTIATE_TEST_SUITE_P(VDDateTimeLayouts, VDDateTimeParse,
                         ::testing::Values(ParseCase{"06.05.2024 07:08:09", 2024, 5, 6, 7, 8, 9},
                                           ParseCase{"2024-05-06 07:08:09", 2024, 5, 6, 7, 8, 9},
                                           ParseCase{"2024-05-06T07:08:09", 2024, 5, 6, 7, 8, 9},
                                           ParseCase{"2024-05-06T07:08:09Z", 2024, 5, 6, 7, 8, 9},
                                           ParseCase{"2024-05-06 07:08", 2024, 5, 6, 7, 8, 0},
                                           ParseCase{"2024-05-06", 2024, 5, 6, 0, 0, 0},
                                           ParseCase{"2024/05/06", 2024, 5, 6, 0, 0, 0},
                                           // Hour and minute come from the failed "T" layout.
                                           ParseCase{"2024-05-06T12:30", 2024, 5, 6, 12, 30, 0},
                                           ParseCase{"2013-1-1 00:00:00", 2013, 1, 1, 0, 0, 0},
                                           // No range check.
                                           ParseCase{"2024-13-40 25:61:61", 2024, 13, 40, 25, 61, 61}));

TEST(VDDateTime, ParseRejectsOtherTextsAndKeepsTheValue)
{
    for (const char* text : {"06.05.2024", "abc", "", "2024", "2024-05", "T12:30"})
    {
        VDDateTime d = Sample();
        d.zoneDesignator = 'Z';
        try
        {
            d.Parse(text);
            // Reached only if Parse returned, which is the failure here.
            ADD_FAILURE() << "no error for '" << text << "'";
        }
        catch (const VDError& e)
        {
            EXPECT_EQ(e.code, VDFormatErr) << text;
        }
        // A refused text must leave nothing behind: the 12 of "T12:30", for instance, must not
        // replace the hour 7.
        ExpectFields(d, 2024, 5, 6, 7, 8, 9, text);
        EXPECT_EQ(d.zoneDesignator, 'Z');
    }
}

TEST(VDDateTime, ParseKeepsTheZone)
{
    VDDateTime d;
    d.zoneDesignator = '+';
    d.zoneHours = 3;
    // The missing time is set to 0, but a zone set earlier stays because Parse does not touch it.
    d.Parse("2024-05-06");
    EXPECT_EQ(d.zoneDesignator, '+');
    EXPECT_EQ(d.zoneHours, 3);
}

TEST(VDDateTime, CompareIgnoresTheZoneButInequalityDoesNot)
{
    VDDateTime a = Sample();
    VDDateTime b = Sample();
    b.zoneDesignator = 'Z';
    EXPECT_EQ(a.Compare(b), 0);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a != Sample());

    const struct
    {
        VDDateTime later;
    } laterCases[] = {{VDDateTime(2025, 1, 1, 0, 0, 0)}, {VDDateTime(2024, 6, 1, 0, 0, 0)},
                      {VDDateTime(2024, 5, 7, 0, 0, 0)}, {VDDateTime(2024, 5, 6, 8, 0, 0)},
                      {VDDateTime(2024, 5, 6, 7, 9, 0)}, {VDDateTime(2024, 5, 6, 7, 8, 10)}};
    // Each case is larger in one field and mostly smaller in those below it. 1 January 2025 must
    // come after 6 May 2024 although its month, day and time are smaller, so the fields have to be
    // compared from the year down.
    for (const auto& c : laterCases)
    {
        EXPECT_EQ(a.Compare(c.later), -1) << c.later.ToText().c_str();
        EXPECT_EQ(c.later.Compare(a), 1) << c.later.ToText().c_str();
    }
}

TEST(VDDateTime, SecondsAndDays)
{
    // The division rounds towards zero: one second short of a day back is 0 days, not -1, and
    // -172801 gives -2, not -3.
    EXPECT_EQ(VDSecondsToDays(-86399), 0);
    EXPECT_EQ(VDSecondsToDays(172800), 2);
    EXPECT_EQ(VDSecondsToDays(-172801), -2);

    const VDDateTime a(2024, 3, 1, 0, 0, 0);
    // The result is this moment minus the argument, so it is positive when the argument is
    // earlier.
    EXPECT_EQ(VDDateTime(2024, 3, 2, 0, 0, 0).SecondsBetween(a), 86400);
    EXPECT_EQ(a.SecondsBetween(VDDateTime(2024, 3, 2, 0, 0, 0)), -86400);
    // Out-of-range fields are normalised: 30 February 2024 is 1 March.
    EXPECT_EQ(VDDateTime(2024, 2, 30, 0, 0, 0).ToSeconds(), a.ToSeconds());
    // The update check's first date, far enough back to give many days.
    EXPECT_GT(VDSecondsToDays(VDDateTime::Now().SecondsBetween(VDDateTime(2013, 1, 1, 0, 0, 0))), 4000);
}

TEST(VDDateTime, NowIsAPlausibleLocalTime)
{
    const VDDateTime now = VDDateTime::Now();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_LE(now.hour, 23);
    // 60 is allowed for a leap second.
    EXPECT_LE(now.second, 60);
    EXPECT_EQ(now.zoneDesignator, 0);
}

TEST(VDDateTime, FileTime)
{
    // mkstemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char path[] = "/tmp/vddatetime-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    const VDDateTime before = VDDateTime::Now();
    const VDDateTime modified = VDGetFileTime(VDFileSpec(path));
    const int64_t apart = before.SecondsBetween(modified);
    // The file was created before the clock was read, so the difference can have either sign; five
    // seconds leave room for a slow machine.
    EXPECT_LE(apart < 0 ? -apart : apart, 5);
    // Removing the file here also makes the same path serve as the missing file below.
    unlink(path);

    try
    {
        VDGetFileTime(VDFileSpec(path));
        ADD_FAILURE() << "no error for a missing file";
    }
    catch (const VDError& e)
    {
        EXPECT_EQ(e.code, VDNotFound);
    }
}

TEST(VDTimePeriod, WritesAnAbsolutePeriod)
{
    VDTimePeriod p;
    p.SetType(1);
    p.SetActive(true);
    p.SetStartDate(VDDateTime(2024, 3, 1, 0, 0, 0));
    p.SetEndDate(VDDateTime(2024, 3, 31, 0, 0, 0));
    VDDataBase db;
    p.WriteToDataBase(db);
    // Type, Active and the two dates. Count and Unit are still 0, their default, and get no key.
    EXPECT_EQ(db.GetCount(), 4);
    EXPECT_STREQ(db.FindString("Type").c_str(), "1");
    EXPECT_STREQ(db.FindString("Active").c_str(), "true");
    EXPECT_STREQ(db.FindString("StartDate").c_str(), "2024-3-1 00:00:00");
    EXPECT_STREQ(db.FindString("EndDate").c_str(), "2024-3-31 00:00:00");
    EXPECT_FALSE(db.HasKey("Count"));
    EXPECT_FALSE(db.HasKey("Unit"));
}

TEST(VDTimePeriod, FieldsAtTheirDefaultsRemoveTheirKeys)
{
    VDDataBase db;
    // Old entries under all six keys show that writing a default removes what was there and does
    // not merely skip it; Other is not a period key and stays.
    for (const char* key : {"Type", "Count", "Unit", "Active", "StartDate", "EndDate"})
        db.SetString(key, "old");
    db.SetString("Other", "kept");

    VDTimePeriod p;
    p.SetType(1);
    // Puts the type set above back to its default, so its key is removed as well.
    p.Clear();
    p.WriteToDataBase(db);
    EXPECT_EQ(db.GetCount(), 1);
    EXPECT_TRUE(db.HasKey("Other"));

    // A relative period writes only what differs from 0.
    p.SetCount(7);
    p.SetUnit(2);
    p.WriteToDataBase(db);
    EXPECT_STREQ(db.FindString("Count").c_str(), "7");
    EXPECT_STREQ(db.FindString("Unit").c_str(), "2");
    // Count and Unit were set after Clear, so the type is still at its default here.
    EXPECT_FALSE(db.HasKey("Type"));
    EXPECT_FALSE(db.HasKey("Active"));
}

TEST(VDTimePeriod, DatesAreCopiedWholeAndAZoneAloneCountsAsSet)
{
    VDDateTime zoned;
    zoned.zoneDesignator = 'Z';
    VDTimePeriod p;
    p.SetStartDate(zoned);
    EXPECT_EQ(p.GetStartDate().zoneDesignator, 'Z');
    // The end date was not set and still equals an empty one.
    EXPECT_FALSE(p.GetEndDate() != VDDateTime());

    VDDataBase db;
    p.WriteToDataBase(db);
    // The zone alone makes the date differ from an empty one, so it is written. The text form has
    // no zone, which leaves nothing but zeros.
    EXPECT_STREQ(db.FindString("StartDate").c_str(), "0-0-0 00:00:00");
    EXPECT_FALSE(db.HasKey("EndDate"));
}

} // namespace
