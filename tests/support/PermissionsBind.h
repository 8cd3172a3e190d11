// File permissions that bind the test even when it runs as the super-user, as
// CI does: for the object's life the calling thread lowers the capabilities
// that override them (they stay permitted and are raised again afterwards).
// Capabilities belong to a thread: code under test must run on this one.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class PermissionsBind
{
public:
    PermissionsBind()
    {
        header.version = _LINUX_CAPABILITY_VERSION_3;
        header.pid = 0;
        if (::syscall(SYS_capget, &header, saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
        for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        changed = ::syscall(SYS_capset, &header, lowered) == 0;
    }
    ~PermissionsBind()
    {
        if (changed)
            ::syscall(SYS_capset, &header, saved);
    }
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

    // False when the super-user's override could not be lowered: a test that
    // relies on a permission being denied cannot run then.
    bool Binds() const { return changed || ::geteuid() != 0; }

private:
    __user_cap_header_struct header{};
    __user_cap_data_struct saved[2]{};
    bool changed = false;
};
