/*
 * Serves the file naming requests, which all arrive under one message code with Value choosing the
 * action, and turns masks with $[...] placeholders into example names. Templates come from a fixed
 * built-in table and from a saved database, which lives in the preferences when that module is
 * found and in Fallback otherwise. Built-in names take precedence: they can be neither overwritten
 * nor removed. Storing or removing a template, even when refused, sends the list again, so the
 * user interface shows what is really held.
 */
#include "settings/NamingModule.h"

#include <ctime>

#include "VDMessageCodes.h"
#include "settings/PrefsModule.h"

namespace
{
struct Variable
{
    const char* key;
    const char* name;
};
constexpr Variable kVariables[] = {
    {"$[Profile]", "Profile name"},
    {"$[Date]", "Date"},
    {"$[Time]", "Time"},
    {"$[User]", "User"},
};

struct BuiltIn
{
    const char* name;
    const char* mask;
};
constexpr BuiltIn kBuiltIn[] = {
    {"Profile and date", "$[Profile]_$[Date]"},
    {"Profile only", "$[Profile]"},
};

const char kSavedKey[] = "NamingTemplates";
const char kCurrentKey[] = "Naming/Current";

// Returns null for a name that is not built in; callers use this as the test for whether a
// template may be changed.
const BuiltIn* FindBuiltIn(const VDString& name)
{
    for (const BuiltIn& b : kBuiltIn)
    {
        if (name == b.name)
            return &b;
    }
    return nullptr;
}

VDString Written(const VDDataBase& db)
{
    VDString text;
    db.WriteToString(text, 0);
    return text;
}

// A template name must stay one key of the records and the preferences.
bool UsableName(const VDString& name)
{
    if (name.IsEmpty() || name.Length() > 60)
        return false;
    for (int i = 0; i < name.Length(); ++i)
    {
        const char c = name.c_str()[i];
        // Masks are looked up as name + "/Mask", so a slash would split the name: "A/B" would put
        // the mask below key "A" instead of under one template.
        if (c == '/' || c == '\t' || c == '\n' || c == '\r')
            return false;
    }
    return true;
}
} // namespace

bool NamingModule::HandleMessage(const VDCommMessage& message)
{
    if (message.Code != MsgFileSpec)
        return false;
    const int64_t target = message.TargetId;
    switch (message.Value)
    {
    case -1:
        SendVariables(target);
        break;
    case -2:
        SendTemplates(target);
        SendCurrent(target);
        break;
    case 1:
    {
        VDDataBase record;
        record.ReadFromString(message.Text);
        if (record.GetCount() == 0)
        {
            Router.GetTrace().Message("template request without a name", message);
            break;
        }
        const VDString name = record.GetKey(0);
        // One request value serves two purposes: a record with a mask is stored, a bare name asks
        // for that template.
        if (record.HasKey(name + "/Mask"))
            Store(target, record);
        else
            SendRecord(target, name);
        break;
    }
    case 2:
        Remove(target, message.Text);
        break;
    case 3:
    {
        char date[16] = "";
        char time[16] = "";
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&now, &local))
        {
            // Hyphens keep the time intact, as ExampleName turns a colon into an underscore. If
            // the local time cannot be had, both texts stay empty and their placeholders vanish
            // from the name.
            std::strftime(date, sizeof(date), "%Y-%m-%d", &local);
            std::strftime(time, sizeof(time), "%H-%M", &local);
        }
        Answer(target, 3, ExampleName(message.Text, date, time));
        break;
    }
    case 0:
        SetCurrent(message.Text);
        break;
    default:
        Router.GetTrace().Message("unknown naming request", message);
        break;
    }
    return true;
}

VDString NamingModule::ExampleName(const VDString& mask, const VDString& date, const VDString& time)
{
    // Placeholders are filled before the characters are cleaned, so inserted values are cleaned
    // too. With time "14-05", the mask "$[Profile]_$[Time]" gives "Profile_14-05.icc"; an unknown
    // placeholder stays as typed. An empty result gets no extension.
    VDString name = mask.ReplaceAll("$[Profile]", "Profile")
                        .ReplaceAll("$[Date]", date)
                        .ReplaceAll("$[Time]", time)
                        .ReplaceAll("$[User]", "User");
    // Characters that no file name may hold.
    for (const char* bad : {"/", "\\", ":", "*", "?", "\"", "<", ">", "|"})
        name = name.ReplaceAll(bad, "_");
    return name.IsEmpty() ? VDString() : name + ".icc";
}

void NamingModule::Answer(int64_t target, int64_t value, const VDString& text)
{
    Router.SendToUI(VDCommMessage(MsgFileSpec, target, value, text, 0));
}

