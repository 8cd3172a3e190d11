// The VDError a piece of test code throws.
#pragma once

#include "VDError.h"

#include <gtest/gtest.h>

#include <utility>

// The error's code, or 0 when body returns normally. Any other exception
// passes through, so that the test reports it instead of mistaking it for
// success.
template <class Body> int ErrorCode(Body&& body)
{
    try
    {
        std::forward<Body>(body)();
    }
    catch (const VDError& e)
    {
        return e.code;
    }
    return 0;
}

// The whole error, for checks of its message or detail; fails the test when
// body returns normally.
template <class Body> VDError Raised(Body&& body)
{
    try
    {
        std::forward<Body>(body)();
    }
    catch (const VDError& error)
    {
        return error;
    }
    ADD_FAILURE() << "no VDError raised";
    return VDError();
}
