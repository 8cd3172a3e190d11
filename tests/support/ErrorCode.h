// The code of the VDError a piece of test code throws.
#pragma once

#include "VDError.h"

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
