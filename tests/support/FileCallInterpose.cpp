// Stands in front of the C library's file functions for the whole test program, for
// FileCallCount.h, or for the program itself in the preloaded module of FileCallShim.cpp. No
// header that declares them is included: the definitions keep the C names whatever large-file
// renaming the headers would apply, and their own types.
#include <dlfcn.h>

#include <cstdarg>

namespace tavik_test
{
// Defines the C library's path-taking file functions under their own names, so that the program's
// calls arrive here first. Each one finds the next definition of its name, reports the name and
// path to NoteFileCall, and then forwards the arguments and returns the result as it came. What a
// report leads to depends on the NoteFileCall it is linked with: one counts and holds, the other
// logs and delays. Because the report comes first, a wait inside it postpones the real call, and a
// call that goes on to fail is reported as well.
void NoteFileCall(const char* function, const char* path);
}

namespace
{
template <typename Function> Function Next(const char* name)
{
    // RTLD_NEXT starts the search behind the module that holds this code. A lookup from the start
    // could find the wrapper itself, which would then call itself without end. The cast checks
    // nothing, so Function must match the real signature.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// O_CREAT and O_TMPFILE, with which an open takes a mode.
bool TakesMode(int flags)
{
    // O_TMPFILE consists of two bits, one of which is O_DIRECTORY (0200000), so both must be set.
    // Flags of 0200000 alone leave 0200000 after the mask, which is not 020200000, and no mode is
    // read; the caller passed none, and fetching it would be undefined. Flags of 01101 contain
    // 0100, so the mode is read.
    return (flags & 0100) != 0 || (flags & 020200000) == 020200000;
}
} // namespace

// An incomplete type is enough, as the wrappers only pass the pointer on.
struct stat;

// The parameter and argument lists come in their own parentheses, so that their commas do not
// split the macro's arguments. The name serves as the symbol defined, the one looked up and the
// text reported, so the three cannot drift apart. The lookup runs once, at the first call of each
// function.
#define TAVIK_COUNTED_PATH_CALL(name, result, params, args, pathArg)                                         \
    extern "C" result name params                                                                            \
    {                                                                                                        \
        static const auto next = Next<result(*) params>(#name);                                              \
        tavik_test::NoteFileCall(#name, pathArg);                                                            \
        return next args;                                                                                    \
    }

// The 64-bit twins are symbols of their own, and which one a caller reaches depends on how it was
// built, so each needs its wrapper. Calls relative to a folder report the path as given, without
// the folder.
TAVIK_COUNTED_PATH_CALL(stat, int, (const char* path, struct stat* info), (path, info), path)
TAVIK_COUNTED_PATH_CALL(stat64, int, (const char* path, struct stat* info), (path, info), path)
TAVIK_COUNTED_PATH_CALL(lstat, int, (const char* path, struct stat* info), (path, info), path)
TAVIK_COUNTED_PATH_CALL(lstat64, int, (const char* path, struct stat* info), (path, info), path)
TAVIK_COUNTED_PATH_CALL(fstatat, int, (int folder, const char* path, struct stat* info, int flags),
                        (folder, path, info, flags), path)
TAVIK_COUNTED_PATH_CALL(fstatat64, int, (int folder, const char* path, struct stat* info, int flags),
                        (folder, path, info, flags), path)
TAVIK_COUNTED_PATH_CALL(statx, int, (int folder, const char* path, int flags, unsigned mask, void* info),
                        (folder, path, flags, mask, info), path)
TAVIK_COUNTED_PATH_CALL(access, int, (const char* path, int mode), (path, mode), path)
TAVIK_COUNTED_PATH_CALL(faccessat, int, (int folder, const char* path, int mode, int flags),
                        (folder, path, mode, flags), path)
TAVIK_COUNTED_PATH_CALL(realpath, char*, (const char* path, char* resolved), (path, resolved), path)
TAVIK_COUNTED_PATH_CALL(opendir, void*, (const char* path), (path), path)
TAVIK_COUNTED_PATH_CALL(fopen, void*, (const char* path, const char* mode), (path, mode), path)
TAVIK_COUNTED_PATH_CALL(fopen64, void*, (const char* path, const char* mode), (path, mode), path)
TAVIK_COUNTED_PATH_CALL(readlink, long, (const char* path, char* buffer, unsigned long size),
                        (path, buffer, size), path)

#undef TAVIK_COUNTED_PATH_CALL

// The open calls take a mode only when they make a file.
#define TAVIK_COUNTED_OPEN(name, params, args, pathArg)                                                      \
    extern "C" int name params                                                                               \
    {                                                                                                        \
        static const auto next = Next<int(*) params>(#name);                                                 \
        tavik_test::NoteFileCall(#name, pathArg);                                                            \
        unsigned mode = 0;                                                                                   \
        if (TakesMode(flags))                                                                                \
        {                                                                                                    \
            va_list more;                                                                                    \
            va_start(more, flags);                                                                           \
            mode = va_arg(more, unsigned);                                                                   \
            va_end(more);                                                                                    \
        }                                                                                                    \
        return next args;                                                                                    \
    }

TAVIK_COUNTED_OPEN(open, (const char* path, int flags, ...), (path, flags, mode), path)
TAVIK_COUNTED_OPEN(open64, (const char* path, int flags, ...), (path, flags, mode), path)
TAVIK_COUNTED_OPEN(openat, (int folder, const char* path, int flags, ...), (folder, path, flags, mode), path)
TAVIK_COUNTED_OPEN(openat64, (int folder, const char* path, int flags, ...), (folder, path, flags, mode),
                   path)

#undef TAVIK_COUNTED_OPEN
