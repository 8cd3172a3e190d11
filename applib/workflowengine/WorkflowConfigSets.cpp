/*
 * Keeps a workflow's configuration sets, factory and custom, in one list together with the id of
 * the selected set. Init replaces the whole list, so it comes before the other calls. Factory sets
 * can be selected but not renamed, changed or deleted. Rename and Keep act on the selected set, so
 * an earlier Select, Add or Delete decides what they change. The values of a set are addressed by
 * parameter index, in the order of the list given to Init.
 */
#include "workflowengine/WorkflowConfigSets.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// Keys are compared by their text, not their address, and a missing key matches only another
// missing key.
bool SameParam(const WorkflowParam& param, const WorkflowSetValue& value)
{
    const bool sameKey =
        (!param.key && !value.key) || (param.key && value.key && std::strcmp(param.key, value.key) == 0);
    return param.code == value.code && param.selector == value.selector && sameKey;
}
} // namespace

// Drops control characters and the forbidden ones, then cuts to maxCharacters, counted in
// characters and not in bytes. Trimming comes last, so leading spaces use up the limit: with a
// limit of 3, two spaces and "ab" are cut to two spaces and "a", which trims to "a".
VDString WorkflowCleanName(const VDString& name, int maxCharacters, bool trim)
{
    static const char kForbidden[] = "<>:/\\|?*\"";
    std::string clean;
    int characters = 0;
    for (const char* p = name.c_str(); *p;)
    {
        const unsigned char lead = static_cast<unsigned char>(*p);
        // One whole UTF-8 sequence at a time, so that a cut never splits a character.
        int length = 1;
        // The lead byte tells the length of the sequence: 0xE2, for example, starts one of three
        // bytes.
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // Stops at the terminating zero, so a sequence broken off at the end of the name is never
        // read past; it is left out.
        int available = 0;
        while (available < length && p[available])
            ++available;
        if (available < length)
            break;
        if (length == 1 && (lead < 32 || lead == 127 || std::strchr(kForbidden, char(lead))))
        {
            ++p;
            continue;
        }
        // Tested only after the dropped characters were skipped, so they do not count towards the
        // limit.
        if (characters == maxCharacters)
            break;
        clean.append(p, size_t(length));
        ++characters;
        p += length;
    }
    if (trim)
    {
        const size_t first = clean.find_first_not_of(' ');
        const size_t last = clean.find_last_not_of(' ');
        clean = first == std::string::npos ? std::string() : clean.substr(first, last - first + 1);
    }
    return VDString(clean.c_str());
}

// Each set starts as a copy of initial and then takes over the values its definition names, so a
// definition need only list what differs. initial must have an entry for every parameter, because
// the values are written by parameter index.
void WorkflowConfigSets::Init(const WorkflowKind& kind, const std::vector<const WorkflowParam*>& params,
                              const std::vector<WorkflowParamState>& initial)
{
    Sets.clear();
    Selected = -1;
    auto add = [&](const WorkflowSetDef& def, bool factory)
    {
        Set set{def.id, VDString(def.name), factory, initial};
        for (size_t v = 0; v < def.valueCount; ++v)
        {
            const WorkflowSetValue& value = def.values[v];
            for (size_t p = 0; p < params.size(); ++p)
            {
                if (!SameParam(*params[p], value))
                    continue;
                set.values[p].value = value.value;
                set.values[p].value2 = value.value2;
                set.values[p].text = value.text ? value.text : "";
            }
        }
        Sets.push_back(set);
    };
    // Factory sets go in first, which lets RemoveRepeats find a custom set that equals one of
    // them.
    for (size_t i = 0; i < kind.factorySetCount; ++i)
        add(kind.factorySets[i], true);
    for (size_t i = 0; i < kind.customSetCount; ++i)
        add(kind.customSets[i], false);
    // When the kind's initial set is not in the list, the first set is selected, and with no sets
    // Selected stays -1.
    if (Find(kind.initialSet))
        Selected = kind.initialSet;
    else if (!Sets.empty())
        Selected = Sets.front().id;
}

// A negative id never finds a set, which is what makes -1 in Selected mean that none is selected.
int WorkflowConfigSets::IndexOf(int64_t id) const
{
    if (id < 0)
        return -1;
    for (size_t i = 0; i < Sets.size(); ++i)
        if (Sets[i].id == id)
            return int(i);
    return -1;
}

// The pointer leads into Sets, so it must not be kept across a call that adds or removes sets.
const WorkflowConfigSets::Set* WorkflowConfigSets::Find(int64_t id) const
{
    const int index = IndexOf(id);
    return index < 0 ? nullptr : &Sets[size_t(index)];
}

const WorkflowConfigSets::Set* WorkflowConfigSets::GetSelected() const
{
    return Find(Selected);
}

