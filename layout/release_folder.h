// The folder a layout writes: one release at a time, whole or not at all.
//
// A run takes a lock beside OUTPUT for its whole length (a second run into the same OUTPUT is
// refused, naming the holder), builds the complete new release in a private staging folder
// beside OUTPUT (so on the same file system), and puts it in OUTPUT's place in one step. A run
// that fails or is killed leaves OUTPUT as it was; a killed run's staging folder is recognised
// and removed by the next run, and nothing else is. A run that fails creates nothing: neither
// OUTPUT nor the folders above it that it had to make.
#pragma once

#include "platform/file_lock.h"
#include "util/status.h"

#include <string>
#include <vector>

namespace qs::layout {

// Left in a new release until SCRIPT has been saved too: a run killed between the two leaves
// it, and the next run says that SCRIPT is older than OUTPUT.
inline constexpr const char* kScriptPendingName = ".quill-script-pending";
// The long names --rename replaced, beside the disk folders.
inline constexpr const char* kRenamedListName = "RENAMED.TXT";

class ReleaseFolder {
public:
    ReleaseFolder() = default;
    ~ReleaseFolder(); // removes the staging folder and whatever a failed run made
    ReleaseFolder(const ReleaseFolder&) = delete;
    ReleaseFolder& operator=(const ReleaseFolder&) = delete;

    // Takes the lock for `output`, removes stale staging folders of earlier runs, checks that
    // OUTPUT may be replaced (missing, empty, or with `force` an earlier release), and makes the
    // staging folder. `warnings` receives what the caller should say (SCRIPT older than OUTPUT).
    [[nodiscard]] Status Open(const std::string& output, bool force,
                              std::vector<std::string>& warnings);

    // Where the new release is built (becomes OUTPUT) and where scratch files go.
    const std::string& release() const { return release_; }
    const std::string& scratch() const { return scratch_; }

    // Syncs the new release and puts it in OUTPUT's place; the old one is removed.
    [[nodiscard]] Status Commit();
    // After SCRIPT is saved: the release is complete.
    void ScriptSaved();

private:
    std::string output_;  // full path
    std::string parent_;  // OUTPUT's folder
    std::string staging_; // private folder beside OUTPUT
    std::string release_;
    std::string scratch_;
    std::vector<std::string> madeParents_; // made by this run, deepest last
    platform::FileLock lock_;
    bool committed_ = false;
};

// The full path of `path` with the links of its existing part resolved, so that two names of
// one folder compare equal ("" when it cannot be worked out).
std::string ResolvedPath(const std::string& path);

// True when `path` is `folder` or lies below it (both resolved).
bool IsSameOrInside(const std::string& path, const std::string& folder);

} // namespace qs::layout
