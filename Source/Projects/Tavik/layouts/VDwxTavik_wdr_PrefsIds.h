// Control ids of the preferences dialog (VDwxTavik_wdr_Prefs.cpp): one name per id for the
// layout table, the dialog and the tests. An id means something only inside the dialog.
#pragma once

#include <wx/defs.h>

namespace PrefsIds
{
// Numbers the controls that kPrefs creates, so that the dialog can find them and tell their events
// apart. The dialog's own controls count up from 10239, just after the launcher's last id, while
// OK, Cancel and Help take wxWidgets' standard ids. A new control needs a number that no other
// control of the dialog has, or a search by id finds whichever comes first.
constexpr int TopPanel = 10239;
constexpr int StartPageLabel = 10240;
constexpr int StartPageChoice = 10241;
constexpr int NoPopupsCheck = 10242;
constexpr int CustomFolderCheck = 10243;
constexpr int CustomFolderField = 10244;
constexpr int CustomFolderButton = 10245;
constexpr int CustomFolderWarningIcon = 10246;
constexpr int CustomFolderWarningText = 10247;
constexpr int SubfoldersCheck = 10248;
constexpr int OverwritePreviewsCheck = 10250;
constexpr int ShareCheck = 10251;
constexpr int ShareFolderField = 10252;
constexpr int ShareFolderButton = 10253;
constexpr int GamutScalingLabel = 10254;
constexpr int GamutScalingChoice = 10255;
constexpr int ReportFolderLabel = 10256;
constexpr int ReportFolderField = 10257;
constexpr int ReportFolderButton = 10258;
constexpr int ReportFormatLabel = 10259;
constexpr int ReportPDFRadio = 10260;
constexpr int ReportXMLRadio = 10261;
constexpr int DeltaELabel = 10262;
constexpr int DeltaEChoice = 10263;
constexpr int OverwriteReportsCheck = 10264;
constexpr int OpenReportsCheck = 10265;
constexpr int SubTitleLabel = 10266;
constexpr int SubTitleField = 10267;
constexpr int LogoLabel = 10268;
constexpr int LogoField = 10269;
constexpr int LogoSelectButton = 10270;
constexpr int LogoResetButton = 10271;
constexpr int LogoPreview = 10272;
constexpr int ProtectedModeCheck = 10273;
constexpr int PasswordResetButton = 10274;
constexpr int PasswordSetButton = 10275;
constexpr int ProtectedModeText = 10276;
// wxDialog handles wxID_OK and wxID_CANCEL itself: OK validates and transfers the data before
// closing, and Escape acts as Cancel. Other numbers here would lose that.
constexpr int OkButton = wxID_OK;
constexpr int CancelButton = wxID_CANCEL;
constexpr int HelpButton = wxID_HELP;
} // namespace PrefsIds
