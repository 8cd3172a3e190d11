#include "mainwindow/VDwxVersionText.h"

#include "VDLanguage.h"

VDString GetAppVersionText(bool withBuild)
{
    VDLanguage* language = VDLanguage::Get();
    VDString text = language->GetText("AppName", "Tavik 5");
    text += " v";
    text += language->GetText("AppVersion", "5.0");
    if (withBuild)
    {
        text += " build ";
        text += language->GetText("AppVersionRelease", "47144");
    }
    text += "; ";
    text += language->GetText("AppCopyright", "(C) 2009-2025 Varden");
    return text;
}
