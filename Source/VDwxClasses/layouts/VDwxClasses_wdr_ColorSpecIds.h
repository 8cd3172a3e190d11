// Control ids of the colour specification dialog (VDwxClasses_wdr_ColorSpec.cpp). The group
// box and the scrolled panel have none: the dialog reaches them through the group's sizer.
#pragma once

namespace ColorSpecIds
{
constexpr int OK = 10001;
} // namespace ColorSpecIds
