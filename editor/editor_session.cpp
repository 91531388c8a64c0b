#include "editor/editor_session.h"

#include "project/script_io.h"
#include "script/container.h"
#include "util/fileio.h"
#include "util/status.h"

#include <vector>

namespace qs {

EditorSession::EditorSession(std::string scanPath) : scanPath_(std::move(scanPath)) {
    ClearProject(project_);
}

void EditorSession::SetFile(std::string path, ScriptForm form) {
    fileName_ = std::move(path);
    fileForm_ = form;
}

void EditorSession::SetModified(bool modified) {
    modified_ = modified;
    ++changes_;
}

bool EditorSession::MayEndSession(bool interactionAllowed, const std::function<bool()>& ask) {
    const bool mayEnd = !modified_ || (interactionAllowed && ask());
    closeApproved_ = mayEnd;
    approvedChange_ = changes_;
    return mayEnd;
}

void EditorSession::Clear() {
    ClearProject(project_);
}

bool EditorSession::Read(const std::string& path, ScriptForm form) {
    ProjectIoHooks hooks = hooks_;
    hooks.readFailure = &readFailure_;
    return LoadProject(project_, path, form == ScriptForm::Compressed, hooks);
}

bool EditorSession::Write(const std::string& path, ScriptForm form) {
    writeFailure_.clear();
    // Entries that would add, break or lose lines of the script are named, and nothing is
    // written.
    if (const std::vector<LoadProblem> unwritable = FindUnwritableEntries(project_);
        !unwritable.empty()) {
        writeFailure_ = "these entries cannot be written to a script:";
        for (const LoadProblem& problem : unwritable) {
            writeFailure_ += "\n" + DescribeProblem(problem);
        }
        return false;
    }
    const bool compressed = form == ScriptForm::Compressed;
    if (compressed) {
        // A script too long for the container is refused before anything is encoded or
        // written, and before the caption shows every entry going by.
        const std::string refusal =
            CompressedScriptRefusal(WriteProject(project_).Serialise().size());
        if (!refusal.empty()) {
            writeFailure_ = refusal;
            return false;
        }
    }
    LastFileError = 0;
    if (SaveProject(project_, path, compressed, hooks_)) {
        return true;
    }
    if (LastFileError != 0) {
        writeFailure_ = DescribeDosError(LastFileError);
    }
    return false;
}

} // namespace qs
