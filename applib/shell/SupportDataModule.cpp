/*
 * Answers MsgSaveSupportData by composing a plain text report and replacing the file at the
 * requested path with it. HandleMessage checks the path first; Compose then builds the whole text
 * in memory from the router's configuration, the preferences walked by AppendPrefs and the end of
 * the trace read by TraceTail, and the platform helper writes it. Preference values pass
 * SupportDataIsSecretKey on the way. Nothing is kept between requests, and success and failure
 * alike end in one message box to the window that asked.
 */
#include "shell/SupportDataModule.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/PlatformAtomicFile.h"
#include "platform/PlatformRegularFile.h"
#include "VDDataBase.h"
#include "VDDateTime.h"
#include "VDMessageCodes.h"
#include "settings/PrefsModule.h"
#include "shell/ShellModule.h"

namespace
{
// The message-box request's values for an information and an error box.
const int64_t kInformationBox = -1000;
const int64_t kErrorBox = -1002;

// Nested preferences as "path = value" lines; secrets leave only their key.
void AppendPrefs(const VDDataBase& base, const std::string& prefix, std::string& out, int depth)
{
    // The file format nests without limit; a support file need not.
    if (depth > 32)
        return;
    for (int i = 0; i < base.GetCount(); ++i)
    {
        const VDString key = base.GetKey(i);
        const std::string path = prefix.empty() ? key.c_str() : prefix + "/" + key.c_str();
        if (VDDataBase* child = base.GetSubDataBase(i))
        {
            // An entry that holds a sub-database gives no line of its own: its children are
            // written under "parent/child", one level deeper. The top level counts as 0, so
            // entries below level 32 are dropped.
            AppendPrefs(*child, path, out, depth + 1);
            continue;
        }
        out += path + " = ";
        // The test gets the whole path, not the last key alone, so a secret word in a section's
        // name also hides the values below it: "tokens/main" becomes "tokens/main = (left out)".
        out += SupportDataIsSecretKey(VDString(path.c_str())) ? "(left out)" : base.GetValue(i).c_str();
        out += "\n";
    }
}

// The last bytes of the trace, from the start of a line.
std::string TraceTail(const VDString& path, size_t maxBytes)
{
    if (path.IsEmpty())
        return "(no trace: TAVIK_APPLIB_TRACE is not set)\n";
    int fd = -1;
    int64_t size = 0;
    if (const int error = PlatformOpenRegularFile(path.c_str(), &fd, &size))
        return std::string("(the trace cannot be read: ") + std::strerror(error) + ")\n";
    // With a limit of 65536, a trace of 100000 bytes is read from offset 34464 and a shorter one
    // from 0.
    const int64_t start = size > int64_t(maxBytes) ? size - int64_t(maxBytes) : 0;
    std::string text;
    if (lseek(fd, off_t(start), SEEK_SET) == off_t(start))
    {
        char buffer[8192];
        while (text.size() < maxBytes)
        {
            // Bounded by what is still missing, so a trace that grows while it is read cannot
            // exceed maxBytes.
            const ssize_t got = read(fd, buffer, std::min(sizeof buffer, maxBytes - text.size()));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            text.append(buffer, size_t(got));
        }
    }
    close(fd);
    if (start > 0)
    {
        // A start inside the file most likely falls within a line, so the text up to the first
        // line break is dropped and "..." marks the cut.
        const size_t line = text.find('\n');
        text = "...\n" + (line == std::string::npos ? std::string() : text.substr(line + 1));
    }
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    return text;
}
} // namespace

bool SupportDataIsSecretKey(const VDString& key)
{
    for (const char* word : {"password", "hash", "secret", "token", "licen", "serial"})
        if (key.Find(word, 0, true) >= 0)
            return true;
    return false;
}

std::string SupportDataModule::Compose() const
{
    const AppLibConfig& config = Router.GetConfig();
    std::string text = "Support data of ";
    text += Router.GetAppName().c_str();
    text += "\n\nProgram version: ";
    text += kAppLibProgramVersion;
    text += "\nApplication library: the stand-in library of the user interface\nWritten: ";
    text += VDDateTime::Now().ToText().c_str();
    text += "\nConfiguration folder: ";
    text +=
        config.configFolder.IsEmpty() ? "(none: preferences in memory only)" : config.configFolder.c_str();
    text += "\nProgram folder: ";
    text += config.programFolder.c_str();
    text += "\n\n[Preferences]\n";
    if (PrefsModule* prefs = Router.FindModule<PrefsModule>())
        AppendPrefs(prefs->GetDataBase(), std::string(), text, 0);
    text += "\n[Trace]\n";
    text += TraceTail(config.traceFile, kMaxTraceBytes);
    return text;
}

bool SupportDataModule::HandleMessage(const VDCommMessage& message)
{
    if (message.Code != MsgSaveSupportData)
        return false;
    const VDString& path = message.Text;
    VDString reason;
    if (path.IsEmpty() || path.c_str()[0] != '/')
        reason = "no full path was given";
    else
    {
        struct stat st;
        // Only a regular file is replaced: a folder, device or pipe at the path stays as it is.
        if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            reason = "it is not a file";
        else
        {
            const std::string text = Compose();
            const char* failedCall = nullptr;
            if (const int error = PlatformReplaceFile(path.c_str(), text.data(), text.size(), &failedCall))
                reason = PlatformSaveFailureText(error, failedCall, path.c_str()).c_str();
        }
    }
    // An empty reason stands for success, so each failing branch above has to set one.
    if (reason.IsEmpty())
        Router.SendToUI(VDCommMessage(MsgUIMessageBox, message.TargetId, kInformationBox,
                                      "The support data was saved in " + path + "."));
    else
        Router.SendToUI(
            VDCommMessage(MsgUIMessageBox, message.TargetId, kErrorBox,
                          "The support data could not be saved as " + path + ": " + reason + "."));
    return true;
}
