/*
 * Turns the states of a workflow's set parameters into tab-separated lines and back. Both
 * directions walk params and states side by side by index, so the two vectors must be in the same
 * order; a surplus in either is ignored. Writing escapes the name and the texts so that their tabs
 * and line ends are not taken for structure, which lets reading split a line first and unescape
 * its fields afterwards. Reading changes name and states only once the first line has been
 * accepted, so a refused file leaves both as they were.
 */
#include "workflowengine/WorkflowConfigFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/PlatformAtomicFile.h"
#include "platform/PlatformRegularFile.h"

namespace
{
const char kFirstLine[] = "TavikConfiguration 1";

// The backslash is escaped too, so that Unescape can tell a tab, written as a backslash and t,
// from a real backslash that stood before a t.
std::string Escape(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p)
    {
        switch (*p)
        {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += *p;
        }
    }
    return out;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size())
        {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        // Any other character after a backslash stands for itself, which is also how a doubled
        // backslash becomes one again.
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

// Empty fields are kept: a parameter line with an empty text ends in a tab and still gives the
// seven fields that reading asks for.
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;)
    {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// Takes the text only when all of it is a number: "12x" or a number beyond 64 bits is refused, and
// value then stays as it was.
bool ReadInteger(const std::string& text, int64_t& value)
{
    if (text.empty())
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // make a good number fail.
    errno = 0;
    char* end = nullptr;
    const long long read = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    value = int64_t(read);
    return true;
}

bool SameKey(const char* key, const std::string& field)
{
    return key ? field == key : field == "-";
}
} // namespace

bool WriteWorkflowConfigFile(const std::string& path, const PlatformAgreedFile& agreed, const VDString& name,
                             const std::vector<const WorkflowParam*>& params,
                             const std::vector<WorkflowParamState>& states, std::string& reason,
                             bool& askAgain)
{
    askAgain = false;
    std::ostringstream text;
    text << kFirstLine << "\nName\t" << Escape(name.c_str()) << "\n";
    for (size_t i = 0; i < params.size() && i < states.size(); ++i)
    {
        const WorkflowParam& def = *params[i];
        // Reading passes over the same parameters, so the two tests must stay alike.
        if (!(def.keeps & InSet) || def.rows)
            continue;
        text << "P\t" << def.code << "\t" << def.selector << "\t" << (def.key ? def.key : "-") << "\t"
             << states[i].value << "\t" << states[i].value2 << "\t" << Escape(states[i].text.c_str()) << "\n";
    }
    // Written beside its name and renamed into place: a failed export leaves a configuration that
    // was there as it was, and no part of a new one.
    const std::string bytes = text.str();
    // Both the reason and askAgain are worked out from the call that failed.
    const char* failedCall = nullptr;
    if (const int error = PlatformSaveAgreed(path.c_str(), agreed, bytes.data(), bytes.size(), &failedCall))
    {
        reason = PlatformSaveFailureText(error, failedCall, path);
        askAgain = PlatformAgreementBroken(failedCall);
        return false;
    }
    return true;
}

bool ReadWorkflowConfigFile(const std::string& path, const std::vector<const WorkflowParam*>& params,
                            VDString& name, std::vector<WorkflowParamState>& states, std::string& reason)
{
    // A regular file of bounded size only: a pipe or a device would block the library.
    std::string bytes;
    const int error = PlatformReadRegularFile(path.c_str(), int64_t(kMaxWorkflowConfigFileBytes), bytes);
    if (error != 0)
    {
        reason = error == EINVAL || error == EISDIR ? "it is not a regular file"
                 : error == EFBIG                   ? "it is too large for a configuration"
                                                    : std::strerror(error);
        return false;
    }

    std::istringstream lines(bytes);
    std::string line;
    // getline takes off only the line feed, so the carriage return of a CR LF line end has to be
    // allowed for here and removed below.
    if (!std::getline(lines, line) || (line != kFirstLine && line != std::string(kFirstLine) + "\r"))
    {
        reason = "it is no configuration file";
        return false;
    }
    VDString readName;
    while (std::getline(lines, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> fields = SplitTabs(line);
        if (fields.size() == 2 && fields[0] == "Name")
        {
            readName = Unescape(fields[1]).c_str();
            continue;
        }
        int64_t code = 0, selector = 0, value = 0, value2 = 0;
        // The fields are P, code, selector, key, value, value2 and text. A line of another shape
        // or with a bad number is skipped by itself, and the lines after it are still read.
        if (fields.size() != 7 || fields[0] != "P" || !ReadInteger(fields[1], code) ||
            !ReadInteger(fields[2], selector) || !ReadInteger(fields[4], value) ||
            !ReadInteger(fields[5], value2))
            continue;
        for (size_t i = 0; i < params.size() && i < states.size(); ++i)
        {
            const WorkflowParam& def = *params[i];
            if (!(def.keeps & InSet) || def.rows || def.code != code || def.selector != selector ||
                !SameKey(def.key, fields[3]))
                continue;
            // std::clamp must not be called with a minimum above the maximum, so such a parameter
            // takes the value as read. With a range of 0 to 100, 250 becomes 100.
            if (def.keeps & KeepValue)
                states[i].value =
                    def.minimum <= def.maximum ? std::clamp(value, def.minimum, def.maximum) : value;
            if (def.keeps & KeepValue2)
                states[i].value2 = value2;
            if (def.keeps & KeepText)
            {
                // An empty text gives way to the parameter's emptyText where it has one.
                const std::string text = Unescape(fields[6]);
                states[i].text =
                    text.empty() && def.emptyText ? VDString(def.emptyText) : VDString(text.c_str());
            }
        }
    }
    // The name in the file need not keep the naming rules, so it is cleaned as in a rename; if
    // nothing is left of it, a fixed name takes its place.
    name = WorkflowCleanName(readName, WorkflowConfigSets::kMaxNameLength, true);
    if (name.IsEmpty())
        name = "Imported";
    return true;
}
