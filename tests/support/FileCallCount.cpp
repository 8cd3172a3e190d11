// The counting of FileCallCount.h; the calls themselves are caught in FileCallInterpose.cpp.
#include "FileCallCount.h"

namespace
{
thread_local tavik_test::FileCallCount* Counting = nullptr;
thread_local bool Inside = false; // a counted call's own bookkeeping is not counted again
} // namespace

namespace tavik_test
{
FileCallCount::FileCallCount() : Outer(Counting)
{
    Counting = this;
}

FileCallCount::~FileCallCount()
{
    Counting = Outer;
}

void NoteFileCall(const char* function, const char* path)
{
    if (!Counting || Inside)
        return;
    Inside = true;
    Counting->Seen.push_back(std::string(function) + " " + (path ? path : "(null)"));
    Inside = false;
}
} // namespace tavik_test
