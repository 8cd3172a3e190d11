// The header fields of a profile as the profile manager's General tab shows them, by the field
// numbers of message 5314: 1 size, 2 CMM, 3 version ("4.3"), 4 device class, 5 colour space,
// 6 PCS, 7 creation date ("YYYY-MM-DD hh:mm:ss"), 9 platform, 10 flags and 13 attributes (hex),
// 11 manufacturer, 12 model, 14 rendering intent, 15 illuminant ("X Y Z"), 16 creator, 17 ID.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "icc/IccHeader.h"

std::vector<std::pair<int, std::string>> IccHeaderFieldTexts(const IccHeader& header);
