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
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t left = bytes.size() - done;
        const auto piece = static_cast<std::uint32_t>(left < (1U << 30) ? left : (1U << 30));
        if (FileWrite(out.handle(), bytes.data() + done, piece) !=
            static_cast<std::int32_t>(piece)) {
            return FailedWith(LastFileError != 0 ? LastFileError : DosError::kDiskFull);
        }
        done += piece;
    }
    return out.Commit();
}

} // namespace qs
