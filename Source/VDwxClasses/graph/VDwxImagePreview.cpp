#include "graph/VDwxImagePreview.h"

#include <cstdlib>
#include <memory>

#include <wx/button.h>

#include "VDError.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/VDwxUtilities.h"

VDwxImagePreview::VDwxImagePreview(int64_t endpointId) : VDCommObject(endpointId, true)
{
}

VDwxImagePreview::~VDwxImagePreview() = default;

wxImage VDwxImagePreview::GetImage(const VDString& path, int64_t size)
{
    mImage = wxImage();
    SendToApp(VDCommMessage(MsgPreviewImage, GetId(), size, path, 0));
    return mImage;
}

void VDwxImagePreview::HandleMessage(const VDCommMessage& message)
{
    if (message.Code != MsgPreviewImage)
        return;
    wxImage image = DecodePixels(message.Value, message.Value2, message.Text);
    // An answer that does not fit its size leaves the last picture as it was.
    if (image.IsOk())
        mImage = image;
}

wxImage VDwxImagePreview::DecodePixels(int64_t width, int64_t height, const VDString& text)
{
    // The sizes come from outside: checked in 64 bits against the text before they size
    // anything, so no product wraps and nothing is written past the picture.
    const int64_t length = text.Length();
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX)
        return wxImage();
    if (width > length / 6 || height > length / 6 || width * height * 6 != length)
        return wxImage();
    const size_t bytes = static_cast<size_t>(width * height * 3);
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(static_cast<unsigned char*>(std::malloc(bytes)),
                                                           std::free);
    if (!pixels)
        return wxImage();
    try
    {
        text.HexToBytes(pixels.get(), static_cast<int>(bytes));
    }
    catch (const VDError&)
    {
        // A character that is no hexadecimal digit: no picture (the error has logged itself).
        return wxImage();
    }
    // The image takes the buffer over and frees it with free().
    return wxImage(static_cast<int>(width), static_cast<int>(height), pixels.release(), false);
}

VDwxTextEntryDialog::VDwxTextEntryDialog(wxWindow* parent, const VDString& message, const VDString& caption,
                                         const VDString& value, long style, const wxPoint& position)
    : wxTextEntryDialog(parent, ToWxString(message), ToWxString(caption), ToWxString(value), style, position)
{
    for (wxWindow* child : GetChildren())
    {
        wxButton* button = dynamic_cast<wxButton*>(child);
        if (!button)
            continue;
        // The label without its mnemonic marker is the key, so a missing key is recorded
        // with the text a user sees.
        const VDString key = FromWxString(button->GetLabelText());
        const VDString text = VDLanguage::Get()->GetText(key, key, true);
        if (text != key)
            button->SetLabel(ToWxString(text));
    }
}
