/*
 * Implements the DOS-style file wrappers over the platform host calls. Most entry points clear
 * LastFileError, make one host call and pass its HostResult through Finish, which turns a failure
 * into -1 with the DOS code left in LastFileError. Reads and writes keep counts within INT32_MAX
 * so the signed count result can hold them. FileSize resolves a wildcard by listing the directory
 * and matching with MatchFileName. FileCopyBlocks is built on FileRead and FileWrite and reads
 * their codes back from LastFileError. A fixed table holds registered texts for the codes
 * 500..999.
 */
#include "util/fileio.h"

#include "platform/directory.h"
#include "platform/file.h"
#include "util/file_stamp.h"
#include "util/search.h"
#include "util/text.h"

#include <array>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// Starts at 0 in every new thread.
thread_local std::uint16_t LastFileError = 0;

namespace {

constexpr std::uint8_t kAttrReadOnly = 0x01;
constexpr unsigned kOwnerWrite = 0200;
constexpr std::uint32_t kCopyBlockSize = 16384;

// Writes LastFileError only on failure, so callers clear it first; on success the host value is
// narrowed to 32 bits as it stands.
std::int32_t Finish(const platform::HostResult& result) {
    if (!result.ok()) {
        LastFileError = result.error;
        return -1;
    }
    return static_cast<std::int32_t>(result.value);
}

// A read by `read`, with the checks every read shares: no buffer is a failure, and no more
// is asked for than the count result can say.
std::int32_t ReadWith(platform::HostResult (*read)(int, void*, std::size_t), FileHandle handle,
                      void* buffer, std::uint32_t count) {
    // Cleared here because Finish leaves the code alone on success.
    LastFileError = 0;
    if (buffer == nullptr && count > 0) {
        LastFileError = DosError::kGeneralFailure;
        return -1;
    }
    // A request of 0x80000000 bytes is made as 0x7FFFFFFF, so a full read still returns a
    // non-negative count; the caller just sees fewer bytes than asked.
    const std::uint32_t wanted = count > INT32_MAX ? INT32_MAX : count;
    return Finish(read(handle, buffer, wanted));
}

// Saturates instead of wrapping: a 5 GiB file reports 4294967295, not 1 GiB.
std::uint32_t ClampSize(std::uint64_t size) {
    return size > 0xFFFFFFFFULL ? 0xFFFFFFFFU : static_cast<std::uint32_t>(size);
}

// Indexed by code minus 500; value-initialised, so every entry starts as nullptr. Only the pointer
// is kept, so a registered text must outlive its lookups.
std::array<const char*, 500> gErrorTexts{};

} // namespace

FileHandle FileOpen(const char* path, int mode) {
    LastFileError = 0;
    return Finish(platform::HostOpen(path, mode));
}

FileHandle FileCreate(const char* path, int attributes) {
    LastFileError = 0;
    // Of the attribute byte only the read-only bit reaches the host; every other bit is dropped.
    return Finish(platform::HostCreate(path, (attributes & kAttrReadOnly) != 0));
}

int FileClose(FileHandle handle) {
    LastFileError = 0;
    return Finish(platform::HostClose(handle));
}

std::int32_t FileSeek(FileHandle handle, std::int32_t offset, int origin) {
    LastFileError = 0;
    const auto result = platform::HostSeek(handle, offset, origin);
    // Checked before Finish, which would narrow the position silently: a position of 3 GiB would
    // wrap to a negative value and look like a failure.
    if (result.ok() && result.value > INT32_MAX) {
        LastFileError = DosError::kGeneralFailure; // beyond what a DOS position can say
        return -1;
    }
    return Finish(result);
}

std::int32_t FileRead(FileHandle handle, void* buffer, std::uint32_t count) {
    return ReadWith(platform::HostRead, handle, buffer, count);
}

std::int32_t FileReadOnce(FileHandle handle, void* buffer, std::uint32_t count) {
    return ReadWith(platform::HostReadOnce, handle, buffer, count);
}

std::int32_t FileWrite(FileHandle handle, const void* buffer, std::uint32_t count) {
    LastFileError = 0;
    if (buffer == nullptr && count > 0) {
        LastFileError = DosError::kGeneralFailure;
        return -1;
    }
    if (count > INT32_MAX) {
        // The count result could not say how much was stored.
        LastFileError = DosError::kGeneralFailure;
        return -1;
    }
    return Finish(platform::HostWrite(handle, buffer, count));
}

int FileDelete(const char* path) {
    // A file its owner may not write carries the DOS read-only attribute, which refuses a
    // delete as it refuses a writer. A link is removed whatever its target allows.
    platform::HostFileInfo info;
    // Only a successful stat of a regular file without owner write is refused here; a null path or
    // a failed stat falls through to HostUnlink, which then supplies the code.
    if (path != nullptr && platform::HostStat(path, info, false).ok() && info.isRegular &&
        (info.permissions & kOwnerWrite) == 0) {
        LastFileError = DosError::kAccessDenied;
        return DosError::kAccessDenied;
    }
    const auto result = platform::HostUnlink(path);
    if (!result.ok()) {
        LastFileError = result.error;
        return result.error;
    }
    return 0;
}

