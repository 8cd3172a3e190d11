// Calendar date and time of day in local time, and the time-filter record that
// the user interface fills and hands on as database text.
#pragma once

#include <cstdint>

#include "VDString.h"

class VDDataBase;
class VDFileSpec;

class VDDateTime
{
public:
    // The fields as given, without a check; the zone fields are 0.
    VDDateTime(int year = 0, int month = 0, int day = 0, int hour = 0, int minute = 0, int second = 0)
        : year(year), month(month), day(day), hour(hour), minute(minute), second(second)
    {
    }

    // The current local date and time; VDUndefProc when the clock or its
    // conversion to local time fails.
    static VDDateTime Now();

    // "%04d<date sep>%02d<date sep>%02d" "T%02d<time sep>%02d<time sep>%02d", then
    // the zone designator and, unless it is "Z", the zone offset.
    VDString Format(const VDString& dateSeparator, const VDString& timeSeparator) const;
    // "%d-%d-%d %02d:%02d:%02d", the form kept in settings ('2024-5-6 07:08:09').
    VDString ToText() const;
    // Reads date and time from a text in one of the accepted layouts (day first
    // with dots and a time, or year first with "-", "/", blanks or "T"); the zone
    // fields stay. VDFormatErr, with the object unchanged, for any other text.
    void Parse(const VDString& text);

    // Seconds since the epoch, the fields read as local time without daylight saving.
    int64_t ToSeconds() const;
    // ToSeconds() minus other.ToSeconds().
    int64_t SecondsBetween(const VDDateTime& other) const;
    // -1, 0 or 1 over year, month, day, hour, minute, second; the zone is ignored.
    int Compare(const VDDateTime& other) const;
    // Any of the nine fields differs, the zone included.
    bool operator!=(const VDDateTime& other) const;

    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
    int zoneHours = 0;
    int zoneMinutes = 0;
    char zoneDesignator = 0; // 0 none, 'Z' universal time, otherwise the sign before the offset
};

// The file's last modification time in local time. VDNotFound when the file
// cannot be examined, VDUndefProc when the conversion to local time fails.
VDDateTime VDGetFileTime(const VDFileSpec& file);

// seconds / 86400, truncated toward zero.
int64_t VDSecondsToDays(int64_t seconds);

// A time filter: either the last count units (type 0) or from a start date to an
// end date (type 1), switched on or off. The program only stores and writes it.
class VDTimePeriod
{
public:
    VDTimePeriod() { Clear(); }

    // Every field 0: dates all zero, inactive.
    void Clear();

    int GetType() const { return type; }
    void SetType(int value) { type = value; }
    int GetCount() const { return count; }
    void SetCount(int value) { count = value; }
    int GetUnit() const { return unit; }
    void SetUnit(int value) { unit = value; }
    bool IsActive() const { return active; }
    void SetActive(bool value) { active = value; }
    VDDateTime GetStartDate() const { return startDate; }
    void SetStartDate(const VDDateTime& date) { startDate = date; }
    VDDateTime GetEndDate() const { return endDate; }
    void SetEndDate(const VDDateTime& date) { endDate = date; }

    // "Type", "Count", "Unit", "Active", "StartDate" and "EndDate" at the
    // database's top level; a field at its default removes its key.
    void WriteToDataBase(VDDataBase& database) const;

private:
    int type;
    int count;
    int unit;
    bool active;
    VDDateTime startDate;
    VDDateTime endDate;
};
