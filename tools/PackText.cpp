// Build tool: checks that a plain string file parses as a key/value text and
// writes it packed, the form in which the program loads its string files.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "VDDataBase.h"
#include "VDEncryption.h"
#include "VDError.h"

// Reads the whole input into memory, parses it as a trial run, then packs the text and puts it in
// place by way of a temporary file. Returns 2 for wrong usage, 1 for a failed step and 0 on
// success.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: PackText <plain input> <packed output>\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input)
    {
        std::fprintf(stderr, "PackText: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    // The length is cast to int below; this limit lies 15 under the largest 32-bit int, so the
    // cast cannot turn negative.
    if (bytes.size() > 0x7FFFFFF0u)
    {
        std::fprintf(stderr, "PackText: %s is too large\n", argv[1]);
        return 1;
    }

    VDString text(bytes.data(), static_cast<int>(bytes.size()));
    try
    {
        // Only the parse matters here, and the parsed data is dropped. It must come before
        // packing, as it needs the plain text; a VDError leaves the output file untouched.
        VDDataBase check;
        check.ReadFromString(text);
        VDPackText(text);
    }
    catch (const VDError& error)
    {
        std::fprintf(stderr, "%s: error %d %s\n", argv[1], error.code, error.message ? error.message : "");
        return 1;
    }

    const std::string temporary = std::string(argv[2]) + ".tmp";
    {
        // The inner block closes the stream, flushing its buffer, before the rename below.
        std::ofstream output(temporary, std::ios::binary | std::ios::trunc);
        output.write(text.c_str(), text.Length());
        if (!output)
        {
            std::fprintf(stderr, "PackText: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0)
    {
        std::fprintf(stderr, "PackText: cannot write %s\n", argv[2]);
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
