/*
 * Class identity walks Cast up the bases until a name matches, and gives null when none does.
 * Objects are owned by count: construction gives the maker the first reference, and the last
 * Release deletes. So a counted object must live on the heap.
 */
#include "VDObject.h"

VDCastBase* VDCastBase::Cast(const char* className)
{
    return IsClassName(className, "VDCastBase") ? this : nullptr;
}

const char* VDCastBase::ClassName() const
{
    return "VDCastBase";
}

VDObject::VDObject() : RefCount(1)
{
}

VDObject::VDObject(const VDObject& other) : VDCastBase(other), Name(other.Name), RefCount(1)
{
}

VDObject& VDObject::operator=(const VDObject& other)
{
    if (this != &other)
        Name = other.Name;
    return *this;
}

VDObject::~VDObject() = default;

VDCastBase* VDObject::Cast(const char* className)
{
    return IsClassName(className, "VDObject") ? this : VDCastBase::Cast(className);
}

const char* VDObject::ClassName() const
{
    return "VDObject";
}

int32_t VDObject::GetRefCount() const
{
    return RefCount.load(std::memory_order_acquire);
}

int32_t VDObject::AddRef()
{
    // Relaxed order is enough, as the caller already holds a reference.
    return RefCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

int32_t VDObject::Release()
{
    // The decrement and the read of the result are one operation, so of two
    // owners releasing at once exactly one sees 0 and deletes.
    int32_t count = RefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0)
        delete this;
    // The local copy is returned because the object may be gone.
    return count;
}

void VDObject::SetName(const VDString& name)
{
    Name = name;
}

VDString VDObject::GetName() const
{
    return Name;
}
