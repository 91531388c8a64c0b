// quill inf2 pack TEXT OUT.INF | unpack IN.INF OUT.TXT: a script moved between its plain and
// its compressed form through the script document, exactly as the editor stores it.
#include "script/container.h"
#include "script/document.h"
#include "tools/commands.h"
#include "tools/input.h"
#include "tools/report.h"
#include "util/fileio.h"
#include "util/replace.h"

#include <string>

namespace quill {

namespace {

// An empty document saves nothing; the command still leaves a file that stands for it (an
// empty text, or a container of an empty script), written by the same replacement rules as
// any save. 0 or the DOS code.
int SaveEmpty(const std::string& path, bool compressed) {
    if (!compressed) {
        return qs::ReplaceFileWith(path, {}).code;
    }
    qs::FileReplacement out;
    if (const qs::Status opened = out.Open(path); !opened.ok()) {
        return opened.code;
    }
    if (const qs::Status written = qs::WriteCompressedScript(out.handle(), {}); !written.ok()) {
        return written.code;
    }
    return out.Commit().code;
}

int RunInf2Pack(const Call<NoOption>& call) {
    const std::string textPath = call.Operand(0);
    const std::string outPath = call.Operand(1);
    qs::Expected<qs::ByteBlock> input = ReadInput(textPath);
    if (!input.ok()) {
        return Fail(call, textPath, input.status().Message());
    }
    if (qs::LooksCompressedScript(input->view())) {
        return Fail(call, textPath, "a compressed script, not plain text",
                    "quill inf2 unpack writes it out as plain text");
    }
    qs::ScriptDocument document;
    if (const qs::Status loaded = document.LoadText(std::move(input).value()); !loaded.ok()) {
        return Fail(call, textPath, loaded.Message());
    }
    // Refused here too, so that the message can say why.
    if (const std::string refusal = qs::CompressedScriptRefusal(document.Serialise().size());
        !refusal.empty()) {
        return Fail(call, textPath, refusal);
    }
    const int result =
        document.Lines().empty() ? SaveEmpty(outPath, true) : document.Save(outPath, true).code;
    if (result != 0) {
        return Fail(call, outPath, PathReason(outPath, result));
    }
    return kExitOk;
}

int RunInf2Unpack(const Call<NoOption>& call) {
    const std::string inPath = call.Operand(0);
    const std::string textPath = call.Operand(1);
    qs::ScriptDocument document;
    if (!LoadScript(call.FullName(), inPath, true,
                    {"it is plain text already; quill inf2 pack stores it compressed", ""},
                    document)) {
        return kExitFailed;
    }
    const int result =
        document.Lines().empty() ? SaveEmpty(textPath, false) : document.Save(textPath, false).code;
    if (result != 0) {
        return Fail(call, textPath, PathReason(textPath, result));
    }
    return kExitOk;
}

} // namespace

constinit const CommandSpec kInf2PackCommand = MakeCommand<RunInf2Pack>(
    "inf2", "pack", "TEXT OUT.INF", 2, 2,
    "Stores the plain-text script TEXT as a compressed INF2 script, keeping every section\n"
    "and line. TEXT must be text: a zero byte in it fails, naming its offset.");

constinit const CommandSpec kInf2UnpackCommand = MakeCommand<RunInf2Unpack>(
    "inf2", "unpack", "IN.INF OUT.TXT", 2, 2,
    "Writes the compressed INF2 script IN.INF out as plain text, keeping every section and\n"
    "line.");

} // namespace quill
