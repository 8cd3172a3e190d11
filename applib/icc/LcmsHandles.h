// Owning handles of LittleCMS profiles and transforms: closed and deleted when they go.
#pragma once

#include <memory>

#include <lcms2.h>

struct LcmsProfileCloser
{
    void operator()(void* profile) const
    {
        if (profile)
            cmsCloseProfile(profile);
    }
};
typedef std::unique_ptr<void, LcmsProfileCloser> LcmsProfile;

struct LcmsTransformDeleter
{
    void operator()(void* transform) const
    {
        if (transform)
            cmsDeleteTransform(transform);
    }
};
typedef std::unique_ptr<void, LcmsTransformDeleter> LcmsTransform;
