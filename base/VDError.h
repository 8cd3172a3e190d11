// The one exception type of the system, thrown by value and caught by reference.
#pragma once

enum VDErrorCode
{
    VDNoErr = 0,
    VDUndefProc = 1,
    VDUnexpectedErr = 2,
    VDArgErr = 3,
    VDMemFullErr = 4,
    VDBufferError = 5,
    VDBufferTooSmall = 6,
    VDIndexError = 7,
    VDEOFReached = 8,
    VDNotFound = 9,
    VDWrongDataType = 10,
    VDFileInvalidDesc = 11,
    VDFileNotOpen = 12,
    VDFileLengthFailed = 13,
    VDFileSeekFailed = 14,
    VDFilePosFailed = 15,
    VDFileReadFailed = 16,
    VDFileWriteFailed = 17,
    VDFileAccessErr = 18,
    VDFormatErr = 19,
    VDPtrInvalid = 20,
    VDStringInvalid = 21,
    VDDivZero = 22,
    VDDimMismatch = 23,
    VDSingularMatrixErr = 24,
    VDMatrixSVDErr = 25,
    VDLibraryNLoadErr = 26,
    VDCreateObjectErr = 27,
    VDIllegalMeasurementData = 28,
    VDInvalidGammaTable = 29,
    VDInvalidICCTag = 31,
    VDMissingICCTag = 32,
    VDMissingICCTagData = 33,
    VDInvalidTrafo = 34,
    VDTrafoCreationErr = 35,
    VDICCProfileClassErr = 36,
    VDInvalidFileSpec = 37,
    VDIllegalMeasureMode = 38,
    VDMeasDeviceNotFound = 39,
    VDVideocardHasNoGammaTable = 40,
    VDCalibrationFailed = 41,
    VDGeneralErr = 42,
    VDIOErr = 43,
    VDMathErr = 44,
    VDTrafoErr = 45,
    VDColorErr = 46,
    VDColorTrafoErr = 47,
    VDICCTrafoErr = 48,
    VDNoSystemProfile = 49,
    VDSystemProfileNotSet = 50,
    VDOutOfRange = 51,
    VDSyntaxError = 52,
    VDDBError = 53,
    VDCommandNotFound = 54,
    VDObjectNotFound = 55,
    VDCancel = 56,
    VDWrongObjectType = 57,
    VDResourceNotFound = 58,
    VDNoMeasurementData = 59,
    VDMeasureCommunicationError = 60,
    VDMeasureUnexpectedReply = 61,
    VDPDFError = 62,
    VDVersionErr = 63,
    VDDecodeErr = 64,
    VDMonitorNotFound = 66,
    VDThreadError = 67,
    VDSystemError = 68,
    VDDirCreationError = 69,
    VDWrongSensorPosition = 70,
    VDMeasureFailed = 71,
    VDCustomError = 72,
    VDTimeout = 73,
    VDDeviceError = 74,
    VDFeatureMissing = 75,
    VDWarningErr = 76,
    VDErrReadOnly = 77,
    VDFlatteningFailed = 78,
    VDSpotColorNotFound = 79,
    VDSpotColorLibNotFound = 80,
    VDInitializationError = 81,
    VDAssignedProfileNotFound = 82,
    VDPantoneLiveError = 83,
    VDUnknownDstProfile = 85,
    VDSpotColorDisplayInfoNotSupported = 88,
    VDMissingJobTicket = 89,
    VDMissingJobData = 90,
    VDMorvexPresetNotFound = 91,
    VDWrongFileType = 92,
};

// An error record. The three texts are private heap copies (absent = nullptr,
// which is not the same as an empty text). Building one with the full
// constructor writes it to the debug log (category 3) unless the code is 0 or
// 56 or flag bit 0 is set; copying, assigning and Set never log.
class VDError
{
public:
    int code;
    char* message;
    char* file; // base name of the throwing source file, class prefix dropped
    int line;
    int flags; // bit 0: do not log
    char* detail;

    VDError() noexcept;
    VDError(int code, const char* message = nullptr, const char* file = nullptr, int line = 0, int flags = 0,
            const char* detail = nullptr);
    VDError(const VDError& other);
    VDError& operator=(const VDError& other);
    ~VDError();

    // Replaces every field without logging (for stored, not thrown, error records).
    void Set(int code, const char* message = nullptr, const char* file = nullptr, int line = 0, int flags = 0,
             const char* detail = nullptr);
};

// Throws VDSystemError (68) with "System error: <errorNumber>", followed by one
// blank and text when text is not empty.
[[noreturn]] void VDThrowSystemError(int errorNumber, const char* text, int flags = 0);

#define VDTHROW(code) throw VDError((code), nullptr, __FILE__, __LINE__)
#define VDTHROWMSG(code, msg) throw VDError((code), (msg), __FILE__, __LINE__)
