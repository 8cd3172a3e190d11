/*
 * Decides whether a file can be handed to the dynamic loader by reading its ELF header and
 * program-header table, without mapping anything. The entry point opens the path, rejects what is
 * not a regular file, and passes the descriptor with its size from fstat to the header and segment
 * checks. Those compare the file with the class, byte order and machine of the running program,
 * and test each range from the file against that size before relying on it.
 */
#include "platform/PlatformSharedObject.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

#if defined(__x86_64__)
const int kMachine = EM_X86_64;
#elif defined(__aarch64__)
const int kMachine = EM_AARCH64;
#elif defined(__i386__)
const int kMachine = EM_386;
#elif defined(__arm__)
const int kMachine = EM_ARM;
#elif defined(__riscv)
const int kMachine = EM_RISCV;
#elif defined(__powerpc64__)
const int kMachine = EM_PPC64;
#elif defined(__s390x__)
const int kMachine = EM_S390;
#else
const int kMachine = EM_NONE;
#endif

const unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
const unsigned char kByteOrder = ELFDATA2MSB;
#else
const unsigned char kByteOrder = ELFDATA2LSB;
#endif

// The machine of the running program, for a build on a machine missing above.
int OwnMachine()
{
    // The constant chosen at compile time wins; on other machines the program's own ELF header
    // supplies the number, and EM_NONE comes back if that cannot be read.
    if (kMachine != EM_NONE)
        return kMachine;
    ElfW(Ehdr) header;
    const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return EM_NONE;
    const bool read = ::pread(fd, &header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
    ::close(fd);
    return read ? header.e_machine : EM_NONE;
}

// Fills the whole buffer or fails: pread may return fewer bytes than asked, so the loop advances
// until size reaches 0, and an end of file before that gives false.
bool ReadAt(int fd, void* buffer, size_t size, uint64_t offset)
{
    char* p = static_cast<char*>(buffer);
    while (size > 0)
    {
        const ssize_t got = ::pread(fd, p, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        p += got;
        size -= static_cast<size_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

// The range [offset, offset + size) lies inside a file of fileSize bytes.
bool Inside(uint64_t offset, uint64_t size, uint64_t fileSize)
{
    // Subtracting after the first test avoids a sum that could wrap: offset 0xFFFFFFFFFFFFFFF0
    // plus size 0x20 would come out as 0x10 and seem to fit.
    return offset <= fileSize && size <= fileSize - offset;
}

int Check(int fd, uint64_t fileSize)
{
    ElfW(Ehdr) header;
    if (fileSize < sizeof header || !ReadAt(fd, &header, sizeof header, 0))
        return ENOEXEC;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != kClass ||
        header.e_ident[EI_DATA] != kByteOrder || header.e_ident[EI_VERSION] != EV_CURRENT ||
        header.e_version != EV_CURRENT || header.e_type != ET_DYN)
        return ENOEXEC;
    const int machine = OwnMachine();
    // With EM_NONE the running machine is unknown, so this comparison is skipped rather than
    // refusing every library.
    if (machine != EM_NONE && header.e_machine != machine)
        return ENOEXEC;

    // PN_XNUM moves the real count elsewhere; no library needs that many segments.
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 || header.e_phnum >= PN_XNUM)
        return ENOEXEC;
    // The limit on e_phnum keeps this product small, under 4 MB even with 56-byte entries, so
    // neither it nor the vector below can grow out of hand.
    const uint64_t tableSize = uint64_t(header.e_phnum) * sizeof(ElfW(Phdr));
    if (!Inside(header.e_phoff, tableSize, fileSize))
        return ENOEXEC;
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!ReadAt(fd, segments.data(), static_cast<size_t>(tableSize), header.e_phoff))
        return ENOEXEC;

    int loadable = 0;
    for (const ElfW(Phdr) & segment : segments)
    {
        if (!Inside(segment.p_offset, segment.p_filesz, fileSize))
            return ENOEXEC;
        if (segment.p_type == PT_LOAD)
        {
            // Memory beyond p_filesz is zero-filled, so a segment may be larger in memory than in
            // the file but not the reverse.
            if (segment.p_filesz > segment.p_memsz)
                return ENOEXEC;
            ++loadable;
        }
    }
    return loadable > 0 ? 0 : ENOEXEC;
}

} // namespace

int PlatformCheckSharedObject(const char* path)
{
    if (path == nullptr || *path == '\0')
        return ENOENT;
    // Non-blocking, so that a FIFO in the file's place cannot hold the caller.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno != 0 ? errno : ENOENT;
    struct stat info;
    int result = 0;
    if (::fstat(fd, &info) != 0)
        result = errno != 0 ? errno : EIO;
    else if (S_ISDIR(info.st_mode))
        result = EISDIR;
    else if (!S_ISREG(info.st_mode))
        result = ENOEXEC;
    else
        result = Check(fd, static_cast<uint64_t>(info.st_size));
    ::close(fd);
    return result;
}
