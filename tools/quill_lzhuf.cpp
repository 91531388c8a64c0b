// quill lzhuf encode|decode [IN [OUT]]: the raw codec stream, without any header. Input of any
// size goes through the coder in pieces; a file output is written beside its target and
// renamed over it only when the stream is complete, so a refused input destroys nothing. A
// replaced file keeps its mode, and a read-only one is not replaced.
#include "script/lzhuf.h"
#include "tools/commands.h"
#include "tools/report.h"
#include "util/fileio.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kName = "lzhuf";
constexpr std::size_t kPiece = 1 << 16;

// stdio handles are owned by unique_ptr; the checker cannot see that, hence the NOLINTs.
struct FileCloser {
    void operator()(std::FILE* file) const {
        std::fclose(file); // NOLINT(cppcoreguidelines-owning-memory)
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

mode_t CurrentUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Standard output, a device or pipe written in place, or a temporary file beside a regular
// target (the file a link names) that is renamed over it on Commit.
class Output {
public:
    explicit Output(const std::string& path) : path_(path), toStdout_(path == "-") {}
    ~Output() {
        owned_.reset();
        if (!temp_.empty()) {
            std::remove(temp_.c_str());
        }
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Empty on success, otherwise the reason.
    std::string Open() {
        if (toStdout_) {
            file_ = stdout;
            return {};
        }
        // A link is followed, so that the file it names is replaced and the link stays.
        std::string target = path_;
        std::error_code ignored;
        if (std::filesystem::is_symlink(path_, ignored)) {
            const std::filesystem::path real = std::filesystem::canonical(path_, ignored);
            if (!real.empty()) {
                target = real.string();
            }
        }
        mode_t mode = 0666 & ~CurrentUmask();
        struct stat info {};
        if (::stat(target.c_str(), &info) == 0) {
            // Devices and pipes are written in place: renaming over them would replace the
            // node itself.
            if (!S_ISREG(info.st_mode)) {
                // NOLINTNEXTLINE(cppcoreguidelines-owning-memory)
                owned_.reset(std::fopen(path_.c_str(), "wb"));
                file_ = owned_.get();
                if (file_ == nullptr) {
                    return std::strerror(errno);
                }
                return {};
            }
            // The rename would go through a read-only file; it must stay as it is, as the
            // editor's save keeps it.
            if ((info.st_mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0) {
                return "access denied";
            }
            mode = info.st_mode & 07777;
        } else if (errno != ENOENT) {
            return std::strerror(errno);
        }
        std::string pattern = target + ".quill-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            return std::strerror(errno);
        }
        temp_ = pattern;
        target_ = target;
        // mkstemp makes a private file; the result gets the mode a new or the old file has.
        if (::fchmod(fd, mode) != 0) {
            const int error = errno;
            ::close(fd);
            return std::strerror(error);
        }
        owned_.reset(::fdopen(fd, "wb"));
        file_ = owned_.get();
        if (file_ == nullptr) {
            ::close(fd);
            return std::strerror(errno);
        }
        return {};
    }

    bool Write(const std::uint8_t* data, std::size_t count) {
        return count == 0 || std::fwrite(data, 1, count, file_) == count;
    }

    std::string Commit() {
        if (std::fflush(file_) != 0) {
            return std::strerror(errno);
        }
        if (file_ == stdout) {
            return {};
        }
        file_ = nullptr;
        // Closing is where a full disk may show, so its result is wanted here.
        const int closed = std::fclose(owned_.release()); // NOLINT(cppcoreguidelines-owning-memory)
        if (closed != 0) {
            return std::strerror(errno);
        }
        if (temp_.empty()) {
            return {};
        }
        if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
            return std::strerror(errno);
        }
        temp_.clear();
        return {};
    }

    std::string Name() const { return toStdout_ ? std::string("standard output") : path_; }

private:
    std::string path_;
    bool toStdout_;
    std::string temp_;
    std::string target_; // the file the temporary one replaces
    FilePtr owned_;
    std::FILE* file_ = nullptr; // stdout or owned_
};

// Reads the input: standard input, or a file through the kit's file layer.
class Source {
public:
    explicit Source(const std::string& path) : path_(path) {}
    ~Source() {
        if (file_ != qs::kInvalidHandle) {
            (void)qs::FileClose(file_);
        }
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // Empty, or the reason the input cannot be opened.
    std::string Open() {
        if (path_ == "-") {
            return {};
        }
        file_ = qs::FileOpen(path_.c_str(), qs::kOpenRead);
        return file_ == qs::kInvalidHandle ? quill::DosReason(qs::LastFileError) : std::string();
    }
    // Bytes read (fewer than asked only at the end), or -1 with `failure` set.
    std::int64_t Read(std::uint8_t* buffer, std::size_t count, std::string& failure) {
        if (file_ == qs::kInvalidHandle) {
            const std::size_t got = std::fread(buffer, 1, count, stdin);
            if (got < count && std::ferror(stdin) != 0) {
                failure = "cannot be read";
                return -1;
            }
            return static_cast<std::int64_t>(got);
        }
        std::size_t total = 0;
        while (total < count) {
            const std::int32_t got =
                qs::FileRead(file_, buffer + total, static_cast<std::uint32_t>(count - total));
            if (got < 0) {
                failure = quill::DosReason(qs::LastFileError);
                return -1;
            }
            if (got == 0) {
                break;
            }
            total += static_cast<std::size_t>(got);
        }
        return static_cast<std::int64_t>(total);
    }

private:
    std::string path_;
    qs::FileHandle file_ = qs::kInvalidHandle;
};

int Code(const quill::Call& call, bool encode) {
    const std::string inPath = call.Operand(0, "-");
    const std::string outPath = call.Operand(1, "-");
    const std::string inName = quill::Named(inPath);
    const bool ignoreTrailing = call.Has("ignore-trailing");

    Source in(inPath);
    if (const std::string failure = in.Open(); !failure.empty()) {
        return quill::Fail(kName, inName, failure);
    }
    Output out(outPath);
    if (const std::string failure = out.Open(); !failure.empty()) {
        return quill::Fail(kName, quill::Named(outPath, true), failure);
    }

    qs::LzhufCodec& codec = qs::ProgramCodec();
    codec.ResetCodec();
    std::vector<std::uint8_t> piece(kPiece);
    std::vector<std::uint8_t> area(kPiece);
    bool more = true;
    bool ended = false;         // the input has no more bytes
    std::uint64_t consumed = 0; // input bytes the coder took
    bool trailing = false;      // input left after the stream's end mark
    while (more) {
        if (ended) {
            break; // a decoder still waiting for input: the stream has no end mark
        }
        std::string failure;
        const std::int64_t read = in.Read(piece.data(), piece.size(), failure);
        if (read < 0) {
            codec.ResetCodec();
            return quill::Fail(kName, inName, failure);
        }
        const auto got = static_cast<std::size_t>(read);
        ended = got < piece.size();
        std::size_t inPos = 0;
        // Call again while input is left, or while the last call stopped for room.
        bool full = true;
        while (more && (inPos < got || full || (encode && ended))) {
            std::size_t outPos = 0;
            more = encode ? codec.EncodeStep(piece.data(), area.data(), inPos, outPos, got,
                                             area.size(), ended)
                          : codec.DecodeStep(piece.data(), area.data(), inPos, outPos, got,
                                             area.size());
            if (!out.Write(area.data(), outPos)) {
                codec.ResetCodec();
                return quill::Fail(kName, out.Name(), "cannot be written");
            }
            full = outPos == area.size();
        }
        consumed += inPos;
        trailing = inPos < got;
    }
    if (more) {
        codec.ResetCodec();
        return quill::Fail(kName, inName,
                           "the stream ends without its end mark (cut short, or not an LZHUF "
                           "stream)");
    }
    if (!encode && !trailing && !ended) {
        std::uint8_t probe = 0;
        std::string failure;
        trailing = in.Read(&probe, 1, failure) > 0;
    }
    if (trailing && !ignoreTrailing) {
        return quill::Fail(kName, inName,
                           "the stream ends at byte " + std::to_string(consumed) +
                               ", before the end of the input",
                           "--ignore-trailing accepts bytes after the stream");
    }
    if (const std::string failure = out.Commit(); !failure.empty()) {
        return quill::Fail(kName, quill::Named(outPath, true), failure);
    }
    return quill::kExitOk;
}

} // namespace

namespace quill {

int RunLzhufEncode(const Call& call) {
    return Code(call, true);
}

int RunLzhufDecode(const Call& call) {
    return Code(call, false);
}

} // namespace quill