std::uint32_t FileSize(const char* path) {
    LastFileError = 0;
    // An empty path is code 2 with no host call at all.
    if (path == nullptr || *path == '\0') {
        LastFileError = DosError::kFileNotFound;
        return 0;
    }
    const std::string_view full(path);
    const auto slash = full.rfind('/');
    const std::string_view namePart =
        slash == std::string_view::npos ? full : full.substr(slash + 1);
    const bool wild = namePart.find_first_of("*?") != std::string_view::npos;

    if (!wild) {
        platform::HostFileInfo info;
        const auto result = platform::HostStat(path, info);
        if (!result.ok()) {
            LastFileError = result.error;
            return 0;
        }
        if (info.isDirectory) {
            LastFileError = DosError::kFileNotFound; // directories never match
            return 0;
        }
        return ClampSize(info.size);
    }

    // Without a slash the current directory is listed; for "/X*" the slash is at 0, and "/" is
    // used so that the root does not become an empty directory name.
    std::string directory;
    if (slash == std::string_view::npos) {
        directory = ".";
    } else if (slash == 0) {
        directory = "/";
    } else {
        directory = std::string(full.substr(0, slash));
    }
    std::vector<platform::DirectoryEntry> entries;
    const auto listed =
        platform::ListDirectory(directory.c_str(), entries, platform::EntryFacts::kTarget);
    if (!listed.ok()) {
        LastFileError = listed.error;
        return 0;
    }
    // The first match in the listing wins; entries whose facts say they do not exist, and
    // directories, are passed over.
    for (const auto& entry : entries) {
        // The directory search's own matcher, so both find the same names.
        if (MatchFileName(entry.name, namePart) && entry.facts.exists && !entry.facts.isDirectory) {
            return ClampSize(entry.facts.size);
        }
    }
    LastFileError = DosError::kFileNotFound; // the search ran out: 18 reads as 2 here
    return 0;
}

void FileSetAttributes(const char* path, std::uint8_t attributes) {
    // Assigned whatever the outcome, so a success also overwrites an earlier code.
    LastFileError = SetDosAttributes(path, attributes).error;
}

void FileSetTime(const char* path, std::uint32_t dosDateTime) {
    LastFileError = SetDosTime(path, dosDateTime).error;
}

// A negative count copies as 0. For a count of 40000 the reads ask for 16384, 16384 and 7232
// bytes, and the loop ends once copied reaches 40000. Short reads do not end the copy; only a read
// of 0 bytes or reaching the total does. A count of 0 still makes one read of 0 bytes and shows
// its result to the callback.
int FileCopyBlocks(FileHandle source, FileHandle target, std::int32_t count,
                   const CopyBlockCallback& callback) {
    std::vector<std::uint8_t> buffer(kCopyBlockSize);
    const std::int64_t total = count < 0 ? 0 : count;
    std::int64_t copied = 0;
    for (;;) {
        const auto left = total - copied;
        const auto wanted =
            static_cast<std::uint32_t>(left < kCopyBlockSize ? left : kCopyBlockSize);
        const std::int32_t got = FileRead(source, buffer.data(), wanted);
        if (got < 0) {
            return LastFileError;
        }
        copied += got;
        const auto gotCount = static_cast<std::uint32_t>(got);
        // The callback sees the block before it is written, including a final empty block; a false
        // result returns -1 and leaves LastFileError as the last read left it.
        if (callback && !callback(buffer.data(), gotCount)) {
            return -1;
        }
        if (got > 0) {
            const std::int32_t put = FileWrite(target, buffer.data(), gotCount);
            if (put < 0) {
                return LastFileError;
            }
            // Any write that stores a different count than was read is reported as kDiskFull.
            if (put != got) {
                LastFileError = DosError::kDiskFull;
                return LastFileError;
            }
        }
        if (got == 0 || copied >= total) {
            return 0;
        }
    }
}

void RegisterErrorText(int code, const char* text) {
    // Codes outside 500..999 are ignored; registering a code again replaces its text.
    if (code >= 500 && code <= 999) {
        gErrorTexts[static_cast<std::size_t>(code - 500)] = text;
    }
}

void ClearErrorTexts() {
    // After this ErrorText answers nullptr for every code until texts are registered again.
    gErrorTexts.fill(nullptr);
}

const char* ErrorText(int code) {
    if (code < 500 || code > 999) {
        return nullptr;
    }
    return gErrorTexts[static_cast<std::size_t>(code - 500)];
}

} // namespace qs
