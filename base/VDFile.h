// A file on disk as a stream, opened through the C runtime.
#pragma once

#include <cstdio>

#include "VDArray.h"
#include "VDFileSpec.h"
#include "VDStream.h"

// File modes.
enum
{
    VDFileModeNone = 0,
    VDFileModeRead = 1,
    VDFileModeWrite = 2,  // created or emptied
    VDFileModeUpdate = 3, // read and write; created empty when missing
};

// Open flags.
enum
{
    VDFileOpenText = 1,        // text mode
    VDFileOpenReport = 2,      // raise on failure
    VDFileOpenNativeFirst = 4, // reading: try the native path before the stored one
    VDFileOpenNoInherit = 8,   // not inherited by child processes
};

class VDFile : public VDStream
{
public:
    VDFile() = default;
    // Keeps spec and mode without opening: the first operation that needs the file opens it.
    VDFile(const VDFileSpec& spec, int mode);
    // Closes the file; a failure to close is not reported from here.
    ~VDFile() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;
    // "VDFile", a tab and the path as stored.
    VDString GetName() const override;

    int64_t Read(void* buffer, int64_t count, int64_t* done = nullptr) override;
    int64_t Write(const void* data, int64_t count, int64_t* done = nullptr) override;
    void Seek(int64_t offset, int origin) override;
    int64_t Tell() override;
    bool IsSeekable() override;

    virtual void SetFileSpec(const VDFileSpec& spec);
    virtual VDFileSpec GetFileSpec() const;
    // Opens the file unless one is open already. Without VDFileOpenReport a
    // failure leaves the file closed and only records the mode.
    virtual void Open(int mode, int flags = 0);
    // Closes the file; mode becomes 0. Data that cannot be written out when a
    // file opened for writing is closed raise VDFileWriteFailed.
    virtual void Close();
    virtual int64_t GetLength();
    virtual bool IsOpen() const;
    virtual int GetMode() const;
    // The rest of the file from the current position, unconverted; at most
    // maxBytes when that is not 0. VDOutOfRange above 2,147,483,647 bytes.
    virtual VDString ReadAll(int64_t maxBytes = 0);
    virtual VDArray<uint8_t> ReadAllBytes(int64_t maxBytes = 0);

private:
    enum LastAccess
    {
        kNoAccess,
        kReading,
        kWriting,
    };

    void OpenForAccess(bool reading, bool writing);
    int64_t CountToRead(int64_t maxBytes);
    // The C runtime needs a positioning call between reading and writing an update stream.
    void SwitchAccess(LastAccess access);

    FILE* file = nullptr;
    VDFileSpec spec;
    int mode = 0;
    LastAccess lastAccess = kNoAccess;
};