// Returns the database itself, not a copy, so callers edit it in place and must call Changed
// afterwards. An entry without a sub-database is given an empty one here, even if the caller only
// reads.
VDDataBase& NamingModule::Saved()
{
    if (PrefsModule* prefs = Router.FindModule<PrefsModule>())
    {
        int index = -1;
        VDDataBase* level = prefs->GetDataBase().FindOrCreate(kSavedKey, index, true);
        if (level && index >= 0)
        {
            if (!level->GetSubDataBase(index))
            {
                VDDataBase* fresh = new VDDataBase;
                level->SetSubDataBase(index, fresh);
                fresh->Release(); // the entry holds its own reference
            }
            return *level->GetSubDataBase(index);
        }
    }
    return Fallback;
}

void NamingModule::Changed()
{
    if (PrefsModule* prefs = Router.FindModule<PrefsModule>())
        prefs->MarkChanged();
}

// With the preferences present, Fallback is not consulted: a missing entry leads straight to the
// first built-in mask.
VDString NamingModule::GetCurrent()
{
    if (PrefsModule* prefs = Router.FindModule<PrefsModule>())
    {
        bool found = false;
        const VDString current = prefs->Get(kCurrentKey, found);
        if (found)
            return current;
    }
    else if (Fallback.HasKey(kCurrentKey))
        return Fallback.FindString(kCurrentKey);
    return kBuiltIn[0].mask;
}

// The mask is kept, not a template's name, so changing or removing a template later leaves the
// current mask as it was.
void NamingModule::SetCurrent(const VDString& mask)
{
    if (PrefsModule* prefs = Router.FindModule<PrefsModule>())
    {
        prefs->Set(kCurrentKey, mask);
        prefs->MarkChanged();
    }
    else
        Fallback.SetString(kCurrentKey, mask);
}

void NamingModule::SendVariables(int64_t target)
{
    VDDataBase list;
    for (const Variable& v : kVariables)
        list.SetString(VDString(v.key) + "/Name", v.name);
    Answer(target, -1, Written(list));
}

void NamingModule::SendTemplates(int64_t target)
{
    VDDataBase list;
    for (const BuiltIn& b : kBuiltIn)
        list.Append(b.name, VDString());
    VDDataBase& saved = Saved();
    for (int i = 0; i < saved.GetCount(); ++i)
    {
        // A saved entry with a built-in name is left out, since SendRecord would answer that name
        // with the built-in mask.
        if (!FindBuiltIn(saved.GetKey(i)))
            list.Append(saved.GetKey(i), VDString());
    }
    Answer(target, -2, Written(list));
}

void NamingModule::SendRecord(int64_t target, const VDString& name)
{
    VDString mask;
    bool readOnly = false;
    if (const BuiltIn* b = FindBuiltIn(name))
    {
        mask = b->mask;
        readOnly = true;
    }
    else
    {
        VDDataBase& saved = Saved();
        // An unknown name gets only a trace note and no answer.
        if (saved.IndexOf(name) < 0)
        {
            Router.GetTrace().Note(VDString::Format("naming: no template \"%s\"", name.c_str()));
            return;
        }
        mask = saved.FindString(name + "/Mask");
    }
    // The answer has the shape Store reads: the name as the first key, with Mask and ReadOnly
    // below it.
    VDDataBase record;
    const int index = record.Append(name, VDString());
    VDDataBase* fields = new VDDataBase;
    fields->SetString("Mask", mask);
    fields->SetBool("ReadOnly", readOnly);
    record.SetSubDataBase(index, fields);
    fields->Release(); // the entry holds its own reference
    Answer(target, 1, Written(record));
}

void NamingModule::SendCurrent(int64_t target)
{
    Answer(target, 0, GetCurrent());
}

void NamingModule::Store(int64_t target, const VDDataBase& record)
{
    const VDString name = record.GetKey(0);
    if (!UsableName(name) || FindBuiltIn(name))
    {
        // A built-in template keeps its text; the user interface gets it back as it is.
        Router.GetTrace().Note(VDString::Format("naming: template \"%s\" not stored", name.c_str()));
        SendTemplates(target);
        if (FindBuiltIn(name))
            SendRecord(target, name);
        return;
    }
    VDDataBase& saved = Saved();
    // What the user saves is the user's own: removable whatever the record it came from.
    saved.SetString(name + "/Mask", record.FindString(name + "/Mask"));
    saved.SetBool(name + "/ReadOnly", false);
    Changed();
    SendTemplates(target);
    SendRecord(target, name);
}

void NamingModule::Remove(int64_t target, const VDString& name)
{
    VDDataBase& saved = Saved();
    // The built-in test comes first, so a saved entry sharing a built-in name is not removed
    // either.
    if (FindBuiltIn(name) || saved.IndexOf(name) < 0)
        Router.GetTrace().Note(VDString::Format("naming: template \"%s\" not removed", name.c_str()));
    else
    {
        saved.Remove(name);
        Changed();
    }
    SendTemplates(target);
    // The removed template can no longer be shown, so the first built-in one, which cannot be
    // removed, is sent in its place.
    SendRecord(target, kBuiltIn[0].name);
}
