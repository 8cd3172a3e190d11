#include "shell/ScriptModule.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "VDError.h"
#include "VDFile.h"
#include "VDFileSpec.h"
#include "platform/PlatformFiles.h"

namespace
{

// The script is a developer's file, but a huge one would only stall start-up.
const int64_t kMaxScriptBytes = 4 << 20;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// One decimal integer from position on; position ends after it. false when
// there is none, when it overflows or when something other than a blank or
// the end of the line follows it.
bool ReadNumber(const std::string& line, size_t& position, int64_t& value)
{
    while (position < line.size() && IsBlank(line[position]))
        ++position;
    const size_t start = position;
    if (position < line.size() && line[position] == '-')
        ++position;
    const size_t digits = position;
    while (position < line.size() && line[position] >= '0' && line[position] <= '9')
        ++position;
    if (position == digits)
        return false;
    if (position < line.size() && !IsBlank(line[position]))
        return false;
    errno = 0;
    const long long parsed = std::strtoll(line.c_str() + start, nullptr, 10);
    if (errno == ERANGE)
        return false;
    value = parsed;
    return true;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 1 < text.size())
        {
            const char next = text[i + 1];
            const char replacement = next == 't'    ? '\t'
                                     : next == 'n'  ? '\n'
                                     : next == 'r'  ? '\r'
                                     : next == '\\' ? '\\'
                                                    : 0;
            if (replacement)
            {
                out += replacement;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace

bool ScriptModule::ParseLine(const VDString& text, Step& step, VDString& error)
{
    error = VDString();
    std::string line(text.c_str(), static_cast<size_t>(text.Length()));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    size_t position = 0;
    while (position < line.size() && IsBlank(line[position]))
        ++position;
    if (position == line.size() || line[position] == '#')
        return false;

    step = Step();
    if (line.compare(position, 4, "wait") == 0 &&
        (position + 4 == line.size() || IsBlank(line[position + 4])))
    {
        position += 4;
        int64_t ticks = 0;
        if (!ReadNumber(line, position, ticks) || ticks < 1 || ticks > kMaxWaitTicks)
        {
            error = "wait needs a number of ticks from 1 to 100000";
            return false;
        }
        while (position < line.size() && IsBlank(line[position]))
            ++position;
        if (position != line.size())
        {
            error = "text after the number of ticks";
            return false;
        }
        step.waitTicks = static_cast<int>(ticks);
        return true;
    }

    if (line.compare(position, 3, "app") == 0 && position + 3 < line.size() && IsBlank(line[position + 3]))
    {
        step.toLibrary = true;
        position += 3;
    }
    int64_t numbers[4] = {0, 0, 0, 0};
    bool targetMadeBy = false;
    for (int64_t& number : numbers)
    {
        while (position < line.size() && IsBlank(line[position]))
            ++position;
        // Only a message to the library names its target by the object's create code.
        if (&number == &numbers[1] && step.toLibrary && position < line.size() && line[position] == '@')
        {
            targetMadeBy = true;
            ++position;
        }
        if (!ReadNumber(line, position, number))
        {
            error = "expected four numbers: code target value value2";
            return false;
        }
    }
    if (numbers[0] < INT32_MIN || numbers[0] > INT32_MAX)
    {
        error = "the code does not fit 32 bits";
        return false;
    }
    if (targetMadeBy)
    {
        if (numbers[1] <= 0 || numbers[1] > INT32_MAX)
        {
            error = "@ needs a create code above 0 that fits 32 bits";
            return false;
        }
        step.targetMadeBy = static_cast<int32_t>(numbers[1]);
        numbers[1] = 0;
    }
    // One separator belongs to the numbers; everything after it is text.
    const std::string rest = position < line.size() ? Unescape(line.substr(position + 1)) : std::string();
    step.message = VDCommMessage(static_cast<int32_t>(numbers[0]), numbers[1], numbers[2],
                                 VDString(rest.c_str(), static_cast<int>(rest.size())), numbers[3]);
    return true;
}

void ScriptModule::Start()
{
    Steps.clear();
    Next = 0;
    Waiting = 0;
    FirstTickSeen = false;
    const VDString& path = Router.GetConfig().scriptFile;
    if (!path.IsEmpty())
        Load(path);
}

void ScriptModule::Load(const VDString& path)
{
    // Whoever names a script wants to see it played: the terminal hears when
    // it cannot be, not only the trace.
    int openError = 0;
    if (FILE* probe = PlatformOpenFile(path.c_str(), "rb", false, &openError))
        std::fclose(probe);
    else
        std::fprintf(stderr, "TAVIK_APPLIB_SCRIPT: %s cannot be read: %s\n", path.c_str(),
                     std::strerror(openError));

    VDString text;
    try
    {
        VDFile file(VDFileSpec(path), VDFileModeRead);
        file.Open(VDFileModeRead, VDFileOpenReport);
        if (file.GetLength() > kMaxScriptBytes)
        {
            std::fprintf(stderr, "TAVIK_APPLIB_SCRIPT: %s is too large to be a script\n", path.c_str());
            Router.GetTrace().Note(VDString("script: file too large: ") + path);
            return;
        }
        text = file.ReadAll(kMaxScriptBytes);
    }
    catch (const VDError& error)
    {
        Router.GetTrace().Note(VDString::Format("script: %s not read (error %d)", path.c_str(), error.code));
        return;
    }

    const char* p = text.c_str();
    const int n = text.Length();
    int lineNumber = 0;
    for (int start = 0; start < n;)
    {
        int end = start;
        while (end < n && p[end] != '\n')
            ++end;
        ++lineNumber;
        Step step;
        VDString error;
        if (ParseLine(VDString(p + start, end - start), step, error))
            Steps.push_back(step);
        else if (!error.IsEmpty())
            Router.GetTrace().Note(VDString::Format("script line %d: ", lineNumber) + error);
        start = end + 1;
    }
}

void ScriptModule::OnIdle()
{
    if (!FirstTickSeen)
    {
        FirstTickSeen = true;
        return;
    }
    if (Waiting > 0)
    {
        --Waiting;
        return;
    }
    // Steps advance before the message goes out: a modal box shown inside
    // the send may bring nested idle ticks, which go on with the next step
    // only once the box is closed (the user interface holds its timer meanwhile).
    if (Next >= Steps.size())
        return;
    const Step step = Steps[Next++];
    if (step.waitTicks > 0)
    {
        Waiting = step.waitTicks - 1; // this tick is the first one waited
        return;
    }
    if (!step.toLibrary)
    {
        Router.SendToUI(step.message);
        return;
    }
    int64_t target = step.message.TargetId;
    if (step.targetMadeBy != 0)
    {
        target = Router.ObjectMadeBy(step.targetMadeBy);
        if (target == 0)
        {
            Router.GetTrace().Note(
                VDString::Format("script: no object made by %d yet; step %zu skipped", step.targetMadeBy, Next));
            return;
        }
    }
    Router.CallApp(step.message.Code, step.message.Value2, step.message.Text.c_str(), step.message.Value, target);
}
