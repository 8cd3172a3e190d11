// Small dialog helpers: the preview picture of a file that the library draws, and the text
// entry dialog whose buttons speak the user's language.
#pragma once

#include <cstdint>

#include <wx/image.h>
#include <wx/textdlg.h>

#include "VDCommObject.h"
#include "VDString.h"

// Asks the library for a small picture of a file (MsgPreviewImage: the size in the value,
// the path in the text). The answer carries the width in its value, the height in value2
// and the pixels as hexadecimal text: red, green, blue of each pixel, row by row.
class VDwxImagePreview : public VDCommObject
{
public:
    // The library answers to this id.
    explicit VDwxImagePreview(int64_t endpointId);
    ~VDwxImagePreview() override;

    // The picture that the library answered with during the request; an image that is not
    // valid (wxImage::IsOk false) when it gave none or none that fits its size.
    wxImage GetImage(const VDString& path, int64_t size);

    void HandleMessage(const VDCommMessage& message) override;

    // The picture of width x height pixels that the text describes; an invalid image when
    // a size is not above 0, the text's length is not width x height x 6, or a character is
    // no hexadecimal digit.
    static wxImage DecodePixels(int64_t width, int64_t height, const VDString& text);

private:
    wxImage mImage;
};

// The toolkit's text entry dialog; its buttons get the string database's texts for their
// labels where it has them.
class VDwxTextEntryDialog : public wxTextEntryDialog
{
public:
    VDwxTextEntryDialog(wxWindow* parent, const VDString& message, const VDString& caption,
                        const VDString& value = VDString(), long style = wxOK | wxCANCEL | wxCENTRE,
                        const wxPoint& position = wxDefaultPosition);
};
