// Passwords are kept only as salted hashes. A stored password is a record
//
//     pbkdf2-sha256:<iterations>:<salt, 32 hex digits>:<derived key, 64 hex digits>
//
// made with PBKDF2-HMAC-SHA256 over the password's UTF-8 bytes and a random
// 16-byte salt. The empty record stands for "no password". A password is
// checked by deriving the key again with the record's salt and iteration count
// and comparing in constant time; a record that cannot be read matches nothing.
#pragma once

#include <cstddef>

#include "VDString.h"

// Iterations of a newly made record.
constexpr int kVDwxPasswordIterations = 600000;
// Records with counts outside this range are refused rather than run.
constexpr int kVDwxPasswordMinIterations = 1000;
constexpr int kVDwxPasswordMaxIterations = 10000000;

// A new record for the password (a fresh salt each time). The empty password
// gives the empty record. VDError 68 when no random salt can be had.
VDString VDwxHashPassword(const VDString& password, int iterations = kVDwxPasswordIterations);
// The same for a password given as bytes.
VDString VDwxHashPasswordBytes(const char* password, size_t length, int iterations = kVDwxPasswordIterations);

// Whether the password is the one of the record. The empty record matches
// only the empty password; an unreadable record matches nothing.
bool VDwxCheckPassword(const VDString& password, const VDString& record);
bool VDwxCheckPasswordBytes(const char* password, size_t length, const VDString& record);

// Whether the text is a well-formed record (the empty record included).
bool VDwxIsPasswordRecord(const VDString& record);
