// Keeps an environment variable for the length of a scope (a test, a fixture), then puts back what
// it was before, unset included.
#pragma once

#include <cstdlib>
#include <string>

namespace tavik_test
{
class EnvironmentScope
{
public:
    // A null value unsets the variable for the scope.
    EnvironmentScope(const char* name, const char* value) : Name(name)
    {
        const char* old = std::getenv(name);
        Had = old != nullptr;
        Old = old ? old : "";
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    EnvironmentScope(const char* name, const std::string& value) : EnvironmentScope(name, value.c_str()) {}
    ~EnvironmentScope()
    {
        if (Had)
            ::setenv(Name.c_str(), Old.c_str(), 1);
        else
            ::unsetenv(Name.c_str());
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    std::string Name;
    std::string Old;
    bool Had;
};
} // namespace tavik_test
