// Reads arbitrary files as INF2 containers. A refused file must leave the codec idle; an
// accepted one must write back and read again to the same text.
#include "scratch_files.h"
#include "script/container.h"
#include "script/lzhuf.h"
#include "util/fileio.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Scratch {
    fuzzfiles::ScratchFolder folder{"fuzz_inf2"};
    std::string input = folder.File("in.inf");
    std::string output = folder.File("out.inf");
};

// The function-local static creates the scratch folder on the first run and reuses it for every
// later input.
Scratch& Files() {
    static Scratch scratch;
    return scratch;
}

// Any failure to create or write the file aborts, so a read is never tested against a partial
// input file.
void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const qs::FileHandle file = qs::FileCreate(path.c_str(), 0);
    if (file == qs::kInvalidHandle) {
        std::abort();
    }
    if (size > 0 && qs::FileWrite(file, data, static_cast<std::uint32_t>(size)) < 0) {
        std::abort();
    }
    qs::FileClose(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Scratch& files = Files();
    WriteFile(files.input, data, size);
    const qs::Expected<std::string> read = qs::ReadCompressedScript(files.input);
    // Every read, whether it is accepted or refused, must leave the shared codec idle.
    if (!qs::ProgramCodec().IsIdle()) {
        std::abort();
    }
    if (!read.ok()) {
        // A refusal must always come with a reason.
        if (read.status().reason.empty()) {
            std::abort();
        }
        return 0;
    }
    const std::string& text = *read;
    // An accepted file has at least 7 bytes, and bytes 4 and 5 hold the text length low byte
    // first: 0x10 and 0x01 mean 16 + 256 = 272 characters.
    if (text.size() > qs::kMaxCompressedScriptText || size < 7 ||
        data[4] + data[5] * 256 != static_cast<int>(text.size())) {
        std::abort();
    }
    // Written back without the container's closing CR LF, it must read the same.
    if (text.size() >= 2) {
        const std::string_view body(text.data(), text.size() - 2);
        const qs::FileHandle file = qs::FileCreate(files.output.c_str(), 0);
        if (file == qs::kInvalidHandle) {
            std::abort();
        }
        const qs::Status written = qs::WriteCompressedScript(file, {body});
        qs::FileClose(file);
        const qs::Expected<std::string> again = qs::ReadCompressedScript(files.output);
        // The reread text must be the body followed by exactly one CR LF, which the writer adds
        // itself.
        if (!written.ok() || !again.ok() || again->substr(0, body.size()) != body ||
            again->substr(body.size()) != "\r\n") {
            std::abort();
        }
    }
    return 0;
}
