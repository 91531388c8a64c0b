// Reading quill's input files once, and loading scripts from the bytes read.
#include "tools/input.h"

#include "script/container.h"
#include "tools/report.h"
#include "util/fileio.h"
#include "util/read_whole.h"

#include <algorithm>
#include <cstdio>

namespace quill {

namespace {

std::string TooLarge(std::size_t limit) {
    // limit >> 20 rounds down to whole MiB, so a 16 MiB limit reads "larger than 16 MiB".
    return "larger than " + std::to_string(limit >> 20) + " MiB; not a script";
}

} // namespace

qs::Expected<qs::ByteBlock> ReadInput(const std::string& path, std::size_t limit) {
    qs::WholeBlock whole = qs::ReadWholeBlock(path, limit);
    // Size is tested before the read error, so a file over the limit reports a general failure
    // with the size reason rather than a system error.
    if (whole.tooLarge) {
        return qs::FailedWith(qs::DosError::kGeneralFailure, TooLarge(limit));
    }
    if (whole.error != 0) {
        return qs::FailedWith(whole.error, PathReason(path, whole.error));
    }
    return std::move(whole.bytes);
}

bool LooksLikeText(std::string_view bytes) {
    // Rejects control bytes other than those allowed, and DEL. Bytes from 0x80 up pass, so UTF-8
    // or code-page text counts as text. Empty input also passes, which is why the caller checks
    // for emptiness too.
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab, line ends, form feed and the end-of-file mark (^Z) of old DOS editors.
        return (byte < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != 0x1A) ||
               byte == 0x7F;
    });
}

bool LoadScript(std::string_view command, const std::string& path, bool compressed,
                const FormHints& hints, qs::ScriptDocument& document) {
    // Reads with ReadInput's default limit; a failed read is reported against the path, and the
    // document is not touched.
    qs::Expected<qs::ByteBlock> input = ReadInput(path);
    if (!input.ok()) {
        Fail(command, path, input.status().Message());
        return false;
    }
    return LoadScriptBytes(command, path, std::move(input).value(), compressed, hints, document);
}

bool LoadScriptBytes(std::string_view command, const std::string& path, qs::ByteBlock bytes,
                     bool compressed, const FormHints& hints, qs::ScriptDocument& document) {
    if (!compressed) {
        // Plain loading first refuses bytes that look compressed, with hints.compressedGiven as
        // the hint.
        if (qs::LooksCompressedScript(bytes.view())) {
            Fail(command, path, "a compressed script, not plain text", hints.compressedGiven);
            return false;
        }
        if (const qs::Status loaded = document.LoadText(std::move(bytes)); !loaded.ok()) {
            Fail(command, path, loaded.Message());
            return false;
        }
        return true;
    }
    const qs::Expected<std::string> text = qs::DecodeCompressedScript(bytes.view());
    if (!text.ok()) {
        const std::string& reason = text.status().reason;
        // Bytes without the compressed look get the INF2 message, with the plain-text hint only
        // when they are non-empty and look like text. Otherwise the container's reason is shown
        // with any leading "is " dropped: "is damaged: x" becomes "damaged: x".
        if (!qs::LooksCompressedScript(bytes.view())) {
            const bool plain = !bytes.empty() && LooksLikeText(bytes.view());
            Fail(command, path, "not a compressed script: it does not begin with INF2",
                 plain ? hints.plainGiven : "");
        } else {
            // The container's reasons read "is damaged: ...", "ends inside its header", ...
            Fail(command, path, reason.rfind("is ", 0) == 0 ? reason.substr(3) : reason);
        }
        return false;
    }
    // The decoded text is loaded like plain input, but without the compressed-look check.
    if (const qs::Status loaded = document.LoadText(*text); !loaded.ok()) {
        Fail(command, path, loaded.Message());
        return false;
    }
    return true;
}

} // namespace quill
