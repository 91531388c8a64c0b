/*
 * Wraps platform::Replacement so that each step's host result becomes a Status and lands in
 * LastFileError through Note; ReplaceFileWith runs the open, one write and the commit in that
 * order.
 */
#include "util/replace.h"

namespace qs {

namespace {

Status Note(const platform::HostResult& result) {
    LastFileError = result.error;
    return result.ok() ? Success() : FailedWith(result.error);
}

} // namespace

Status FileReplacement::Open(const std::string& path) {
    return Note(impl_.Open(path));
}

Status FileReplacement::Prepare() {
    return Note(impl_.Prepare());
}

Status FileReplacement::Commit(bool syncDirectory) {
    return Note(impl_.Commit(syncDirectory));
}

Status ReplaceFileWith(const std::string& path, std::string_view bytes) {
    FileReplacement out;
    if (Status opened = out.Open(path); !opened.ok()) {
        return opened;
    }
    if (const platform::HostResult written =
            platform::HostWrite(out.handle(), bytes.data(), bytes.size());
        !written.ok()) {
        // A failed write bypasses Note, so LastFileError still holds the code that Open left.
        return FailedWith(written.error);
    }
    return out.Commit();
}

} // namespace qs
