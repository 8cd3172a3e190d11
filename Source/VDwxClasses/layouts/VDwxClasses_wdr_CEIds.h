// Control ids of the custom exceptions dialog (VDwxClasses_wdr_CE.cpp): one name per id for
// the layout table, the dialog and the tests.
#pragma once

namespace CEIds
{
constexpr int TopPane = 10749; // the banner, created by the dialog before its layout
constexpr int List = 10750;
constexpr int New = 10751;
constexpr int Delete = 10752;
constexpr int NameLabel = 10753;
constexpr int Name = 10754;
constexpr int ValueLabel = 10755;
constexpr int Value = 10756;
constexpr int Enabled = 10757;
constexpr int Line = 10758;
} // namespace CEIds
