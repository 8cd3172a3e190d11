// The stand-in's script lines: a line either holds no step or gives a wait in
// the allowed range or a message whose code fits 32 bits; a message written
// back as a line (numbers, escaped text) reads back as the same message.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "VDString.h"
#include "platform/PlatformDebugOutput.h"
#include "shell/ScriptModule.h"

namespace
{
std::string Std(const VDString& s)
{
    return std::string(s.c_str(), static_cast<size_t>(s.Length()));
}

std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    const VDString line(reinterpret_cast<const char*>(data), static_cast<int>(size));
    ScriptModule::Step step;
    VDString error;
    if (!ScriptModule::ParseLine(line, step, error))
        return 0;
    if (!error.IsEmpty())
        std::abort();
    if (step.waitTicks != 0)
    {
        if (step.waitTicks < 1 || step.waitTicks > ScriptModule::kMaxWaitTicks)
            std::abort();
        return 0;
    }
    const VDCommMessage& m = step.message;
    const std::string text = Std(m.Text);
    if (text.find('\0') != std::string::npos)
        return 0; // a line is a C text on the way back
    const std::string again = std::to_string(m.Code) + " " + std::to_string(m.TargetId) + " " +
                              std::to_string(m.Value) + " " + std::to_string(m.Value2) + " " + Escape(text);
    ScriptModule::Step back;
    if (!ScriptModule::ParseLine(VDString(again.c_str(), static_cast<int>(again.size())), back, error))
        std::abort();
    const VDCommMessage& b = back.message;
    if (back.waitTicks != 0 || b.Code != m.Code || b.TargetId != m.TargetId || b.Value != m.Value ||
        b.Value2 != m.Value2 || Std(b.Text) != text)
        std::abort();
    return 0;
}
