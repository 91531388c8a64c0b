/*
 * Implements the kit's file calls on Win32. Narrow path strings are widened and opened with
 * CreateFileW, and each opened handle is handed to the C runtime so callers hold an int
 * descriptor; later calls turn that descriptor back into a handle through HandleOf. Most calls
 * return a HostResult holding a value, or -1 with a DOS code. That code is either mapped from the
 * last Win32 error through Failed or picked directly where DOS treats a case its own way, such as
 * directories and read-only files. Unique files and private directories are made through
 * CreateUniquelyNamed, with a lambda doing one creation attempt per name.
 */
#include "platform/file.h"

#include "platform/unique_name.h"
#include "platform/win32/error_map.h"
#include "platform/win32/file_info.h"
#include "platform/win32/wide.h"

#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <sddl.h>
#include <vector>
#include <windows.h>

namespace qs::platform {

namespace {

// Reads the thread's last error, so it has to be the first thing called after the failing system
// call.
HostResult Failed() {
    return HostResult{-1, LastDosError()};
}

HostResult Done(std::int64_t value) {
    return HostResult{value, 0};
}

// A null or empty path is refused before any system call, with a not-found code chosen by each
// caller.
bool BadPath(const char* path) {
    return path == nullptr || *path == '\0';
}

// Handles opened here never stop other opens of the same file, including ones for deletion or
// renaming.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The extension the system's temporary-file service gives, so that a program unpacked into a
// unique file starts from a command line (a name without one means its .exe).
constexpr char kUniqueFileExtension[] = ".TMP";

// Hands a Win32 handle over to the C runtime, which then owns it: the kit's descriptors are
// runtime descriptors on every host.
HostResult Adopt(HANDLE handle, int flags) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the CRT takes the handle as an integer
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    // When the runtime cannot take the handle it stays with the caller, so it is closed here to
    // avoid a leak. Whatever the cause, the failure is reported as too many open files.
    if (fd < 0) {
        ::CloseHandle(handle);
        return HostResult{-1, DosError::kTooManyOpenFiles};
    }
    // The runtime descriptor becomes the result value, e.g. 3 for the first file opened after the
    // standard streams.
    return Done(fd);
}

DWORD AttributesOf(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str());
}

// True only for an existing non-directory carrying the read-only attribute. A read-only directory
// and a missing path both give false.
bool MarkedReadOnly(const std::wstring& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) ==
               FILE_ATTRIBUTE_READONLY;
}

// The runtime flags tell the descriptor which access it has and go with the access mask chosen by
// the caller.
HostResult OpenHandle(const std::wstring& path, DWORD access, DWORD disposition, DWORD attributes,
                      int flags) {
    HANDLE handle =
        ::CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, attributes, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return Failed();
    }
    return Adopt(handle, flags);
}

// An owner-only security descriptor for the calling user, or none when it cannot be built.
class OwnerOnly {
public:
    // Asks for the token's user record once with no buffer just to learn its size, then reads it,
    // turns the user's SID into text and builds the descriptor from that text. Any step that fails
    // leaves descriptor_ null, so the object then offers no security attributes.
    OwnerOnly() {
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
            return;
        }
        DWORD size = 0;
        ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::vector<unsigned char> buffer(size);
        wchar_t* sid = nullptr;
        if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
            ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid,
                                     &sid)) {
            // Protected (no inherited entries), full access for the user, inherited below.
            const std::wstring text = L"D:P(A;OICI;FA;;;" + std::wstring(sid) + L")";
            ::LocalFree(sid);
            ::ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1,
                                                                   &descriptor_, nullptr);
        }
        ::CloseHandle(token);
    }
    // The descriptor was allocated by the string-to-descriptor conversion and is released with
    // LocalFree.
    ~OwnerOnly() {
        if (descriptor_ != nullptr) {
            ::LocalFree(descriptor_);
        }
    }
    // Copies are refused because two copies would each free the same descriptor.
    OwnerOnly(const OwnerOnly&) = delete;
    OwnerOnly& operator=(const OwnerOnly&) = delete;
    // Null when no descriptor was built, which lets the creating call use default security. The
    // pointer stays valid only while this object lives.
    SECURITY_ATTRIBUTES* attributes() {
        if (descriptor_ == nullptr) {
            return nullptr;
        }
        attributes_.nLength = sizeof(attributes_);
        attributes_.lpSecurityDescriptor = descriptor_;
        attributes_.bInheritHandle = FALSE;
        return &attributes_;
    }

private:
    // Null until the constructor succeeds in building it; owned by this object.
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

