#include "view3d/GLRenderConstants.h"

#include "VDColorSpace.h"
#include "VDDeviceColor.h"
#include "VDError.h"
#include "VDSpaceSignatures.h"

float GLHighlightShade(float r, float g, float b)
{
    try
    {
        VDVector lab;
        VDConvertVector(lab, VDSpace::kLab, VDVector(3, VDSpace::kRGB, r, g, b));
        return lab.Get(0) > 50 ? 0.0f : 1.0f;
    }
    catch (const VDError&)
    {
        return 0; // a colour the conversion refuses still gets an outline
    }
}
