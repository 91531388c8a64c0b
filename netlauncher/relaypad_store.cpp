#include "netlauncher/relaypad_store.h"

#include "util/args.h"
#include "util/runwait.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace qs::relaypad {
namespace {

StoreResult Failed(const std::string& what, int error) {
    return StoreResult{false, what + ": " + std::strerror(error)};
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and tells whether the close succeeded.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

bool ReadAll(int fd, std::vector<std::uint8_t>& image) {
    std::array<std::uint8_t, 65536> buffer{};
    for (;;) {
        const ssize_t count = read(fd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return false;
        }
        if (count == 0) {
            return true;
        }
        image.insert(image.end(), buffer.begin(), buffer.begin() + count);
    }
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& image) {
    std::size_t done = 0;
    while (done < image.size()) {
        const ssize_t count = write(fd, image.data() + done, image.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            if (count == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace

std::string CommandText(const CommandBlock& block) {
    const auto end = std::find(block.begin(), block.end(), '\0');
    return std::string(block.begin(), end == block.end() ? block.end() - 1 : end);
}

CommandBlock PutCommand(const CommandBlock& block, std::string_view value) {
    CommandBlock result = block;
    const std::size_t length = std::min(value.size(), kCommandSize - 1);
    std::copy_n(value.begin(), length, result.begin());
    result[length] = '\0';
    return result;
}

std::int64_t FindCommandOffset(const std::vector<std::uint8_t>& image, std::string_view marker) {
    if (marker.empty() || marker.size() >= kMarkerSize) {
        return -1;
    }
    // The marker block is the text, its terminator and zero padding up to kMarkerSize.
    std::vector<std::uint8_t> needle(marker.begin(), marker.end());
    needle.resize(kMarkerSize, 0);
    const auto first = std::search(image.begin(), image.end(), needle.begin(), needle.end());
    if (first == image.end()) {
        return -1;
    }
    const std::size_t offset = static_cast<std::size_t>(first - image.begin()) + kMarkerSize;
    if (offset + kCommandSize > image.size()) {
        return -1;
    }
    // The build places the block right behind the first marker. A copy of the marker inside
    // that block is only the stored command's text; a copy anywhere else makes the place
    // ambiguous, and writing into the wrong place would damage the program.
    const auto blockEnd = image.begin() + static_cast<std::ptrdiff_t>(offset + kCommandSize);
    for (auto next = std::search(first + 1, image.end(), needle.begin(), needle.end());
         next != image.end();
         next = std::search(next + 1, image.end(), needle.begin(), needle.end())) {
        const bool insideBlock = next >= first + static_cast<std::ptrdiff_t>(kMarkerSize) &&
                                 next + static_cast<std::ptrdiff_t>(kMarkerSize) <= blockEnd;
        if (!insideBlock) {
            return -1;
        }
    }
    return static_cast<std::int64_t>(offset);
}

StoreResult StoreCommandBlock(const std::string& programPath, std::string_view marker,
                              const CommandBlock& block) {
    struct stat info {};
    if (stat(programPath.c_str(), &info) != 0) {
        return Failed(programPath, errno);
    }
    // A read-only program keeps its command, even for a user whom the host would let through.
    if ((info.st_mode & S_IWUSR) == 0) {
        return Failed(programPath, EACCES);
    }
    if (access(programPath.c_str(), W_OK) != 0) {
        return Failed(programPath, errno);
    }

    std::vector<std::uint8_t> image;
    {
        FileDescriptor in(open(programPath.c_str(), O_RDONLY | O_CLOEXEC));
        if (in.get() < 0 || !ReadAll(in.get(), image)) {
            return Failed(programPath, errno);
        }
    }
    const std::int64_t offset = FindCommandOffset(image, marker);
    if (offset < 0) {
        return StoreResult{false, programPath + ": the command block was not found"};
    }
    std::copy(block.begin(), block.end(), image.begin() + offset);

    const std::size_t slash = programPath.rfind('/');
    std::string temporary =
        (slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1)) +
        ".relaypad-XXXXXX";
    FileDescriptor out(mkstemp(temporary.data()));
    if (out.get() < 0) {
        return Failed(temporary, errno);
    }
    const auto discard = [&](int error) {
        unlink(temporary.c_str());
        return Failed(temporary, error);
    };
    if (!WriteAll(out.get(), image) || fchmod(out.get(), info.st_mode & 07777) != 0 ||
        fsync(out.get()) != 0) {
        return discard(errno);
    }
    // Best effort: an administrator storing for another user's copy keeps that user's file.
    if (fchown(out.get(), info.st_uid, info.st_gid) != 0) {
        // The copy stays the caller's; it is still complete and has the program's mode.
    }
    if (!out.Close()) {
        return discard(errno);
    }
    if (rename(temporary.c_str(), programPath.c_str()) != 0) {
        return discard(errno);
    }
    return StoreResult{};
}

int RunRelaypad(const std::string& programPath, const std::vector<std::string>& arguments,
                std::string_view marker, const CommandBlock& block, std::ostream& messages) {
    // Only the arguments the program was given take part: on the host a program's own path
    // begins with '/' and could otherwise pass for a switch.
    const ArgList list(std::vector<std::optional<std::string>>(arguments.begin(), arguments.end()));
    // The /S: form wins over /S, wherever each stands.
    if (HasSwitch(list, "S:", true) >= 0) {
        std::string value;
        GetSwitchValue(list, "S", value);
        const StoreResult result = StoreCommandBlock(programPath, marker, PutCommand(block, value));
        if (!result.ok) {
            messages << kErrorCaption << ": Unable to store the command (" << result.reason
                     << ")\n";
            return kExitError;
        }
        return 0;
    }
    const std::string command = CommandText(block);
    if (HasSwitch(list, "S", false) >= 0) {
        messages << kCaption << ": Current path = \"" << command << "\"\n";
        return 0;
    }
    if (StartWithoutWaiting(command) != 0) {
        messages << kErrorCaption << ": Unable to execute \"" << command << "\"\n";
        return kExitError;
    }
    return 0;
}

} // namespace qs::relaypad
