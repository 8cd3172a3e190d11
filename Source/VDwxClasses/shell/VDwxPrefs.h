// Preferences live in the application library; the user interface reads and
// writes them by message. VDwxData catches the library's reply to a request of
// its code during the call that sends the request; VDwxPrefs is the VDwxData
// for preferences, with typed reads and writes.
#pragma once

#include <cstdint>

#include "VDCommObject.h"
#include "VDString.h"

class VDwxData : public VDCommObject
{
public:
    VDwxData(int64_t id, int32_t code);
    ~VDwxData() override;

    // A reply of the object's code whose text is "key = value" leaves the
    // value; any other text of that code leaves an empty value. The key is
    // not compared: the last reply during a call wins.
    void HandleMessage(const VDCommMessage& message) override;

protected:
    VDString ReplyValue;
    int32_t Code;
};

// Every instance shares the id -1, so each alive instance catches a reply; a
// read clears its own value first, so only replies during its call count.
class VDwxPrefs : public VDwxData
{
public:
    VDwxPrefs();
    ~VDwxPrefs() override;

    // The library's value, or defaultValue when it gives none or an empty one.
    VDString GetString(const VDString& key, const VDString& defaultValue = VDString());
    bool GetBool(const VDString& key, bool defaultValue);
    int GetInt(const VDString& key, int defaultValue);
    void SetString(const VDString& key, const VDString& value);
    void SetBool(const VDString& key, bool flag);
    void SetInt(const VDString& key, int number);
    // Asks the library to make its preferences persistent.
    void Save();
};
