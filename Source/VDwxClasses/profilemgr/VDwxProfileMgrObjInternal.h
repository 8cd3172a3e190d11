// What the parts of the profile manager object share: the two colorant tables' tags and id bases,
// and the bounds on what a message may ask of the page.
#pragma once

#include <cstdint>

#include "VDColourSignatures.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"

namespace profile_mgr
{
// ICC tag signatures of the colorant table and the output colorant table, as Value2 carries them.
constexpr int64_t kColorantTag = VDColourSignature::ColorantTableTag;
constexpr int64_t kOutputColorantTag = VDColourSignature::ColorantTableOutTag;

// Any tag other than the output colorant table's means the colorant table.
constexpr bool IsOutputTable(int64_t tag)
{
    return tag == kOutputColorantTag;
}
constexpr int TableBase(bool output)
{
    return output ? ProfileMgrIds::OutputColorantBase : ProfileMgrIds::ColorantBase;
}
constexpr int64_t TableTag(bool output)
{
    return output ? kOutputColorantTag : kColorantTag;
}

// Pop-up ids run from the first pop-up id to the last, so a menu offers at most this many sources
// besides its first entry; more would reach ids that mean other commands.
constexpr int kMaxSources = ProfileMgrIds::PopupLast - ProfileMgrIds::PopupFirst;

// A number from a message, held within the range of int before it is converted.
constexpr int ClampToInt(int64_t value)
{
    return value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : int(value);
}
} // namespace profile_mgr
