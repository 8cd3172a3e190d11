// Numbered special folders, the program's own path and the working folder, on POSIX.
#pragma once

#include <string>
#include <vector>

// The folder text of special folder number 0 to 24 (see the table in
// PlatformFolders.cpp), with "/" separators and no guarantee that the folder
// exists; empty when the number has no place here or is out of range.
// errorNumber (when given) receives the system's error number for a place
// that could not be determined (only the working folder can fail that way).
std::string PlatformSpecialFolder(int number, int* errorNumber = nullptr);

// Every folder that holds colour profiles: the user's own folder (the one
// that special folders 1 to 3 name, where profiles are installed) first, then
// the system-wide folder, which is only read.
std::vector<std::string> PlatformColourProfileFolders();

// The user's own data folder ($XDG_DATA_HOME, else ~/.local/share), where a program keeps
// what the user makes with it; empty when there is no home folder.
std::string PlatformUserDataFolder();

// The user's documents folder (special folders 6 and 7): $XDG_DOCUMENTS_DIR, else the entry of
// user-dirs.dirs, else ~/Documents when it exists, else the home folder; empty without a home.
std::string PlatformDocumentsFolder();

// Makes the folder and every missing folder above it (each readable by the user only). 0 when it
// is a folder afterwards, else the error number (ENOTDIR: a file is in the way).
int PlatformMakeFolders(const std::string& path);

// The user's own colour-profile folder ($XDG_DATA_HOME/icc, else ~/.local/share/icc), made when
// missing; 0 or the error number. folder receives its path either way (empty without a home).
int PlatformMakeUserProfileFolder(std::string& folder);

// Full path of the running executable; 0 or the error number.
int PlatformGetProgramPath(std::string& path);

// The process's working folder; 0 or the error number.
int PlatformGetWorkingFolder(std::string& path);
int PlatformSetWorkingFolder(const char* path);
