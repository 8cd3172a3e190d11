// Rows that several workflows share: the channel description of the printing workflows and the
// configuration sets that every workflow starts with.
#pragma once

#include "modules/WorkflowKind.h"

// The channels of a CMYK printer (4145 value 20 rows, 4159, 4160).
extern const WorkflowParam kChannelParams[5];

// The configuration sets every workflow starts with: "Default" (1) and "Photo" (2) in the factory
// group, "My Setting" (100) in the custom group.
extern const WorkflowSetDef kStandardFactorySets[2];
extern const WorkflowSetDef kStandardCustomSets[1];
constexpr int64_t kStandardInitialSet = 1;
