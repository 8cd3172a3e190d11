// The text form of a VDDataBase: one reader for a whole text in memory, one
// that reads a stream character by character, and the writer. Each is made on
// the stack for one call and keeps nothing between calls.
#pragma once

#include "VDObject.h"
#include "VDString.h"

class VDDataBase;
class VDStream;

// Nesting deeper than this is refused as malformed (VDFormatErr), so that a
// hostile text cannot exhaust the stack of the reader or of the destructors.
const int kVDDataBaseMaxDepth = 256;

class VDDataBaseReadFromString : public VDObject
{
public:
    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    // Replaces the entries of db by those of the text and records its line end.
    void Read(VDDataBase& db, const char* text, int length);
    // Reads the text as Read reads text.ConvertLineEnds(lineEnd), for a line
    // end made of CR and LF, without making the converted copy: the line ends
    // that reach the database are those inside quoted keys and values. False,
    // with nothing read, for any other line end.
    bool ReadConvertingLineEnds(VDDataBase& db, const char* text, int length, const char* lineEnd);
};

class VDDataBaseReadFromStream : public VDObject
{
public:
    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    // The same grammar read from a seekable stream; no byte-order mark is
    // skipped and the database's line end stays as it was.
    void Read(VDDataBase& db, VDStream& stream);
};

class VDDataBaseWriteString : public VDObject
{
public:
    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    // flags bit 1: angle style, every key and value quoted.
    VDString& Write(const VDDataBase& db, VDString& output, int flags);
};
