// Root of the base library's class tree: identity by class name, an
// intrusive reference count and an object name.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

#include "VDString.h"

// Identity by name lets code that only holds a base pointer ask "are you a
// VDFilter?" without RTTI across module boundaries. Every class that overrides
// Cast compares the name with its own and otherwise defers to its base.
class VDCastBase
{
public:
    virtual VDCastBase* Cast(const char* className);
    virtual const char* ClassName() const;
    virtual ~VDCastBase() = default;

protected:
    static bool IsClassName(const char* className, const char* ownName)
    {
        return className != nullptr && std::strcmp(className, ownName) == 0;
    }
};

class VDObject : public VDCastBase
{
public:
    VDObject();
    // A copy is a new object: it takes the name but starts with its own count.
    VDObject(const VDObject& other);
    VDObject& operator=(const VDObject& other);

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;
    ~VDObject() override;

    virtual int32_t GetRefCount() const;
    virtual int32_t AddRef();
    // Deletes the object when the count reaches 0; returns the new count.
    virtual int32_t Release();
    virtual void SetName(const VDString& name);
    virtual VDString GetName() const;

private:
    VDString Name;
    std::atomic<int32_t> RefCount;
};
