/*
 * Builds the folder form of a disk and supplies the shared index and readers that both disk forms
 * use. FolderDisk walks the host folder in its constructor and turns each host entry into a DOS
 * path with "\" between levels. DiskView::Add keeps each entry in order and indexes it under a
 * lower-case key, so a second name that differs only in case becomes a note. Open then maps the
 * DOS path back to a host path and wraps the open descriptor in HostSource. MemorySource and
 * ReadFull are the stream side that callers read files through.
 */
#include "verify/disk_view.h"

#include "platform/directory.h"
#include "platform/file.h"
#include "platform/path.h"
#include "util/status.h"

#include <algorithm>
#include <cstring>

namespace qs::verify {

namespace {

// Folds only ASCII A to Z, so bytes of 0x80 and above stay as they are and count as different
// letters in a key.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A regular file of a folder disk, open for reading.
class HostSource : public ByteSource {
public:
    explicit HostSource(int fd) : fd_(fd) {}
    // Closes the descriptor on destruction and ignores the result, since a file opened for reading
    // has nothing left to lose.
    ~HostSource() override { (void)platform::HostClose(fd_); }
    HostSource(const HostSource&) = delete;
    HostSource& operator=(const HostSource&) = delete;

    // Maps a failed host read to -1, the failure value of ByteSource::Read.
    std::int64_t Read(std::uint8_t* buffer, std::size_t count) override {
        const platform::HostResult read = platform::HostRead(fd_, buffer, count);
        return read.ok() ? read.value : -1;
    }

private:
    int fd_;
};

class FolderDisk : public DiskView {
public:
    // Trailing slashes are dropped but a lone "/" is kept: "disks/d1//" becomes "disks/d1", and
    // "/" stays "/".
    explicit FolderDisk(std::string root) : root_(std::move(root)) {
        while (root_.size() > 1 && root_.back() == '/') {
            root_.pop_back();
        }
        platform::HostFileInfo info;
        // When the root cannot be examined or is no folder, the view holds one note under the
        // empty path and no files.
        if (const platform::HostResult seen = platform::HostStat(root_.c_str(), info); !seen.ok()) {
            Note("", DescribeDosError(seen.error));
        } else if (!info.isDirectory) {
            Note("", "not a folder");
        } else {
            Walk("", 0);
        }
    }

    std::unique_ptr<ByteSource> Open(const DiskFile& file, std::string& reason) const override {
        // Folders, links and other special entries are refused here even though they are listed in
        // Files().
        if (!file.regular || file.directory) {
            reason = "not a regular file";
            return nullptr;
        }
        const platform::HostResult opened = platform::HostOpenRegular(HostPath(file.path).c_str());
        if (!opened.ok()) {
            reason = DescribeDosError(opened.error);
            return nullptr;
        }
        return std::make_unique<HostSource>(static_cast<int>(opened.value));
    }

private:
    // Folders deeper than this are a loop of some kind, never a floppy's tree.
    static constexpr int kMaxDepth = 64;

    // Only the appended part has its backslashes turned to "/", so the root's own characters are
    // untouched: "SUB\A.TXT" under "disks/d1" gives "disks/d1/SUB/A.TXT".
    std::string HostPath(const std::string& dosPath) const {
        std::string host = root_;
        if (!dosPath.empty()) {
            // One separator after the root: a \\?\ path takes no doubled one.
            if (host.empty() || !platform::IsPathSeparator(host.back())) {
                host += '/';
            }
            const std::size_t start = host.size();
            host += dosPath;
            std::replace(host.begin() + static_cast<std::ptrdiff_t>(start), host.end(), '\\', '/');
        }
        return host;
    }

    // Works depth first and calls Add for a folder before walking into it, which keeps each folder
    // ahead of its contents in Files().
    void Walk(const std::string& folder, int depth) {
        std::vector<platform::DirectoryEntry> entries;
        if (const platform::HostResult listed = platform::ListDirectory(
                HostPath(folder).c_str(), entries, platform::EntryFacts::kEntry);
            !listed.ok()) {
            Note(folder, "cannot be listed: " + DescribeDosError(listed.error));
            return;
        }
        for (const platform::DirectoryEntry& entry : entries) {
            const std::string path = folder.empty() ? entry.name : folder + "\\" + entry.name;
            // A host name holding "\" would read as two levels once joined into a DOS path, so the
            // entry is skipped.
            if (entry.name.find('\\') != std::string::npos) {
                Note(path, "a name holding a backslash");
                continue;
            }
            DiskFile file;
            file.path = path;
            const platform::EntryType type =
                entry.facts.exists ? entry.facts.type : platform::EntryType::kUnknown;
            file.directory = type == platform::EntryType::kDirectory;
            file.regular = type == platform::EntryType::kRegular;
            file.size = entry.facts.size;
            if (!file.directory && !file.regular) {
                Note(path, type == platform::EntryType::kSymlink
                               ? "a link: a disk holds only files and folders"
                               : "not a regular file");
            }
            // Read before the move, because Add takes the file away.
            const bool descend = file.directory;
            Add(std::move(file));
            if (descend) {
                // The root's children are at depth 0, so the walk descends at most 64 levels below
                // them.
                if (depth >= kMaxDepth) {
                    Note(path, "folders nested too deep");
                } else {
                    Walk(path, depth + 1);
                }
            }
        }
    }

    std::string root_;
};

} // namespace

std::string PathKey(std::string_view dosPath) {
    std::string key(dosPath);
    std::transform(key.begin(), key.end(), key.begin(), Lower);
    return key;
}

// The pointer is into files_, so a later Add can invalidate it when the vector grows.
const DiskFile* DiskView::Find(std::string_view dosPath) const {
    const auto found = index_.find(PathKey(dosPath));
    return found == index_.end() ? nullptr : &files_[found->second];
}

// The first of two names that differ only in case is kept. "Readme.txt" followed by "README.TXT"
// leaves the first entry and a note on the second.
void DiskView::Add(DiskFile file) {
    const std::string key = PathKey(file.path);
    if (const DiskFile* other = Find(key); other != nullptr) {
        Note(file.path, "differs only in case from " + other->path + " (one name on a DOS disk)");
        return;
    }
    index_.emplace(key, files_.size());
    files_.push_back(std::move(file));
}

std::unique_ptr<DiskView> OpenFolderDisk(const std::string& root) {
    return std::make_unique<FolderDisk>(root);
}

// position_ never passes the end, so the subtraction cannot wrap. Once the end is reached every
// call returns 0.
std::int64_t MemorySource::Read(std::uint8_t* buffer, std::size_t count) {
    const std::size_t n = std::min(count, bytes_.size() - position_);
    if (n > 0) {
        std::memcpy(buffer, bytes_.data() + position_, n);
    }
    position_ += n;
    return static_cast<std::int64_t>(n);
}

// Repeats short reads until `count` bytes arrive. A 10-byte source asked for 16 gives 10, and a
// failure at any point gives -1 even after some bytes were read.
std::int64_t ReadFull(ByteSource& source, std::uint8_t* buffer, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const std::int64_t got = source.Read(buffer + done, count - done);
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

} // namespace qs::verify