// A read or write refused on an open handle was refused because of the way the handle was
// opened (reading a write-only handle, say): the handle is wrong for the call, as on POSIX hosts.
std::uint16_t HandleIoError(DWORD error) {
    return error == ERROR_ACCESS_DENIED ? DosError::kInvalidHandle : DosErrorFromWin32(error);
}

// One ReadFile of at most 1 GiB. The end of a file, or of a pipe whose writer is gone, reads as
// 0 bytes. 0 or the DOS code.
std::uint16_t ReadChunk(HANDLE handle, void* buffer, std::size_t count, DWORD& got) {
    // ReadFile takes a DWORD count, so each call is capped at 1 GiB. A 3 GiB request in HostRead
    // therefore takes at least three calls.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count, 1U << 30));
    got = 0;
    if (!::ReadFile(handle, buffer, chunk, &got, nullptr)) {
        // ReadFile may have set got before failing; it is cleared so that end of file or a broken
        // pipe reports exactly 0 bytes.
        got = 0;
        const DWORD error = ::GetLastError();
        if (error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF) {
            return HandleIoError(error);
        }
    }
    return 0;
}

} // namespace

// Only the low three bits of mode choose access: 0 read, 1 write, 2 both, and 3 to 7 are invalid
// access. Higher bits are ignored and the file is opened with every share mode.
HostResult HostOpen(const char* path, int mode) {
    if (BadPath(path)) {
        return HostResult{-1, DosError::kFileNotFound};
    }
    DWORD access = 0;
    int flags = 0;
    switch (mode & 0x07) {
    case 0:
        access = GENERIC_READ;
        flags = _O_RDONLY;
        break;
    case 1:
        access = GENERIC_WRITE;
        flags = _O_WRONLY;
        break;
    case 2:
        access = GENERIC_READ | GENERIC_WRITE;
        flags = _O_RDWR;
        break;
    default:
        return HostResult{-1, DosError::kInvalidAccess};
    }
    const std::wstring wide = Widen(path);
    // A missing file passes both checks below, and CreateFileW then reports the not-found code.
    const DWORD attributes = AttributesOf(wide);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return HostResult{-1, DosError::kAccessDenied}; // a directory never opens as a file
    }
    // Only a pure read skips this check, so modes 1 and 2 on a read-only file both fail here.
    if (access != GENERIC_READ && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return HostResult{-1,
                          DosError::kAccessDenied}; // the read-only attribute refuses every writer
    }
    // OPEN_EXISTING means this call never creates a file.
    return OpenHandle(wide, access, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, flags);
}

// Creates the file or truncates an existing one. An existing read-only file is refused rather than
// overwritten. readOnly asks for the read-only attribute, yet the returned descriptor is still
// open for reading and writing.
HostResult HostCreate(const char* path, bool readOnly) {
    if (BadPath(path)) {
        return HostResult{-1, DosError::kFileNotFound};
    }
    const std::wstring wide = Widen(path);
    if (MarkedReadOnly(wide)) {
        return HostResult{-1, DosError::kAccessDenied};
    }
    return OpenHandle(wide, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS,
                      readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL, _O_RDWR);
}

// CREATE_NEW makes an existing name fail with file exists. Only the owner-write bit of the
// POSIX-style permissions counts: 0644 gives a normal file, 0444 a read-only one.
HostResult HostCreateNew(const char* path, int permissions) {
    if (BadPath(path)) {
        return HostResult{-1, DosError::kFileNotFound};
    }
    const DWORD attributes =
        (permissions & 0200) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
    return OpenHandle(Widen(path), GENERIC_READ | GENERIC_WRITE, CREATE_NEW, attributes, _O_RDWR);
}

HostResult HostOpenRegular(const char* path) {
    const HostResult opened = HostOpen(path, 0);
    if (!opened.ok()) {
        return opened;
    }
    // Only a disk file: consoles, pipes and devices are refused before a byte is read.
    HostFileInfo info;
    // A failed fstat is reported as access denied too, and the descriptor opened above is closed
    // either way before returning.
    if (!HostFstat(static_cast<int>(opened.value), info).ok() || !info.isRegular) {
        (void)HostClose(static_cast<int>(opened.value));
        return HostResult{-1, DosError::kAccessDenied};
    }
    return opened;
}

// Closing the runtime descriptor also closes the Win32 handle it owns. Any failure is reported as
// an invalid handle.
HostResult HostClose(int fd) {
    if (::_close(fd) != 0) {
        return HostResult{-1, DosError::kInvalidHandle};
    }
    return Done(0);
}

