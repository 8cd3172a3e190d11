/*
 * Calendar dates with a time of day are taken from the clock, a file or text, turned back into
 * text, compared and subtracted, and a time period built on two of them is stored in a database.
 * Clock and file times go through one conversion from the C library's local time. Parse accepts
 * what ToText writes, and the period stores its dates in that form. Differences pass through
 * ToSeconds, while Compare works on the fields alone. The zone fields count only in Format and in
 * operator!=.
 */
#include "VDDateTime.h"

#include <ctime>

#include <sys/stat.h>

#include "VDDataBase.h"
#include "VDError.h"
#include "VDFileSpec.h"

namespace
{

// struct tm counts years from 1900 and months from 0, so 124 and 4 become May 2024.
VDDateTime FromLocalTime(const struct tm& t)
{
    return VDDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

// Goes through operator!=, so a date that differs from a default one only in its zone fields does
// not pass.
bool IsAllZero(const VDDateTime& d)
{
    return !(d != VDDateTime());
}

} // namespace

VDDateTime VDDateTime::Now()
{
    const time_t now = time(nullptr);
    struct tm local;
    if (now == static_cast<time_t>(-1) || !localtime_r(&now, &local))
        VDTHROW(VDUndefProc);
    return FromLocalTime(local);
}

VDDateTime VDGetFileTime(const VDFileSpec& file)
{
    struct stat st;
    if (stat(file.GetNativePath().c_str(), &st) != 0)
        VDTHROW(VDNotFound);
    struct tm local;
    if (!localtime_r(&st.st_mtime, &local))
        VDTHROW(VDUndefProc);
    return FromLocalTime(local);
}

// With "-" and ":" this gives 2024-05-06T07:08:09; a designator of 'Z' ends the text, while '+'
// with 2 and 0 adds +02:00.
VDString VDDateTime::Format(const VDString& dateSeparator, const VDString& timeSeparator) const
{
    const char* ds = dateSeparator.c_str();
    const char* ts = timeSeparator.c_str();
    VDString text = VDString::Format("%04d%s%02d%s%02d", year, ds, month, ds, day);
    text += VDString::Format("T%02d%s%02d%s%02d", hour, ts, minute, ts, second);
    if (zoneDesignator != 0)
    {
        text += zoneDesignator;
        if (zoneDesignator != 'Z')
            text += VDString::Format("%02d%s%02d", zoneHours, ts, zoneMinutes);
    }
    return text;
}

VDString VDDateTime::ToText() const
{
    return VDString::Format("%d-%d-%d %02d:%02d:%02d", year, month, day, hour, minute, second);
}

void VDDateTime::Parse(const VDString& text)
{
    // Left in place, the dash in "2024-05-06" would be read by %d as a minus sign, giving month
    // -5.
    const VDString work = text.ReplaceChar('-', ' ').ReplaceChar(':', ' ');
    const char* s = work.c_str();

    // The layouts share the six slots: a failed layout leaves what it read for
    // the later ones (so "2024-05-06T12:30" takes its time from the "T" layout
    // and its date from the three-number one).
    int v[6] = {0, 0, 0, 0, 0, 0};
    bool dayFirst = false;
    // Only the dotted layout puts the day first, and it needs all six numbers: "6.5.2024 12:30:00"
    // is 6 May.
    if (VDSscanf(s, "%d.%d.%d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) == 6)
        dayFirst = true;
    else if (!(VDSscanf(s, "%d%d%d%d%d%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) == 6 ||
               VDSscanf(s, "%d %d %dT%d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) == 6 ||
               VDSscanf(s, "%d%d%d%d%d", &v[0], &v[1], &v[2], &v[3], &v[4]) == 5 ||
               VDSscanf(s, "%d%d%d", &v[0], &v[1], &v[2]) == 3 ||
               VDSscanf(s, "%d/%d/%d", &v[0], &v[1], &v[2]) == 3))
        VDTHROW(VDFormatErr);

    // Reached only once a layout has matched, so a text that throws leaves the date as it was.
    year = dayFirst ? v[2] : v[0];
    month = v[1];
    day = dayFirst ? v[0] : v[2];
    hour = v[3];
    minute = v[4];
    second = v[5];
}

int64_t VDDateTime::ToSeconds() const
{
    const time_t now = time(nullptr);
    struct tm t;
    if (now == static_cast<time_t>(-1) || !localtime_r(&now, &t))
        return static_cast<int64_t>(now);
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // Both dates of a difference are taken as standard time, so noon to noon across a clock change
    // is still 86400 seconds.
    t.tm_isdst = 0;
    return static_cast<int64_t>(mktime(&t));
}

int64_t VDDateTime::SecondsBetween(const VDDateTime& other) const
{
    return ToSeconds() - other.ToSeconds();
}

int64_t VDSecondsToDays(int64_t seconds)
{
    // Division drops the part day towards zero: 86399 and -86399 both give 0.
    return seconds / 86400;
}

int VDDateTime::Compare(const VDDateTime& other) const
{
    // Ordered from year down to second, so the first difference decides.
    const int mine[6] = {year, month, day, hour, minute, second};
    const int theirs[6] = {other.year, other.month, other.day, other.hour, other.minute, other.second};
    for (int i = 0; i < 6; ++i)
    {
        if (mine[i] != theirs[i])
            return mine[i] < theirs[i] ? -1 : 1;
    }
    return 0;
}

bool VDDateTime::operator!=(const VDDateTime& other) const
{
    return Compare(other) != 0 || zoneHours != other.zoneHours || zoneMinutes != other.zoneMinutes ||
           zoneDesignator != other.zoneDesignator;
}

void VDTimePeriod::Clear()
{
    type = 0;
    count = 0;
    unit = 0;
    active = false;
    startDate = VDDateTime();
    endDate = VDDateTime();
}

void VDTimePeriod::WriteToDataBase(VDDataBase& database) const
{
    database.SetIntIfNotDefault("Type", type, 0);
    database.SetIntIfNotDefault("Count", count, 0);
    database.SetIntIfNotDefault("Unit", unit, 0);
    database.SetBoolIfNotDefault("Active", active, false);
    const struct
    {
        const char* key;
        const VDDateTime& date;
    } dates[] = {{"StartDate", startDate}, {"EndDate", endDate}};
    for (const auto& d : dates)
    {
        // A default date removes its key, so that a value stored earlier does not survive.
        if (IsAllZero(d.date))
            database.Remove(d.key);
        else
            database.SetString(d.key, d.date.ToText());
    }
}
