// Runs a test with the program folder as working folder, where the windows find their pictures
// by bare name (as start-up arranges in the program); the previous folder comes back after.
#pragma once

#include <cstdlib>

#include <wx/filefn.h>
#include <wx/string.h>

namespace tavik_test
{
class InProgramFolder
{
public:
    InProgramFolder() : Previous(wxGetCwd())
    {
        const char* folder = std::getenv("TAVIK_PROGRAM_DIR");
        if (folder && *folder)
            wxSetWorkingDirectory(wxString::FromUTF8(folder));
    }
    ~InProgramFolder() { wxSetWorkingDirectory(Previous); }
    InProgramFolder(const InProgramFolder&) = delete;
    InProgramFolder& operator=(const InProgramFolder&) = delete;

private:
    wxString Previous;
};
} // namespace tavik_test