// origin follows C and DOS: 0 counts from the start, 1 from the current position, 2 from the end.
// The result is the new absolute offset, e.g. -10 from the end of a 100-byte file gives 90.
HostResult HostSeek(int fd, std::int64_t offset, int origin) {
    DWORD method = FILE_BEGIN;
    switch (origin) {
    case 0:
        method = FILE_BEGIN;
        break;
    case 1:
        method = FILE_CURRENT;
        break;
    case 2:
        method = FILE_END;
        break;
    default:
        return HostResult{-1, DosError::kInvalidFunction};
    }
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    LARGE_INTEGER position{};
    if (!::SetFilePointerEx(HandleOf(fd), distance, &position, method)) {
        return Failed();
    }
    return Done(position.QuadPart);
}

// Keeps reading until count bytes have arrived or a read gives 0, so a short count means end of
// data. On a pipe it may therefore wait for more input.
HostResult HostRead(int fd, void* buffer, std::size_t count) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        return HostResult{-1, DosError::kInvalidHandle};
    }
    std::size_t done = 0;
    while (done < count) {
        DWORD got = 0;
        if (const std::uint16_t error = ReadChunk(handle, bytes + done, count - done, got);
            error != 0) {
            // An error after some bytes were already read gives -1, and the count of those bytes
            // is not returned.
            return HostResult{-1, error};
        }
        if (got == 0) {
            break; // end of file
        }
        done += got;
    }
    return Done(static_cast<std::int64_t>(done));
}

// Makes at most one ReadFile call, so the count may be short even before end of data.
HostResult HostReadOnce(int fd, void* buffer, std::size_t count) {
    HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        return HostResult{-1, DosError::kInvalidHandle};
    }
    // A pipe with nothing in it gives 0 instead of waiting.
    if (::GetFileType(handle) == FILE_TYPE_PIPE) {
        DWORD available = 0;
        // If PeekNamedPipe itself fails, the read goes ahead, and ReadChunk turns a broken pipe
        // into 0 bytes.
        if (::PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) && available == 0) {
            return Done(0);
        }
    }
    DWORD got = 0;
    if (const std::uint16_t error = ReadChunk(handle, buffer, count, got); error != 0) {
        return HostResult{-1, error};
    }
    return Done(got);
}

// Writes in chunks of at most 1 GiB until every byte is written. A failure after some progress is
// reported as disk full. A failure on the first chunk keeps its own code, with access denied
// turned into invalid handle.
HostResult HostWrite(int fd, const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        return HostResult{-1, DosError::kInvalidHandle};
    }
    std::size_t done = 0;
    while (done < count) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, 1U << 30));
        DWORD put = 0;
        if (!::WriteFile(handle, bytes + done, chunk, &put, nullptr)) {
            return done > 0 ? HostResult{-1, DosError::kDiskFull}
                            : HostResult{-1, HandleIoError(::GetLastError())};
        }
        // A successful call that wrote nothing would otherwise loop forever.
        if (put == 0) {
            return HostResult{-1, DosError::kDiskFull}; // no progress: the medium is full
        }
        done += put;
    }
    return Done(static_cast<std::int64_t>(done));
}

HostResult HostSync(int fd) {
    HANDLE handle = HandleOf(fd);
    if (!::FlushFileBuffers(handle)) {
        const DWORD error = ::GetLastError();
        // Consoles and pipes have nothing to flush.
        if (error != ERROR_INVALID_HANDLE && error != ERROR_INVALID_FUNCTION) {
            return HostResult{-1, DosErrorFromWin32(error)};
        }
    }
    return Done(0);
}

// Directories are refused here so they never reach DeleteFileW. A read-only file makes DeleteFileW
// fail, which maps to access denied.
HostResult HostUnlink(const char* path) {
    if (BadPath(path)) {
        return HostResult{-1, DosError::kFileNotFound};
    }
    const std::wstring wide = Widen(path);
    const DWORD attributes = AttributesOf(wide);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return HostResult{-1,
                          DosError::kAccessDenied}; // DOS refuses to delete a directory as a file
    }
    if (!::DeleteFileW(wide.c_str())) {
        return Failed();
    }
    return Done(0);
}

HostResult HostRename(const char* from, const char* to) {
    // A null or empty name on either side reports file not found.
    if (BadPath(from) || BadPath(to)) {
        return HostResult{-1, DosError::kFileNotFound};
    }
    // Over an existing file, as rename does on the other hosts.
    if (!::MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return Failed();
    }
    return Done(0);
}

