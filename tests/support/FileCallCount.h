// The calls into the file system a thread makes (opening, looking at and listing files), counted
// while a FileCallCount of that thread lives: the library's own calls, those of the C++ library's
// file system functions and those of LittleCMS alike. A test program that uses it links
// FileCallCount.cpp and FileCallInterpose.cpp, which stands in front of the C library's functions
// for the whole program; threads that count nothing pay one test of a flag.
#pragma once

#include <memory>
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

// Holds the calls on paths that contain a text, made on any thread but the one that holds, as a
// disk that does not answer would, until released or gone (or the hang limit has passed).
class FileCallHold
{
public:
    explicit FileCallHold(const std::string& pathPart);
    ~FileCallHold();
    FileCallHold(const FileCallHold&) = delete;
    FileCallHold& operator=(const FileCallHold&) = delete;

    void Release();
    // Until a call has come to the hold; false after the hang limit.
    bool WaitHeld();
    // Calls that have gone on past the hold.
    int Passed() const;

    struct State;

private:
    std::shared_ptr<State> Shared;
};
} // namespace tavik_test
