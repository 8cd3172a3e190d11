#include "VDVersion.h"

VDVersion::VDVersion(const VDString& text)
{
    Parse(text);
}

void VDVersion::Parse(const VDString& text)
{
    // One pass each: the removals cannot create a new match that needs another
    // pass, so no text can keep the loop going.
    const VDString work =
        text.ReplaceAll(", build", "", true).ReplaceAll("(", "").ReplaceAll(")", "").ReplaceChar('-', '.');
    const char* s = work.c_str();

    // Every layout writes what it converts before it fails, into the same slots,
    // so a later layout sees what earlier ones left (that is how "2.0.1b 77"
    // keeps the letter b). The numbers are read signed, as the layouts say, and
    // kept as their unsigned bit patterns.
    int n0 = 0, n1 = 0, n2 = 0, n3 = 0;
    char c = 0;
    char word[100]; // a leading or trailing word is read and dropped
    const bool ok = VDSscanf(s, "%d.%d.%d.%d", &n0, &n1, &n2, &n3) == 4 ||
                    VDSscanf(s, "%d.%d.%d%c %d %99s", &n0, &n1, &n2, &c, &n3, word) == 6 ||
                    VDSscanf(s, "%d.%d.%d %d", &n0, &n1, &n2, &n3) == 4 ||
                    VDSscanf(s, "%d.%d.%d", &n0, &n1, &n2) == 3 ||
                    VDSscanf(s, "%99s%d.%d.%d %d", word, &n0, &n1, &n2, &n3) == 5 ||
                    VDSscanf(s, "%99s%d.%d.%d%c %d", word, &n0, &n1, &n2, &c, &n3) == 6 ||
                    VDSscanf(s, "%d%c.%d.%d.%d", &n0, &c, &n1, &n2, &n3) == 5 ||
                    VDSscanf(s, "%d.%d%c.%d.%d", &n0, &n1, &c, &n2, &n3) == 5 ||
                    VDSscanf(s, "%d.%d.%d%c.%d", &n0, &n1, &n2, &c, &n3) == 5 ||
                    VDSscanf(s, "%d.%d%c", &n0, &n1, &c) == 3 || VDSscanf(s, "%d.%d", &n0, &n1) == 2 ||
                    VDSscanf(s, "%d", &n0) == 1;
    if (ok)
    {
        major = static_cast<uint32_t>(n0);
        minor = static_cast<uint32_t>(n1);
        release = static_cast<uint32_t>(n2);
        build = static_cast<uint32_t>(n3);
    }
    letter = c ? VDString(&c, 1) : VDString();
}

bool VDVersion::operator<(const VDVersion& other) const
{
    if (major != other.major)
        return major < other.major;
    if (minor != other.minor)
        return minor < other.minor;
    if (release != other.release)
        return release < other.release;
    return build < other.build;
}
