// The desktop's wastebasket: the freedesktop trash in the user's data folder
// ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash), where the file managers
// show the file and can put it back.
#pragma once

#include <string>

// Moves the file at path into the trash: its record (Trash/info/NAME.trashinfo,
// with the original path and the time) is made first, then the file moves to
// Trash/files/NAME, NAME being the file's name or, when that is taken, the name
// with " 2", " 3" ... before its extension. Only regular files and symbolic
// links are moved. Across file systems the file is copied and the original
// removed only when the copy is complete. Answers 0, or the errno value of the
// step that failed (nothing is left half done); trashedAs receives the path of
// the file in the trash.
int PlatformMoveToTrash(const std::string& path, std::string* trashedAs = nullptr);

// The trash folder in use ($XDG_DATA_HOME/Trash or ~/.local/share/Trash); empty
// when neither the variable nor a home folder is known.
std::string PlatformTrashFolder();
