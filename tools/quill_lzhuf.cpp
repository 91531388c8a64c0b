// quill lzhuf encode|decode [IN [OUT]]: the raw codec stream, without any header. Input of any
// size goes through the coder in pieces; a file output is written beside its target and
// renamed over it only when the stream is complete, so a refused input destroys nothing. A
// replaced file keeps its mode, and a read-only one is not replaced.
#include "script/lzhuf.h"
#include "tools/command.h"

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

using quill::Args;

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

std::string Describe(const std::string& path) {
    return path == "-" ? "standard input" : path;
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
                    return path_ + ": cannot be opened (" + std::strerror(errno) + ")";
                }
                return {};
            }
            // The rename would go through a read-only file; it must stay as it is, as the
            // editor's save keeps it.
            if ((info.st_mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0) {
                return path_ + ": is read-only; it was left as it is";
            }
            mode = info.st_mode & 07777;
        } else if (errno != ENOENT) {
            return path_ + ": cannot be opened (" + std::strerror(errno) + ")";
        }
        std::string pattern = target + ".quill-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            return path_ + ": cannot be created (" + std::strerror(errno) + ")";
        }
        temp_ = pattern;
        target_ = target;
        // mkstemp makes a private file; the result gets the mode a new or the old file has.
        if (::fchmod(fd, mode) != 0) {
            const int error = errno;
            ::close(fd);
            return path_ + ": cannot be created (" + std::strerror(error) + ")";
        }
        owned_.reset(::fdopen(fd, "wb"));
        file_ = owned_.get();
        if (file_ == nullptr) {
            ::close(fd);
            return path_ + ": cannot be created (" + std::strerror(errno) + ")";
        }
        return {};
    }

    bool Write(const std::uint8_t* data, std::size_t count) {
        return count == 0 || std::fwrite(data, 1, count, file_) == count;
    }

    std::string Commit() {
        if (std::fflush(file_) != 0) {
            return Name() + ": cannot be written (" + std::strerror(errno) + ")";
        }
        if (file_ == stdout) {
            return {};
        }
        file_ = nullptr;
        // Closing is where a full disk may show, so its result is wanted here.
        const int closed = std::fclose(owned_.release()); // NOLINT(cppcoreguidelines-owning-memory)
        if (closed != 0) {
            return Name() + ": cannot be written (" + std::strerror(errno) + ")";
        }
        if (temp_.empty()) {
            return {};
        }
        if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
            return path_ + ": cannot be replaced (" + std::strerror(errno) + ")";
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

int Run(const Args& args) {
    if (args.empty() || args.size() > 3 || (args[0] != "encode" && args[0] != "decode")) {
        return quill::Fail(kName, "usage: quill lzhuf encode|decode [IN [OUT]]", quill::kExitUsage);
    }
    const bool encode = args[0] == "encode";
    const std::string inPath = args.size() > 1 ? args[1] : "-";
    const std::string outPath = args.size() > 2 ? args[2] : "-";

    FilePtr opened;
    if (inPath != "-") {
        // NOLINTNEXTLINE(cppcoreguidelines-owning-memory)
        opened.reset(std::fopen(inPath.c_str(), "rb"));
        if (!opened) {
            return quill::Fail(kName, inPath + ": cannot be opened (" + std::strerror(errno) + ")");
        }
    }
    std::FILE* const in = opened ? opened.get() : stdin;

    Output out(outPath);
    if (const std::string failure = out.Open(); !failure.empty()) {
        return quill::Fail(kName, failure);
    }

    qs::LzhufCodec& codec = qs::ProgramCodec();
    codec.ResetCodec();
    std::vector<std::uint8_t> piece(kPiece);
    std::vector<std::uint8_t> area(kPiece);
    bool more = true;
    bool ended = false; // the input has no more bytes
    std::size_t trailing = 0;
    while (more) {
        if (ended) {
            break; // a decoder still waiting for input: the stream has no end mark
        }
        const std::size_t got = std::fread(piece.data(), 1, piece.size(), in);
        if (got < piece.size()) {
            if (std::ferror(in) != 0) {
                codec.ResetCodec();
                return quill::Fail(kName, Describe(inPath) + ": cannot be read (" +
                                              std::strerror(errno) + ")");
            }
            ended = true;
        }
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
                return quill::Fail(kName, out.Name() + ": cannot be written (" +
                                              std::strerror(errno) + ")");
            }
            full = outPos == area.size();
        }
        trailing += got - inPos;
    }
    if (more) {
        codec.ResetCodec();
        return quill::Fail(kName, Describe(inPath) +
                                      ": the stream ends without its end mark (truncated or "
                                      "not an LZHUF stream)");
    }
    if (const std::string failure = out.Commit(); !failure.empty()) {
        return quill::Fail(kName, failure);
    }
    if (!encode && (trailing > 0 || (!ended && std::fgetc(in) != EOF))) {
        std::fprintf(stderr, "quill lzhuf: %s: bytes after the end of the stream ignored\n",
                     Describe(inPath).c_str());
    }
    return quill::kExitOk;
}

const quill::Registration kRegistration({
    kName,
    "  lzhuf encode|decode [IN [OUT]]\n"
    "                                 raw LZHUF stream without header; - or absent = standard\n"
    "                                 input/output",
    Run,
});

} // namespace
