// One integer per list item, attached to the items of choices, list boxes and
// the owner-drawn combo boxes as their client object; the control owns it.
#pragma once

#include <wx/clntdata.h>

class VDwxClientData : public wxClientData
{
public:
    explicit VDwxClientData(int value = 0) : Value(value) {}
    ~VDwxClientData() override = default;

    int GetValue() const { return Value; }
    void SetValue(int value) { Value = value; }

    int Value;
};
