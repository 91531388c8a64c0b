// The kit's one error vocabulary below the DOS-style surfaces (LastFileError, result codes,
// boolean loaders): a status is a result code plus, where it helps, a reason in words.
//
// Codes: 0 success; a DOS error code below 500 (2 file not found, 5 access denied, 39 disk
// full, ...); a registered code of 500..999 (the archive's 900..903); -1 stopped (a callback or
// the user refused). DescribeDosError turns any of them into the words users see; modules add
// their 500..999 texts with RegisterErrorText and never keep tables of their own.
#pragma once

#include <string>

namespace qs {

struct [[nodiscard]] Status {
    int code = 0;
    // More specific words than the code's description ("the script text is 70000 bytes
    // long; ..."); empty when the code says it all.
    std::string reason;

    bool ok() const { return code == 0; }
    // What a user is told: the reason, or else the code's description.
    std::string Message() const;
};

inline Status Success() {
    return Status{};
}
// A failure with `code` (never 0: a code of 0 becomes 31, general failure, so a failure is
// never mistaken for success).
Status FailedWith(int code, std::string reason = {});

// Words for a code: "file not found", "access denied", "disk full", the registered text of
// 500..999 ("Incorrect file checksum"), "stopped" for -1, "DOS error N" for any other code.
std::string DescribeDosError(int code);

} // namespace qs
