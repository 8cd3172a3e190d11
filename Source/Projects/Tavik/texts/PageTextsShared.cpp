// Texts that the save pages share: the naming-template links and the starting profile names.
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "texts/PageTexts.h"

namespace page_texts
{
namespace
{
constexpr const char* kNamingLink = "FSBDialogLink";
constexpr const char* kNamingLinkText = "Naming Templates...";

constexpr PageText kRows[] = {
    Label(DLSaveIds::NamingLink, kNamingLink).Resolved().Default(kNamingLinkText),
    Label(ELSaveIds::NamingLink, kNamingLink).Resolved().Default(kNamingLinkText),
    Label(ICCSaveIds::NamingLink, kNamingLink).Resolved().Default(kNamingLinkText),
    Label(SISaveIds::NamingLink, kNamingLink).Resolved().Default(kNamingLinkText),
    Label(LINSaveIds::NamingLink, kNamingLink).Resolved().Default(kNamingLinkText),
    Label(OptDLSaveIds::NamingLink, kNamingLink).Resolved().Default(kNamingLinkText),
    // Only these three save pages start with a name.
    Label(DLSaveIds::NameField, "Untitled.icc"),
    Label(ELSaveIds::NameField, "Untitled.icc"),
    Label(ICCSaveIds::NameField, "Untitled.icc"),
};
} // namespace

const PageTextTable kSharedSaveTexts = Table("shared", kRows);
} // namespace page_texts
