// The host file calls behind the DOS-style wrappers of util/fileio.h. Every call reports its
// outcome as a value plus the DOS error code (0 on success); nothing here touches LastFileError.
#pragma once

#include "platform/dos_codes.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace qs::platform {

struct [[nodiscard]] HostResult {
    std::int64_t value = 0;  // descriptor, byte count or position; -1 on failure
    std::uint16_t error = 0; // DOS code, 0 on success
    bool ok() const { return error == 0; }
};

// mode: 0 read, 1 write, 2 read and write (the DOS access byte's low bits).
HostResult HostOpen(const char* path, int mode);
// Creates or truncates for reading and writing; `readOnly` creates the file without write
// permission (the open descriptor still writes, as with DOS).
HostResult HostCreate(const char* path, bool readOnly);
// Creates a new file for reading and writing, failing with 80 when the name exists.
HostResult HostCreateNew(const char* path, int permissions);
// Opens an existing regular file for reading without ever waiting: anything else (a FIFO, a
// device) is refused with 5 before a byte is read.
HostResult HostOpenRegular(const char* path);
HostResult HostClose(int fd);
// origin 0 start, 1 current, 2 end.
HostResult HostSeek(int fd, std::int64_t offset, int origin);
// Reads until `count` bytes or the end of the file; interrupted calls are resumed.
HostResult HostRead(int fd, void* buffer, std::size_t count);
// One read: up to `count` bytes, fewer at the end of a regular file (0 at its end); a
// descriptor that has nothing ready gives 0 instead of waiting.
HostResult HostReadOnce(int fd, void* buffer, std::size_t count);
// Writes all `count` bytes, resuming partial writes; a write that makes no progress is a
// failure with 39 (disk full).
HostResult HostWrite(int fd, const void* buffer, std::size_t count);
HostResult HostSync(int fd);
HostResult HostUnlink(const char* path);
HostResult HostRename(const char* from, const char* to);

// What a directory entry is.
enum class EntryType : std::uint8_t {
    kUnknown, // the file system did not say (ask for the entry's facts)
    kRegular,
    kDirectory,
    kSymlink,
    kFifo,
    kCharDevice,
    kBlockDevice,
    kSocket,
};

struct HostFileInfo {
    EntryType type = EntryType::kUnknown;
    bool exists = false;
    bool isDirectory = false;
    bool isRegular = false;
    bool isSymlink = false;
    std::uint64_t size = 0;
    unsigned permissions = 0; // the low 12 mode bits
    std::time_t modified = 0;
    unsigned owner = 0; // user and group ids
    unsigned group = 0;
    std::uint64_t device = 0; // with inode: the identity of the entry on this host
    std::uint64_t inode = 0;
};

// stat (or lstat with `followLinks` false); error 2/3/5 etc. when the entry cannot be seen.
HostResult HostStat(const char* path, HostFileInfo& info, bool followLinks = true);
// The same for an open descriptor.
HostResult HostFstat(int fd, HostFileInfo& info);
HostResult HostChmod(const char* path, unsigned permissions);
HostResult HostFchmod(int fd, unsigned permissions);
HostResult HostFchown(int fd, unsigned owner, unsigned group);
// Sets the modification time (and the access time to the same value).
HostResult HostSetModified(const char* path, std::time_t when);
// 0 when the calling user may write to `path` (an existing file or a directory).
HostResult HostCanWrite(const char* path);
// The canonical absolute path of an existing entry (links resolved), or empty on failure.
std::string HostRealPath(const char* path);
// The process's current directory, or empty when the host cannot say.
std::string HostCurrentDirectory();
// Removes an empty directory.
HostResult HostRemoveDirectory(const char* path);
// Makes a directory (readable by all, as the umask allows); 80 when the name exists.
HostResult HostMakeDirectory(const char* path);
// Where temporary files go: $TMPDIR when it names an absolute path, else the system's place.
std::string HostTemporaryDirectory();
// Makes a new directory that only the caller may enter (mode 0700) under `base`, named `prefix`
// and six random characters; `path` receives its name.
HostResult HostMakePrivateDirectory(const std::string& base, const std::string& prefix,
                                    std::string& path);
// Makes a new empty file (mode 0600) in `directory`, named `prefix` and six random characters;
// `path` receives its name. The file is closed again.
HostResult HostMakeUniqueFile(const std::string& directory, const std::string& prefix,
                              std::string& path);

} // namespace qs::platform
