// Keyless text scrambler. It keeps texts from being read at a glance and is no
// protection: everything needed to undo it travels with the text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VDString.h"

// Minimal-standard generator (multiplier 48271, modulus 2^31 - 1).
void VDMinStdSeed(int32_t& state, int32_t seed);
int32_t VDMinStdNext(int32_t& state);

class VDEncryption
{
public:
    VDEncryption();
    virtual ~VDEncryption();

    // Mode 1 takes the key byte from bits 10-17 of each generator value, mode 2
    // from bits 8-15. Any other mode fails at the first byte processed.
    virtual void SetMode(int mode);
    virtual int GetMode();
    virtual void SetSeed(int seed);
    virtual int GetSeed();

    virtual void Scramble(VDString& text);
    virtual void ScrambleBytes(void* buffer, size_t length);
    virtual void Unscramble(VDString& text);
    virtual void UnscrambleBytes(void* buffer, size_t length);
    // Text-preserving forms: bytes below 32 stay, 32-127 stay printable ASCII,
    // 128-255 stay in 128-255.
    virtual void ScrambleText(void* buffer, size_t length);
    virtual void UnscrambleText(void* buffer, size_t length);

protected:
    int32_t mState;
    int mMode;
};

// True, and the text replaced by its plain text, when the text is a packed
// text; false, and the text left alone, otherwise.
bool VDUnpackText(VDString& text);
// Replaces a plain text by its packed text: the scrambled bytes followed by
// four bytes of check value, most significant first.
void VDPackText(VDString& text);

// Length-seeded scrambling of one text (seed = byte length + salt).
VDString VDScrambleText(const VDString& text, int salt);
VDString VDUnscrambleText(const VDString& text, int salt);

// The check value that a packed text carries: the text's hash with each of its
// four bytes forced into 0x20-0x7F.
uint32_t VDPackCheckValue(const char* text, size_t length);
