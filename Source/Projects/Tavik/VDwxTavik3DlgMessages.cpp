// The library's messages to the main window.
#include "VDwxTavik3Dlg.h"

#include "VDMessageCodes.h"
#include "VDwxBannerPanes.h"

namespace
{
// The value that marks a display text as the bottom banner's.
const int64_t kBannerDisplayText = -2;
} // namespace

void VDwxTavik3Dlg::HandleMessage(const VDCommMessage& message)
{
    if (message.Code == MsgDisplayText)
    {
        if (message.Value == kBannerDisplayText && bottomBanner)
            bottomBanner->SetDisplayText(message.Text);
        return;
    }
    VDwxFrame::HandleMessage(message);
}
