/*
 * Turns result codes into the words users see and builds failed statuses, so every module reports
 * an error through one status type and one code-to-text lookup.
 */
#include "util/status.h"

#include "util/fileio.h"

namespace qs {

// A non-empty reason always wins; the code's description is the fallback, so a status with code 2
// and no reason reads "file not found".
std::string Status::Message() const {
    return reason.empty() ? DescribeDosError(code) : reason;
}

// Only the code is adjusted and the reason is kept as given: FailedWith(0, "bad size") yields
// general failure with the words "bad size".
Status FailedWith(int code, std::string reason) {
    return Status{code == 0 ? DosError::kGeneralFailure : code, std::move(reason)};
}

// Codes in the switch get fixed words; any other code goes to ErrorText, and only when that gives
// null is the number shown, e.g. 87 becomes "DOS error 87".
std::string DescribeDosError(int code) {
    switch (code) {
    case DosError::kNone:
        return "success";
    case -1:
        return "stopped";
    case DosError::kFileNotFound:
        return "file not found";
    case DosError::kPathNotFound:
        return "path not found";
    case DosError::kTooManyOpenFiles:
        return "too many open files";
    case DosError::kAccessDenied:
        return "access denied";
    case DosError::kInvalidHandle:
        return "invalid handle";
    case DosError::kNotEnoughMemory:
        return "not enough memory";
    case DosError::kInvalidAccess:
        return "invalid access code";
    case DosError::kInvalidDrive:
        return "invalid drive";
    case DosError::kNoMoreFiles:
        return "no more files";
    case DosError::kGeneralFailure:
        return "general failure";
    case DosError::kDiskFull:
        return "disk full";
    case DosError::kFileExists:
        return "file exists";
    default:
        break;
    }
    if (const char* text = ErrorText(code); text != nullptr) {
        return text;
    }
    return "DOS error " + std::to_string(code);
}

} // namespace qs
