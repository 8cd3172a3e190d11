// Whether a key is held at this moment. The base library knows no toolkit, so
// the application installs a hook that reads the keyboard through it; until
// then every key reads as up.
#pragma once

// The keys that can be asked for; the numbers are those of VDIsKeyDown.
enum PlatformKey
{
    kPlatformKeyEscape = 1,
    kPlatformKeyLeftShift = 3,
    kPlatformKeyRightShift = 4,
    kPlatformKeyAlt = 6,     // either Alt key
    kPlatformKeyControl = 9, // either Control key
    kPlatformKeyRightControl = 10,
    kPlatformKeyC = 67, // the letter C
};

// Answers whether the key (a PlatformKey number) is down.
typedef bool (*PlatformKeyStateHook)(int key);

// Installs the hook (null removes it) and returns the previous one. Any thread
// may ask while another installs.
PlatformKeyStateHook PlatformSetKeyStateHook(PlatformKeyStateHook hook);

// The hook's answer for the key; false when no hook is installed.
bool PlatformIsKeyDown(int key);
