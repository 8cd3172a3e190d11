/*
 * Makes a random UUID as text: sixteen bytes come from getrandom, or from /dev/urandom when that
 * fails, then the version and variant bits are set and the bytes written as hexadecimal.
 */
#include "PlatformUuid.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace
{

int ReadRandom(uint8_t* bytes, size_t count)
{
    size_t done = 0;
    // A call may deliver fewer bytes than asked, so the loop goes on from done; an interrupted
    // call is repeated, and another failure leads to the device.
    while (done < count)
    {
        const ssize_t r = getrandom(bytes + done, count - done, 0);
        if (r > 0)
        {
            done += static_cast<size_t>(r);
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        break;
    }
    if (done == count)
        return 0;

    // Kernels without getrandom still have the device.
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    done = 0;
    while (done < count)
    {
        const ssize_t r = read(fd, bytes + done, count - done);
        if (r > 0)
            done += static_cast<size_t>(r);
        else if (!(r < 0 && errno == EINTR))
            break;
    }
    const int err = done == count ? 0 : (errno ? errno : EIO);
    close(fd);
    return err;
}

} // namespace

int PlatformCreateUuid(std::string& text)
{
    text.clear();
    uint8_t bytes[16];
    const int err = ReadRandom(bytes, sizeof bytes);
    if (err)
        return err;
    // Only the high bits are replaced: 0xAB in byte 6 becomes 0x4B, and 0xFF in byte 8 becomes
    // 0xBF.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4: random
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant

    static const char hex[] = "0123456789abcdef";
    text.reserve(36);
    for (int i = 0; i < 16; ++i)
    {
        // Hyphens before these bytes give 32 digits plus 4, the 36 reserved.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 15];
    }
    return 0;
}
