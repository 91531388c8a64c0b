// Writing an output file safely: every writer of the kit goes through FileReplacement, which
// follows the one replacement policy described in platform/replace.h (regular files are
// replaced by rename only once complete; links are kept and their target replaced; FIFOs,
// devices and standard output are written in place; read-only targets are refused; a failure
// leaves the target as it was).
//
//     FileReplacement out;
//     if (Status s = out.Open(path); !s.ok()) return s;
//     ... FileWrite(out.handle(), ...) ...         // a failure here: just return, nothing changed
//     if (Status s = out.Commit(); !s.ok()) return s;
//     if (out.CreatesRegularFile()) FileSetTime(out.finalPath().c_str(), stamp);
//
// Open and Commit also leave their code in LastFileError, like every file step.
#pragma once

#include "platform/replace.h"
#include "util/fileio.h"
#include "util/status.h"

#include <string>
#include <string_view>

namespace qs {

class FileReplacement {
public:
    Status Open(const std::string& path);
    FileHandle handle() const { return impl_.handle(); }
    // Everything of Commit but the replacing itself (see platform::Replacement::Prepare).
    Status Prepare();
    // Makes the written bytes the target's; on failure the target is as it was.
    // `syncDirectory` false leaves the sync of the target's folder to a later commit there.
    Status Commit(bool syncDirectory = true);
    // Drops what was written (also done when the object goes out of scope uncommitted).
    void Discard() { impl_.Discard(); }
    bool inPlace() const { return impl_.inPlace(); }
    // Date, time and attributes may be set on finalPath() after Commit only when this is true.
    bool CreatesRegularFile() const { return impl_.CreatesRegularFile(); }
    const std::string& finalPath() const { return impl_.finalPath(); }

private:
    platform::Replacement impl_;
};

// Replaces the file at `path` with `bytes` by the policy above.
Status ReplaceFileWith(const std::string& path, std::string_view bytes);

} // namespace qs