std::vector<WorkflowConfigSets::Entry> WorkflowConfigSets::GetEntries() const
{
    std::vector<Entry> entries;
    // A group is listed only while it holds a set.
    for (bool factory : {true, false})
    {
        bool headed = false;
        for (const Set& set : Sets)
        {
            if (set.factory != factory)
                continue;
            // The header goes in just before the first set of its group.
            if (!headed)
                entries.push_back(factory ? Entry{"--[Factory]", kFactoryHeader}
                                          : Entry{"--[Custom]", kCustomHeader});
            headed = true;
            entries.push_back(Entry{set.name, set.id});
        }
    }
    return entries;
}

// The new id is one above the highest in the list, or 1 when there is none: 1, 2 and 5 give 6. A
// name already taken gets a number from 2 upwards, so if "Proof" and "Proof 2" exist, another
// "Proof" becomes "Proof 3". The new set is a custom one and becomes the selected one.
int64_t WorkflowConfigSets::Add(const VDString& name, const std::vector<WorkflowParamState>& values)
{
    int64_t id = 1;
    for (const Set& set : Sets)
        id = std::max(id, set.id + 1);
    auto taken = [&](const VDString& candidate)
    {
        for (const Set& set : Sets)
            if (set.name == candidate)
                return true;
        return false;
    };
    VDString unique = name;
    for (int n = 2; taken(unique); ++n)
        unique = name + VDString::Format(" %d", n);
    Sets.push_back(Set{id, unique, false, values});
    Selected = id;
    return id;
}

WorkflowConfigSets::Result WorkflowConfigSets::Select(int64_t id)
{
    if (IndexOf(id) < 0)
        return Result::Unknown;
    Selected = id;
    return Result::Done;
}

// The selection changes only when the deleted set was the selected one.
WorkflowConfigSets::Result WorkflowConfigSets::Delete(int64_t id)
{
    const int index = IndexOf(id);
    if (index < 0)
        return Result::Unknown;
    if (Sets[size_t(index)].factory)
        return Result::Refused;
    Sets.erase(Sets.begin() + index);
    if (Selected == id)
    {
        // The sets are in list order: the one above took the index before, the one below has it now.
        if (index > 0)
            Selected = Sets[size_t(index - 1)].id;
        else if (!Sets.empty())
            Selected = Sets.front().id;
        else
            Selected = -1;
    }
    return Result::Done;
}

// Removes each custom set that equals a set before it in the list, so the first of equal sets
// stays, and returns the names of those removed. inSet tells by parameter index which values are
// compared; differences in the others do not keep a set.
std::vector<VDString> WorkflowConfigSets::RemoveRepeats(const std::vector<bool>& inSet)
{
    auto same = [&inSet](const Set& a, const Set& b)
    {
        for (size_t p = 0; p < inSet.size() && p < a.values.size() && p < b.values.size(); ++p)
        {
            if (!inSet[p])
                continue;
            const WorkflowParamState& x = a.values[p];
            const WorkflowParamState& y = b.values[p];
            if (x.value != y.value || x.value2 != y.value2 || !(x.text == y.text) ||
                x.rows.size() != y.rows.size())
                return false;
            for (size_t r = 0; r < x.rows.size(); ++r)
                if (!(x.rows[r] == y.rows[r]))
                    return false;
        }
        return true;
    };
    std::vector<VDString> removed;
    for (size_t i = 0; i < Sets.size();)
    {
        bool repeats = false;
        for (size_t k = 0; k < i && !repeats && !Sets[i].factory; ++k)
            repeats = same(Sets[i], Sets[k]);
        if (!repeats)
        {
            // Only a set that stays moves the index on: after a removal the next set has come to
            // the same index.
            ++i;
            continue;
        }
        // The name is taken before Delete, which destroys the set.
        removed.push_back(Sets[i].name);
        Delete(Sets[i].id);
    }
    return removed;
}

WorkflowConfigSets::Result WorkflowConfigSets::Rename(const VDString& name)
{
    const int index = IndexOf(Selected);
    if (index < 0)
        return Result::Unknown;
    if (Sets[size_t(index)].factory)
        return Result::Refused;
    const VDString clean = WorkflowCleanName(name, kMaxNameLength, true);
    // A name with nothing left after cleaning is refused, and the set keeps its old one.
    if (clean.IsEmpty())
        return Result::Unknown;
    Sets[size_t(index)].name = clean;
    return Result::Done;
}

// Does nothing when no set is selected, when the selected one is a factory set, or when the index
// is out of range; the caller is not told.
void WorkflowConfigSets::Keep(size_t param, const WorkflowParamState& state)
{
    const int index = IndexOf(Selected);
    if (index < 0 || Sets[size_t(index)].factory || param >= Sets[size_t(index)].values.size())
        return;
    Sets[size_t(index)].values[param] = state;
}
