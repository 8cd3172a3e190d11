/*
 * Exchanges preferences with the library by message. A read clears ReplyValue, sends the key and
 * returns what HandleMessage stored before SendToApp came back, so a reply arriving later is not
 * seen by that read. The bool and int forms convert text and go through GetString and SetString.
 */
#include "shell/VDwxPrefs.h"

#include "VDMessageCodes.h"

namespace
{
const char* const kSeparator = " = ";
const int kSeparatorLength = 3;
const int64_t kPrefsId = -1;
} // namespace

VDwxData::VDwxData(int64_t id, int32_t code) : VDCommObject(id, true), Code(code)
{
}

VDwxData::~VDwxData()
{
    VDCommUnregister(this);
}

void VDwxData::HandleMessage(const VDCommMessage& message)
{
    if (message.Code != Code)
        return;
    const int position = message.Text.Find(VDString(kSeparator));
    // "Images = /home/u" leaves "/home/u". A separator at position 0 has no key before it and
    // counts as no value.
    if (position > 0)
        ReplyValue = message.Text.Mid(position + kSeparatorLength);
    else
        ReplyValue = VDString();
}

VDwxPrefs::VDwxPrefs() : VDwxData(kPrefsId, MsgPrefsGetSet)
{
}

VDwxPrefs::~VDwxPrefs()
{
    VDCommUnregister(this);
}

VDString VDwxPrefs::GetString(const VDString& key, const VDString& defaultValue)
{
    ReplyValue = VDString();
    SendToApp(VDCommMessage(MsgPrefsGetSet, GetId(), 0, key, 0));
    return ReplyValue.IsEmpty() ? defaultValue : ReplyValue;
}

bool VDwxPrefs::GetBool(const VDString& key, bool defaultValue)
{
    const VDString value = GetString(key);
    return value.IsEmpty() ? defaultValue : value.ToBool();
}

int VDwxPrefs::GetInt(const VDString& key, int defaultValue)
{
    const VDString value = GetString(key);
    // Just an empty text yields the default; a stored "0" is returned as 0.
    return value.IsEmpty() ? defaultValue : value.ToInt();
}

void VDwxPrefs::SetString(const VDString& key, const VDString& value)
{
    // The 1 marks a write, where GetString sends 0 and the key alone.
    SendToApp(VDCommMessage(MsgPrefsGetSet, GetId(), 1, key + kSeparator + value, 0));
}

void VDwxPrefs::SetBool(const VDString& key, bool flag)
{
    SetString(key, flag ? "true" : "false");
}

void VDwxPrefs::SetInt(const VDString& key, int number)
{
    SetString(key, VDString::Format("%d", number));
}

void VDwxPrefs::Save()
{
    SendToApp(VDCommMessage(MsgPrefsSave, GetId(), 0, VDString(), 0));
}
