// quill inf2 pack TEXT OUT.INF | unpack IN.INF OUT.TXT: a script moved between its plain and
// its compressed form through the script document, exactly as the editor stores it.
#include "platform/file_posix.h"
#include "script/container.h"
#include "script/document.h"
#include "tools/commands.h"
#include "tools/input.h"
#include "tools/report.h"
#include "util/fileio.h"

#include <string>

namespace quill {

namespace {

constexpr const char* kName = "inf2";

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
        (void)host::HostUnlink(temp.c_str());
    }
    return result;
}

} // namespace

int RunInf2Pack(const Call& call) {
    const std::string textPath = call.Operand(0);
    const std::string outPath = call.Operand(1);
    const Input input = ReadInput(textPath);
    if (!input.failure.empty()) {
        return Fail(kName, textPath, input.failure);
    }
    if (LooksCompressed(input.bytes)) {
        return Fail(kName, textPath, "a compressed script, not plain text",
                    "quill inf2 unpack writes it out as plain text");
    }
    // The document would end the text at its first zero byte and drop the rest unseen.
    if (const auto zero = input.bytes.find('\0'); zero != std::string::npos) {
        return Fail(kName, textPath,
                    "holds a zero byte at offset " + std::to_string(zero) +
                        "; a plain-text script holds none");
    }
    qs::ScriptDocument document;
    document.LoadText(input.bytes);
    // Refused here too, so that the message can say why.
    const std::size_t length = document.Serialise().size() + 2;
    if (length > qs::kMaxCompressedScriptText) {
        return Fail(kName, textPath,
                    "the script text is " + std::to_string(length) +
                        " bytes long; a compressed script holds at most " +
                        std::to_string(qs::kMaxCompressedScriptText) + " bytes");
    }
    const int result =
        document.Lines().empty() ? SaveEmpty(outPath, true) : document.Save(outPath, true);
    if (result != 0) {
        return Fail(kName, outPath, DosReason(result));
    }
    return kExitOk;
}

int RunInf2Unpack(const Call& call) {
    const std::string inPath = call.Operand(0);
    const std::string textPath = call.Operand(1);
    qs::ScriptDocument document;
    if (!LoadScript(kName, inPath, true,
                    {"it is plain text already; quill inf2 pack stores it compressed", ""},
                    document)) {
        return kExitFailed;
    }
    const int result =
        document.Lines().empty() ? SaveEmpty(textPath, false) : document.Save(textPath, false);
    if (result != 0) {
        return Fail(kName, textPath, DosReason(result));
    }
    return kExitOk;
}

} // namespace quill
