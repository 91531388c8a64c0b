#include "editor/editor_session.h"

#include "project/script_io.h"
#include "script/document.h"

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

Status EditorSession::Read(const std::string& path, ScriptForm form) {
    Status read = LoadProject(project_, path, form == ScriptForm::Compressed, hooks_);
    // The command's own message stands for a file that cannot be read or is no script; only a
    // text the document refuses adds why, since the words say how to put it right.
    if (read.code != ScriptDocument::kTextRefused) {
        read.reason.clear();
    }
    return read;
}

// The save itself says why it failed (entries that cannot be written, a text too long for the
// container, the file's error), so the project is walked and serialised once.
Status EditorSession::Write(const std::string& path, ScriptForm form) {
    return SaveProject(project_, path, form == ScriptForm::Compressed, hooks_);
}

} // namespace qs
