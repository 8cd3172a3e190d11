// Control ids of the password definition and diagnostics dialogs (VDwxClasses_wdr_Small.cpp):
// one name per id for the layout tables, the dialogs and the tests.
#pragma once

// Password definition dialog.
namespace PasswordIds
{
constexpr int Message = 10062;
constexpr int EnterLabel = 10063;
constexpr int Enter = 10064;
constexpr int ConfirmLabel = 10065;
constexpr int Confirm = 10066;
} // namespace PasswordIds

// Diagnostics dialog.
namespace DiagnosticIds
{
constexpr int Category = 10039;
constexpr int Parameter = 10040;
constexpr int Update = 10041;
constexpr int Auto = 10042;
constexpr int Line = 10043;
constexpr int Reset = 10044;
constexpr int FilterLabel = 10045;
constexpr int Filter = 10046;
constexpr int Text = 10047;
} // namespace DiagnosticIds