// info is reset first, so after any failure it holds only default values.
HostResult HostStat(const char* path, HostFileInfo& info, bool followLinks) {
    info = HostFileInfo{};
    if (BadPath(path)) {
        return HostResult{-1, DosError::kFileNotFound};
    }
    const std::wstring wide = Widen(path);
    // Opening with backup semantics lets directories be stat'ed too. Only this route fills device
    // and inode; the by-name fallback leaves them at their defaults.
    HANDLE handle = OpenForFacts(wide, followLinks);
    if (handle == INVALID_HANDLE_VALUE) {
        // Some entries (a drive's root on a few file systems) cannot be opened: ask by name.
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
            return Failed();
        }
        const std::uint64_t size =
            (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        FillInfo(data.dwFileAttributes, size, data.ftLastWriteTime, info);
        return Done(0);
    }
    const bool filled = FillInfoFromHandle(handle, info);
    // The error is taken before CloseHandle so the close cannot replace it.
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    if (!filled) {
        return HostResult{-1, DosErrorFromWin32(error)};
    }
    // Reached only when the handle still carries the reparse-point attribute after following. The
    // entry is then recast by its directory bit, so a followed stat never reports a link.
    if (followLinks && info.isSymlink) {
        // A link followed is what it leads to.
        info.isSymlink = false;
        info.type = info.isDirectory ? EntryType::kDirectory : EntryType::kRegular;
        info.isRegular = !info.isDirectory;
    }
    return Done(0);
}

// Consoles and pipes succeed here, typed as a character device or a fifo by FillInfoFromHandle.
HostResult HostFstat(int fd, HostFileInfo& info) {
    info = HostFileInfo{};
    HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        return HostResult{-1, DosError::kInvalidHandle};
    }
    if (!FillInfoFromHandle(handle, info)) {
        return Failed();
    }
    return Done(0);
}

// Only the owner-write bit maps: without it the read-only attribute is set, with it the attribute
// is cleared. All other attributes are kept, e.g. an archive file given 0444 ends up archive plus
// read-only.
HostResult HostChmod(const char* path, unsigned permissions) {
    if (BadPath(path)) {
        return HostResult{-1, DosError::kFileNotFound};
    }
    const std::wstring wide = Widen(path);
    DWORD attributes = AttributesOf(wide);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return Failed();
    }
    if ((permissions & 0200) == 0) {
        attributes |= FILE_ATTRIBUTE_READONLY;
    } else {
        attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    }
    // SetFileAttributesW needs FILE_ATTRIBUTE_NORMAL when no other bit is left, e.g. a file whose
    // only attribute was read-only and which is now given 0644.
    if (!::SetFileAttributesW(wide.c_str(), attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes)) {
        return Failed();
    }
    return Done(0);
}

// Same mapping as HostChmod, applied to an open handle. The whole basic-information record is
// written back, with its times as they were read.
HostResult HostFchmod(int fd, unsigned permissions) {
    HANDLE handle = HandleOf(fd);
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof(basic))) {
        return Failed();
    }
    if ((permissions & 0200) == 0) {
        basic.FileAttributes |= FILE_ATTRIBUTE_READONLY;
    } else {
        basic.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    }
    // A zero attribute set is written as FILE_ATTRIBUTE_NORMAL, for the same reason as in
    // HostChmod.
    if (basic.FileAttributes == 0) {
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    if (!::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof(basic))) {
        return Failed();
    }
    return Done(0);
}

HostResult HostFchown(int /*fd*/, unsigned /*owner*/, unsigned /*group*/) {
    return Done(0); // a new file belongs to its creator; there are no numeric owners to keep
}

// Backup semantics lets directories be opened as well. Both last-access and last-write times are
// set to when, while the creation time is passed as null and left alone.
HostResult HostSetModified(const char* path, std::time_t when) {
    if (BadPath(path)) {
        return HostResult{-1, DosError::kFileNotFound};
    }
    HANDLE handle = ::CreateFileW(Widen(path).c_str(), FILE_WRITE_ATTRIBUTES, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return Failed();
    }
    const FILETIME time = FileTimeFromTime(when);
    const bool set = ::SetFileTime(handle, nullptr, &time, &time) != FALSE;
    // The error is taken before CloseHandle so the close cannot replace it.
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    return set ? Done(0) : HostResult{-1, DosErrorFromWin32(error)};
}

// Answers from the read-only attribute alone, not from the file's security. Directories always
// pass.
HostResult HostCanWrite(const char* path) {
    if (BadPath(path)) {
        return HostResult{-1, DosError::kFileNotFound};
    }
    const DWORD attributes = AttributesOf(Widen(path));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return Failed();
    }
    if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) ==
        FILE_ATTRIBUTE_READONLY) {
        return HostResult{-1, DosError::kAccessDenied};
    }
    return Done(0);
}

