// What the toolkit and the program would print on the console while a test runs: the toolkit's
// criticals, warnings and messages and the program's debug lines, kept instead of printed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glib.h>

#include "platform/PlatformDebugOutput.h"

namespace tavik_test
{
namespace console_detail
{
inline std::vector<std::string> lines;
inline bool capturing = false;

inline void KeepToolkitLine(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer)
{
    lines.push_back(std::string(domain ? domain : "") + ": " + (message ? message : ""));
}

inline void KeepDebugLine(const char* text, size_t length)
{
    lines.emplace_back(text, length);
}

// The toolkit reports its warnings as structured log records, which pass the handlers of
// g_log_set_handler by: they reach the writer, which the process may set once.
inline GLogWriterOutput KeepStructuredLine(GLogLevelFlags level, const GLogField* fields, gsize count,
                                           gpointer data)
{
    if (!capturing || !(level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE)))
        return g_log_writer_default(level, fields, count, data);
    std::string domain, message;
    for (gsize i = 0; i < count; ++i)
    {
        const std::string key = fields[i].key;
        const std::string value =
            fields[i].length < 0
                ? std::string(static_cast<const char*>(fields[i].value))
                : std::string(static_cast<const char*>(fields[i].value), size_t(fields[i].length));
        if (key == "GLIB_DOMAIN")
            domain = value;
        else if (key == "MESSAGE")
            message = value;
    }
    lines.push_back(domain + ": " + message);
    return G_LOG_WRITER_HANDLED;
}
} // namespace console_detail

// Keeps the lines from its making to its end; Lines() holds them.
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        static const bool writerSet = []
        {
            g_log_set_writer_func(&console_detail::KeepStructuredLine, nullptr, nullptr);
            return true;
        }();
        (void)writerSet;
        console_detail::lines.clear();
        console_detail::capturing = true;
        for (const char* domain : kDomains)
            handlers.push_back(g_log_set_handler(
                domain, GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
                &console_detail::KeepToolkitLine, nullptr));
        previousSink = PlatformSetDebugOutputSink(&console_detail::KeepDebugLine);
    }
    ~ConsoleCapture()
    {
        console_detail::capturing = false;
        PlatformSetDebugOutputSink(previousSink);
        for (size_t i = 0; i < handlers.size(); ++i)
            g_log_remove_handler(kDomains[i], handlers[i]);
    }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::vector<std::string>& Lines() const { return console_detail::lines; }

private:
    static constexpr const char* kDomains[] = {"Gtk", "Gdk", "GLib-GObject", "GLib"};
    std::vector<guint> handlers;
    PlatformDebugSink previousSink = nullptr;
};
} // namespace tavik_test
