// The keys of the 3D colour view: Ctrl works the zoom and the shading, Alt the
// point size and the display mode, plain keys the display mode and outlines.
#include <wx/defs.h>
#include <wx/event.h>

#include "view3d/GLHelper.h"

namespace
{

enum KeyGroup
{
    kOtherKey,
    kPlusKey,
    kMinusKey,
    kDivideKey,
    kDigitKey,
    kLetterB,
    kLetterC,
    kLetterF,
    kLetterL,
    kLetterP,
    kLetterS,
    kLetterT,
    kPadEqualKey,
};

// With NumLock off the keypad sends its navigation codes (insert, end, down,
// ...): only the keypad's digit codes count as digits.
KeyGroup Classify(int code, int& digit)
{
    if (code >= '0' && code <= '3')
    {
        digit = code - '0';
        return kDigitKey;
    }
    if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD3)
    {
        digit = code - WXK_NUMPAD0;
        return kDigitKey;
    }
    switch (code)
    {
    case '+':
    case '=':
    case WXK_NUMPAD_ADD:
    case WXK_ADD:
        return kPlusKey;
    case '-':
    case WXK_NUMPAD_SUBTRACT:
    case WXK_SUBTRACT:
        return kMinusKey;
    case '/':
    case WXK_NUMPAD_DIVIDE:
    case WXK_DIVIDE:
        return kDivideKey;
    case WXK_NUMPAD_EQUAL:
        return kPadEqualKey;
    case 'B':
    case 'b':
        return kLetterB;
    case 'C':
    case 'c':
        return kLetterC;
    case 'F':
    case 'f':
        return kLetterF;
    case 'L':
    case 'l':
        return kLetterL;
    case 'P':
    case 'p':
        return kLetterP;
    case 'S':
    case 's':
        return kLetterS;
    case 'T':
    case 't':
        return kLetterT;
    default:
        return kOtherKey;
    }
}

} // namespace

void GLHelper::OnKey(wxKeyEvent& event)
{
    const bool ctrl = event.ControlDown();
    const bool alt = event.AltDown();
    int digit = 0;
    const KeyGroup key = Classify(event.GetKeyCode(), digit);
    // With Ctrl and Alt together the zoom, digit and "B" keys follow Ctrl,
    // the others Alt.
    const bool ctrlRule = ctrl;
    const bool altRule = alt;
    const bool altOnly = alt && !ctrl;
    const bool ctrlOnly = ctrl && !alt;
    const bool plain = !ctrl && !alt;

    event.Skip(false);
    switch (key)
    {
    case kPlusKey:
        if (ctrlRule)
            SetZoom(GetZoom() + 1);
        else if (altOnly)
            IncreasePointSize(PointSizeStep);
        else
            event.Skip();
        break;
    case kMinusKey:
        if (ctrlRule)
            SetZoom(GetZoom() - 1);
        else if (altOnly)
            DecreasePointSize(PointSizeStep);
        break;
    case kDivideKey:
        if (altRule)
            SetShadingMode(0);
        break;
    case kDigitKey:
        if (ctrlRule)
            SetShadingMode(digit);
        else if (plain)
            SetDisplayMode(digit);
        break;
    case kLetterB:
        if (ctrlRule)
            SetShadingMode(1);
        break;
    case kLetterC:
        if (altRule)
            SetDisplayMode(2);
        else if (ctrlOnly)
            SetShadingMode(3);
        break;
    case kLetterF:
        SetPolygonMode(kGLFill);
        break;
    case kLetterL:
        if (altRule)
            Options ^= kGLLighting;
        else if (plain)
            SetPolygonMode(kGLLine);
        break;
    case kLetterP:
        if (altRule)
            SetDisplayMode(1);
        break;
    case kLetterS:
        if (altRule)
            SetDisplayMode(3);
        else if (ctrlOnly)
            SaveScreenshot();
        break;
    case kLetterT:
        Options ^= kGLScissorPick;
        break;
    case kPadEqualKey:
        if (altRule)
            SetDisplayMode(0);
        break;
    case kOtherKey:
        event.Skip();
        break;
    }
}
