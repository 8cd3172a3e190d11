// Whether a file is a shared object that the dynamic loader of this machine
// can map safely. The loader maps every loadable segment straight from the
// file and touches them while it binds the library: a segment that lies
// beyond the end of a truncated file faults inside the loader (SIGBUS) before
// it can report anything. So a file is checked before it is handed over.
#pragma once

// 0 when path names a complete ELF shared object of this machine's class,
// byte order and architecture: the header, the program-header table and every
// loadable segment's bytes lie inside the file. Otherwise an error number:
// the one of opening or reading the file (ENOENT, EACCES, ENAMETOOLONG ...),
// EISDIR for a folder, ENOEXEC for anything that is not such a file.
int PlatformCheckSharedObject(const char* path);
