// The calls into the file system a thread makes (opening, looking at and listing files), counted
// while a FileCallCount of that thread lives: the library's own calls, those of the C++ library's
// file system functions and those of LittleCMS alike. A test program that uses it links
// FileCallCount.cpp and FileCallInterpose.cpp, which stands in front of the C library's functions
// for the whole program; threads that count nothing pay one test of a flag.
#pragma once

#include <string>
#include <vector>

namespace tavik_test
{
void NoteFileCall(const char* function, const char* path);

class FileCallCount
{
public:
    FileCallCount();
    ~FileCallCount();
    FileCallCount(const FileCallCount&) = delete;
    FileCallCount& operator=(const FileCallCount&) = delete;

    // The calls so far, each as its function and path ("stat /home/ann/icc/sRGB.icc").
    const std::vector<std::string>& Calls() const { return Seen; }

private:
    friend void NoteFileCall(const char* function, const char* path);
    std::vector<std::string> Seen;
    FileCallCount* Outer;
};
} // namespace tavik_test
