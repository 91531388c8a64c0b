// quill lzhuf encode|decode [IN [OUT]]: the raw codec stream, without any header. Input of any
// size goes through the coder in pieces; a file output replaces its target only when the
// stream is complete (util/replace.h), so a refused input destroys nothing.
#include "script/lzhuf.h"
#include "tools/commands.h"
#include "tools/report.h"
#include "util/fileio.h"
#include "util/replace.h"
#include "util/scoped_file.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPiece = 1 << 16;

// Standard output, or a file written by the kit's replacement rules: a regular file is
// replaced only once the stream is complete, a device or pipe is written in place.
class Sink {
public:
    explicit Sink(const std::string& path) : path_(path) {}

    // Empty, or the reason the output cannot be opened.
    std::string Open() {
        if (path_ == "-") {
            return {};
        }
        const qs::Status opened = file_.Open(path_);
        return opened.ok() ? std::string() : quill::PathReason(path_, opened.code);
    }
    // Empty, or the reason the bytes could not be written.
    std::string Write(const std::uint8_t* data, std::size_t count) {
        if (count == 0) {
            return {};
        }
        if (path_ == "-") {
            return std::fwrite(data, 1, count, stdout) == count ? std::string()
                                                                : std::string("cannot be written");
        }
        if (qs::FileWrite(file_.handle(), data, static_cast<std::uint32_t>(count)) !=
            static_cast<std::int32_t>(count)) {
            return quill::DosReason(qs::LastFileError != 0 ? qs::LastFileError
                                                           : qs::DosError::kDiskFull);
        }
        return {};
    }
    // Empty, or the reason the output could not be completed (it is then as it was).
    std::string Commit() {
        if (path_ == "-") {
            return std::fflush(stdout) == 0 ? std::string() : std::string("cannot be written");
        }
        const qs::Status committed = file_.Commit();
        return committed.ok() ? std::string() : quill::DosReason(committed.code);
    }

private:
    std::string path_;
    qs::FileReplacement file_;
};

// Reads the input: standard input, or a file through the kit's file layer.
class Source {
public:
    explicit Source(const std::string& path) : path_(path) {}

    // Empty, or the reason the input cannot be opened.
    std::string Open() {
        if (path_ == "-") {
            return {};
        }
        file_ = qs::ScopedFile(qs::FileOpen(path_.c_str(), qs::kOpenRead));
        return file_.valid() ? std::string() : quill::PathReason(path_, qs::LastFileError);
    }
    // Bytes read (fewer than asked only at the end), or -1 with `failure` set.
    std::int64_t Read(std::uint8_t* buffer, std::size_t count, std::string& failure) {
        if (!file_.valid()) {
            const std::size_t got = std::fread(buffer, 1, count, stdin);
            if (got < count && std::ferror(stdin) != 0) {
                failure = "cannot be read";
                return -1;
            }
            return static_cast<std::int64_t>(got);
        }
        std::size_t total = 0;
        while (total < count) {
            const std::int32_t got = qs::FileRead(file_.get(), buffer + total,
                                                  static_cast<std::uint32_t>(count - total));
            if (got < 0) {
                failure = quill::PathReason(path_, qs::LastFileError);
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
    qs::ScopedFile file_;
};

int Code(const quill::CommandCall& call, bool encode, bool ignoreTrailing) {
    const std::string inPath = call.Operand(0, "-");
    const std::string outPath = call.Operand(1, "-");
    const std::string inName = quill::Named(inPath);

    Source in(inPath);
    if (const std::string failure = in.Open(); !failure.empty()) {
        return quill::Fail(call, inName, failure);
    }
    Sink out(outPath);
    if (const std::string failure = out.Open(); !failure.empty()) {
        return quill::Fail(call, quill::Named(outPath, true), failure);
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
            return quill::Fail(call, inName, failure);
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
            if (const std::string refused = out.Write(area.data(), outPos); !refused.empty()) {
                codec.ResetCodec();
                return quill::Fail(call, quill::Named(outPath, true), refused);
            }
            full = outPos == area.size();
        }
        consumed += inPos;
        trailing = inPos < got;
    }
    if (more) {
        codec.ResetCodec();
        return quill::Fail(call, inName,
                           "the stream ends without its end mark (cut short, or not an LZHUF "
                           "stream)");
    }
    if (!encode && !trailing && !ended) {
        std::uint8_t probe = 0;
        std::string failure;
        trailing = in.Read(&probe, 1, failure) > 0;
    }
    if (trailing && !ignoreTrailing) {
        return quill::Fail(call, inName,
                           "the stream ends at byte " + std::to_string(consumed) +
                               ", before the end of the input",
                           "--ignore-trailing accepts bytes after the stream");
    }
    if (const std::string failure = out.Commit(); !failure.empty()) {
        return quill::Fail(call, quill::Named(outPath, true), failure);
    }
    return quill::kExitOk;
}

} // namespace

namespace quill {

namespace {

enum class DecodeOpt { IgnoreTrailing, Count };

constexpr auto kDecodeOptions = Options<DecodeOpt>({
    {DecodeOpt::IgnoreTrailing,
     {"ignore-trailing", 0, nullptr, "accept (and ignore) bytes after the end of the stream"}},
});

int RunLzhufEncode(const Call<NoOption>& call) {
    return Code(call, true, false);
}

int RunLzhufDecode(const Call<DecodeOpt>& call) {
    return Code(call, false, call.Has(DecodeOpt::IgnoreTrailing));
}

} // namespace

constinit const CommandSpec kLzhufEncodeCommand = MakeCommand<RunLzhufEncode>(
    "lzhuf", "encode", "[IN [OUT]]", 0, 2,
    "Compresses IN into a raw LZHUF stream (no header) written to OUT.\n"
    "IN and OUT absent or - are standard input and output.");

constinit const CommandSpec kLzhufDecodeCommand = MakeCommand<DecodeOpt, RunLzhufDecode>(
    "lzhuf", "decode", "[IN [OUT]]", 0, 2,
    "Decompresses the raw LZHUF stream IN into OUT. The input must end with the stream's end\n"
    "mark; a cut or damaged stream fails, and so do bytes after the end mark unless\n"
    "--ignore-trailing is given. A file OUT is written only when the whole stream decoded.\n"
    "IN and OUT absent or - are standard input and output.",
    kDecodeOptions);

} // namespace quill
