// quill inf2 pack TEXT OUT.INF | unpack IN.INF OUT.TXT: a script moved between its plain and
// its compressed form through the script document, exactly as the editor stores it.
#include "platform/file_posix.h"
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

// An empty document saves nothing; the command still leaves a file that stands for it (an
// empty text, or a container of an empty script). Like any save it goes to a new file beside
// the target that replaces it only once written, and a read-only target stays as it is.
int SaveEmpty(const std::string& path, bool compressed) {
    namespace host = qs::platform;
    std::string target = path;
    host::HostFileInfo info;
    if (host::HostStat(path.c_str(), info, false).ok() && info.isSymlink) {
        if (std::string real = host::HostRealPath(path.c_str()); !real.empty()) {
            target = std::move(real);
        }
    }
    unsigned permissions = 0666;
    bool keepPermissions = false;
    if (const auto seen = host::HostStat(target.c_str(), info); seen.ok()) {
        if (info.isDirectory || (info.permissions & 0200U) == 0 ||
            !host::HostCanWrite(target.c_str()).ok()) {
            return qs::DosError::kAccessDenied;
        }
        permissions = info.permissions;
        keepPermissions = true;
    } else if (seen.error != qs::DosError::kFileNotFound) {
        return seen.error;
    }

    std::string temp;
    host::HostResult created{-1, qs::DosError::kFileExists};
    for (int attempt = 0; attempt < 100 && created.error == qs::DosError::kFileExists; ++attempt) {
        temp = target + ".quill" + std::to_string(attempt) + "~";
        created = host::HostCreateNew(temp.c_str(), 0666);
    }
    if (!created.ok()) {
        return created.error == qs::DosError::kFileNotFound ? qs::DosError::kPathNotFound
                                                            : created.error;
    }
    const auto file = static_cast<qs::FileHandle>(created.value);
    int result = compressed ? qs::WriteCompressedScript(file, {}) : 0;
    if (result == 0 && keepPermissions) {
        result = host::HostFchmod(file, permissions).error;
    }
    if (const auto closed = host::HostClose(file); result == 0) {
        result = closed.error;
    }
    if (result == 0) {
        result = host::HostRename(temp.c_str(), target.c_str()).error;
    }
    if (result != 0) {
        host::HostUnlink(temp.c_str());
    }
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
