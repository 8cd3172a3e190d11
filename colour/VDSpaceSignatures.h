// The colour library's names of its colour-space codes, as the int signatures its vectors carry.
// The spaces profiles share take their codes from VDColourSignatures.h; the rest are the
// library's own.
#pragma once

#include "VDColorSpace.h"
#include "VDColourSignatures.h"

namespace VDSpace
{
// Shared with profiles.
constexpr int kXYZ = static_cast<int>(VDColourSignature::Xyz);
constexpr int kLab = static_cast<int>(VDColourSignature::Lab);
constexpr int kRGB = static_cast<int>(VDColourSignature::Rgb);
constexpr int kCMY = static_cast<int>(VDColourSignature::Cmy);
constexpr int kCMYK = static_cast<int>(VDColourSignature::Cmyk);
constexpr int kGRAY = static_cast<int>(VDColourSignature::Gray);

// The library's own.
constexpr int kXYZN = VDMakeSignature("XYZN");
constexpr int kDLab = VDMakeSignature("DLab");
constexpr int kLabX = VDMakeSignature("LabX");
constexpr int kBLab = VDMakeSignature("BLab");
constexpr int kLCh = VDMakeSignature("LCh ");
constexpr int kLuv = VDMakeSignature("Luv ");
constexpr int kLChu = VDMakeSignature("LChu");
constexpr int kYxy = VDMakeSignature("Yxy ");
constexpr int kYuv = VDMakeSignature("Yuv ");
constexpr int kJCh = VDMakeSignature("JCh ");
constexpr int kJab = VDMakeSignature("Jab ");
constexpr int kIPT = VDMakeSignature("IPT ");
constexpr int kOLab = VDMakeSignature("OLab");
constexpr int kLcs = VDMakeSignature("Lcs ");
constexpr int kLcsh = VDMakeSignature("Lcsh");
constexpr int kDENS = VDMakeSignature("DENS");
constexpr int kHLS = VDMakeSignature("HLS ");
constexpr int kHSV = VDMakeSignature("HSV ");
constexpr int k1CLR = VDMakeSignature("1CLR");
constexpr int k2CLR = VDMakeSignature("2CLR");
constexpr int k3CLR = VDMakeSignature("3CLR");

// Spectral and physical quantities.
constexpr int kEmis = VDMakeSignature("emis");
constexpr int kRefl = VDMakeSignature("refl");
constexpr int kTran = VDMakeSignature("tran");
constexpr int kDens = VDMakeSignature("dens");
constexpr int kKelv = VDMakeSignature("kelv");
constexpr int kVarr = VDMakeSignature("varr");
} // namespace VDSpace
