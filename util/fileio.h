// File access through thin wrappers that report failure the DOS way: a -1 result and the DOS
// error code in LastFileError. Every program of the kit reaches files only through these.
#pragma once

#include "platform/dos_codes.h" // DosError: the codes LastFileError holds

#include <cstdint>
#include <functional>

namespace qs {

// DOS code of the last file-system step; 0 after success. One per thread, so that threads that
// each work on their own files (the layout's packers) do not see each other's codes.
extern thread_local std::uint16_t LastFileError;

using FileHandle = int;
inline constexpr FileHandle kInvalidHandle = -1;

// Open modes (the DOS access byte): 0 read only, 1 write only, 2 read and write. A file whose
// owner may not write (the DOS read-only attribute) refuses writers with 5.
inline constexpr int kOpenRead = 0;
inline constexpr int kOpenWrite = 1;
inline constexpr int kOpenReadWrite = 2;

// Seek origins.
inline constexpr int kSeekSet = 0;
inline constexpr int kSeekCur = 1;
inline constexpr int kSeekEnd = 2;

FileHandle FileOpen(const char* path, int mode);
FileHandle FileCreate(const char* path, int attributes);
int FileClose(FileHandle handle);
std::int32_t FileSeek(FileHandle handle, std::int32_t offset, int origin);
// Count results: bytes moved, or -1. A write that stores fewer bytes than asked is a failure
// (-1 with code 39), so callers never mistake a full disk for success.
std::int32_t FileRead(FileHandle handle, void* buffer, std::uint32_t count);
std::int32_t FileWrite(FileHandle handle, const void* buffer, std::uint32_t count);
// One read of a regular file's start or next piece: fewer bytes than asked only at its end.
// For probes that look at a file once; never waits on a handle that has nothing ready.
std::int32_t FileReadOnce(FileHandle handle, void* buffer, std::uint32_t count);
// 0 or the DOS code; a success leaves LastFileError as it was. A read-only file (its owner
// may not write) is refused with 5 and stays, like a directory.
int FileDelete(const char* path);
// Size of the first non-directory entry matching path (wildcards allowed), or 0. Wildcards
// in the file-name part match with the directory search's MatchFileName, the DOS 8.3 rule
// ("*.*" every name, "*" names without an extension, a "*" ends its part, letters in any
// case); "first" is in name order, as host directories have no fixed order.
// A miss leaves 2 (3 when the directory is missing), never 18.
std::uint32_t FileSize(const char* path);
// Only read-only (01h) has a host meaning: it clears every write permission, its absence
// gives the owner write permission back. The code is left in LastFileError.
void FileSetAttributes(const char* path, std::uint8_t attributes);
// Packed DOS date (high word) and time (low word), taken as local time; sets the modification
// (and access) time. The code is left in LastFileError.
void FileSetTime(const char* path, std::uint32_t dosDateTime);

// Sees every block before it is written (a final empty block when the source ends); false stops.
using CopyBlockCallback = std::function<bool(const std::uint8_t* data, std::uint32_t count)>;
// 0, -1 when the callback stopped, or the DOS code of the failing read or write.
int FileCopyBlocks(FileHandle source, FileHandle target, std::int32_t count,
                   const CopyBlockCallback& callback);

// Message texts for the codes 500..999; modules register constant texts at start-up.
void RegisterErrorText(int code, const char* text);
void ClearErrorTexts();
// The registered text, or nullptr for an empty entry or a code outside 500..999.
const char* ErrorText(int code);

} // namespace qs
