// Colour and label texts of the class library: colours of the string database
// ("r g b [a]"), button labels of colour specification records, custom exception
// fields and values, library notes on the information line, diagnostic line
// filters, the "|" button labels of question boxes. Checks: stored fields hold no tab or line break, four-number values
// come back as four integers, outputs bounded by their inputs, same answer twice.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "UiFuzzSupport.h"
#include "VDLanguage.h"
#include "controls/VDwxUtilities.h"
#include "dialogs/VDwxChannelSettingsDialog.h"
#include "dialogs/VDwxColorSpecDlg.h"
#include "dialogs/VDwxDiagnosticDlg.h"
#include "dialogs/VDwxTavik3CustomExceptionsDlg.h"

static bool HasFieldBreak(const VDString& text)
{
    for (int i = 0; i < text.Length(); ++i)
        if (text.c_str()[i] == '\t' || text.c_str()[i] == '\r' || text.c_str()[i] == '\n')
            return true;
    return false;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    const VDString text = fuzz_support::TextOf(data, size);
    const int length = text.Length();
    // The second half of the input, for the readers that take two texts.
    const VDString second = text.Mid(length / 2);

    const wxColour colour = LookupColour(text.Left(length / 2), second);
    const wxColour again = LookupColour(text.Left(length / 2), second);
    if (colour != again || !colour.IsOk())
        std::abort();

    const VDString label = VDwxColorSpecDlg::MakeLabel(text);
    if (label.Length() > 2 * length + 64)
        std::abort();

    const VDString field = VDwxCleanExceptionField(text);
    if (field.Length() != length || HasFieldBreak(field))
        std::abort();
    const VDString value = VDwxIntegerExceptionValue(text);
    if (value != text)
    {
        // Rewritten only as four integers.
        int numbers[4];
        char rest = 0;
        if (std::sscanf(value.c_str(), "%d %d %d %d%c", &numbers[0], &numbers[1], &numbers[2], &numbers[3],
                        &rest) != 4)
            std::abort();
        if (VDwxIntegerExceptionValue(value) != value)
            std::abort();
    }

    const VDString note = VDwxChannelSettingsDialog::FormatNote(text);
    if (note.Length() > 2 * length + 2)
        std::abort();

    // A box only takes labels it has buttons for, never an empty one, each a field of the list.
    const long styles[] = {wxYES_NO | wxCANCEL, wxYES_NO, wxOK | wxCANCEL, wxOK, long(length)};
    for (long style : styles)
    {
        const QuestionLabels buttons = ReadQuestionLabels(text, style);
        using Kind = QuestionLabels::Kind;
        const bool three = buttons.kind == Kind::YesNoCancel;
        const bool any = buttons.kind != Kind::None;
        if (any && (buttons.first.IsEmpty() || buttons.second.IsEmpty() || three == buttons.third.IsEmpty()))
            std::abort();
        if (!any && !(buttons.first.IsEmpty() && buttons.second.IsEmpty() && buttons.third.IsEmpty()))
            std::abort();
        if (three && (style & (wxYES | wxNO | wxCANCEL)) != (wxYES | wxNO | wxCANCEL))
            std::abort();
        if (buttons.kind == Kind::YesNo && (style & (wxYES | wxNO)) != (wxYES | wxNO))
            std::abort();
        if (buttons.kind == Kind::OKCancel && (style & (wxOK | wxCANCEL)) != (wxOK | wxCANCEL))
            std::abort();
        if (buttons.first.Length() + buttons.second.Length() + buttons.third.Length() > length)
            std::abort();
        if (any && text.Find(buttons.first) < 0)
            std::abort();
    }

    const VDString filtered = VDwxDiagnosticDlg::FilterLines(text, second.Left(16));
    if (filtered.Length() > length + 1)
        std::abort();
    if (second.Left(16).IsEmpty() && filtered != text)
        std::abort();
    // Looked-up keys the string database adds as missing stay for the program's
    // life; dropped here so that every input starts alike and leaks stay visible.
    VDLanguage::DeleteInstance();
    return 0;
}