// Opens the entry following links and asks for its final path. An empty string means failure.
std::string HostRealPath(const char* path) {
    if (BadPath(path)) {
        return {};
    }
    HANDLE handle = OpenForFacts(Widen(path), true);
    if (handle == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length =
        ::GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    // When the buffer is too small, the first call returns the size needed including the
    // terminator. For a 300-character path it returns 301, so the buffer becomes 302 and the
    // second call returns 300.
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = ::GetFinalPathNameByHandleW(handle, buffer.data(),
                                             static_cast<DWORD>(buffer.size()), 0);
    }
    ::CloseHandle(handle);
    // A zero length, or a path that grew again between the two calls, gives an empty result.
    if (length == 0 || length >= buffer.size()) {
        return {};
    }
    buffer.resize(length);
    // Plain drive paths lose the long-path prefix; UNC paths get their two backslashes back.
    if (buffer.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        // \\?\UNC\server\share becomes \\server\share; substr(8) drops the eight-character prefix.
        buffer = L"\\\\" + buffer.substr(8);
    } else if (buffer.rfind(L"\\\\?\\", 0) == 0) {
        // \\?\C:\dir becomes C:\dir.
        buffer = buffer.substr(4);
    }
    return Narrow(buffer);
}

std::string HostCurrentDirectory() {
    // With no buffer, the call returns the size needed including the terminator. The second call
    // returns the length without it, so a result not below size means the directory grew in
    // between.
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    if (size == 0) {
        return {};
    }
    std::wstring buffer(size, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(size, buffer.data());
    if (length == 0 || length >= size) {
        return {};
    }
    buffer.resize(length);
    return Narrow(buffer);
}

// An empty path reports path not found here, unlike the file calls. A non-empty directory fails,
// which maps to access denied.
HostResult HostRemoveDirectory(const char* path) {
    if (BadPath(path)) {
        return HostResult{-1, DosError::kPathNotFound};
    }
    if (!::RemoveDirectoryW(Widen(path).c_str())) {
        return Failed();
    }
    return Done(0);
}

// An existing name fails, which maps to file exists.
HostResult HostMakeDirectory(const char* path) {
    if (BadPath(path)) {
        return HostResult{-1, DosError::kPathNotFound};
    }
    if (!::CreateDirectoryW(Widen(path).c_str(), nullptr)) {
        return Failed();
    }
    return Done(0);
}

std::string HostTemporaryDirectory() {
    wchar_t buffer[MAX_PATH + 2]{};
    // The call returns the length without the terminator, or the size needed when the buffer is
    // too small. Zero, or anything over MAX_PATH + 1, falls back to a fixed path.
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH + 1) {
        return "C:\\Windows\\Temp";
    }
    std::wstring path(buffer, length);
    while (path.size() > 3 && IsSeparator(path.back())) {
        path.pop_back();
    }
    return Narrow(path);
}

// CreateUniquelyNamed is given base\prefix and a lambda that makes one candidate directory; path
// is written only on success.
HostResult HostMakePrivateDirectory(const std::string& base, const std::string& prefix,
                                    std::string& path) {
    OwnerOnly security;
    std::string made;
    const HostResult created = CreateUniquelyNamed(
        base + "\\" + prefix,
        [&security](const std::string& name) {
            const std::wstring wide = Widen(name);
            // File systems without security (FAT) take the directory without the descriptor.
            if (::CreateDirectoryW(wide.c_str(), security.attributes()) ||
                (::GetLastError() != ERROR_ALREADY_EXISTS &&
                 ::CreateDirectoryW(wide.c_str(), nullptr))) {
                return Done(0);
            }
            return Failed();
        },
        made);
    if (created.ok()) {
        path = made;
    }
    return created;
}

// Each candidate gets the .TMP extension. It is opened with no sharing and CREATE_NEW, so an
// existing file is never reused, and is closed again while still empty. path receives the stem
// plus the extension.
HostResult HostMakeUniqueFile(const std::string& directory, const std::string& prefix,
                              std::string& path) {
    std::string stem;
    const HostResult created = CreateUniquelyNamed(
        directory + "\\" + prefix,
        [](const std::string& name) {
            HANDLE handle = ::CreateFileW(Widen(name + kUniqueFileExtension).c_str(),
                                          GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle == INVALID_HANDLE_VALUE) {
                return Failed();
            }
            ::CloseHandle(handle);
            return Done(0);
        },
        stem);
    if (created.ok()) {
        path = stem + kUniqueFileExtension;
    }
    return created;
}

} // namespace qs::platform
