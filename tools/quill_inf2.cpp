// quill inf2 pack TEXT OUT.INF | unpack IN.INF OUT.TXT: a script moved between its plain and
// its compressed form through the script document, exactly as the editor stores it.
#include "script/container.h"
#include "script/document.h"
#include "tools/command.h"
#include "util/fileio.h"

#include <string>

namespace {

using quill::Args;

constexpr const char* kName = "inf2";

std::string DosText(int code) {
    switch (code) {
    case qs::DosError::kFileNotFound:
        return "file not found";
    case qs::DosError::kPathNotFound:
        return "path not found";
    case qs::DosError::kTooManyOpenFiles:
        return "too many open files";
    case qs::DosError::kAccessDenied:
        return "access denied";
    case qs::DosError::kDiskFull:
        return "disk full";
    default:
        return "DOS error " + std::to_string(code);
    }
}

// An empty document saves nothing; the command still leaves a file that stands for it.
int SaveEmpty(const std::string& path, bool compressed) {
    const qs::FileHandle file = qs::FileCreate(path.c_str(), 0);
    if (file == qs::kInvalidHandle) {
        return qs::LastFileError;
    }
    const int result = compressed ? qs::WriteCompressedScript(file, {}) : 0;
    qs::FileClose(file);
    return result;
}

int Pack(const std::string& textPath, const std::string& outPath) {
    qs::ScriptDocument document;
    if (document.Load(textPath, false) != 0) {
        return quill::Fail(kName,
                           textPath + ": cannot be read (" + DosText(qs::LastFileError) + ")");
    }
    // Refused here too, so that the message can say why.
    const std::size_t length = document.Serialise().size() + 2;
    if (length > qs::kMaxCompressedScriptText) {
        return quill::Fail(kName, textPath + ": the script text is " + std::to_string(length) +
                                      " bytes long; a compressed script holds at most " +
                                      std::to_string(qs::kMaxCompressedScriptText) + " bytes");
    }
    const int result =
        document.Lines().empty() ? SaveEmpty(outPath, true) : document.Save(outPath, true);
    if (result != 0) {
        return quill::Fail(kName, outPath + ": cannot be written (" + DosText(result) + ")");
    }
    return quill::kExitOk;
}

int Unpack(const std::string& inPath, const std::string& textPath) {
    qs::ScriptDocument document;
    if (document.Load(inPath, true) != 0) {
        std::string text;
        std::string reason = "cannot be read";
        qs::ReadCompressedScript(inPath, text, &reason);
        return quill::Fail(kName, inPath + ": " + reason);
    }
    const int result =
        document.Lines().empty() ? SaveEmpty(textPath, false) : document.Save(textPath, false);
    if (result != 0) {
        return quill::Fail(kName, textPath + ": cannot be written (" + DosText(result) + ")");
    }
    return quill::kExitOk;
}

int Run(const Args& args) {
    if (args.size() == 3 && args[0] == "pack") {
        return Pack(args[1], args[2]);
    }
    if (args.size() == 3 && args[0] == "unpack") {
        return Unpack(args[1], args[2]);
    }
    return quill::Fail(kName,
                       "usage: quill inf2 pack TEXT OUT.INF | quill inf2 unpack IN.INF OUT.TXT",
                       quill::kExitUsage);
}

const quill::Registration kRegistration({
    kName,
    "  inf2 pack TEXT OUT.INF         store a plain script in the compressed INF2 form\n"
    "  inf2 unpack IN.INF OUT.TXT     write a compressed script out as plain text",
    Run,
});

} // namespace
