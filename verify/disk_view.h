// One distribution disk as the check sees it, whether a folder or a floppy image: every file and
// folder on it, named as DOS names them, found without regard to case, and read as a stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qs::verify {

struct DiskFile {
    std::string path; // "\" between levels, the names as the disk holds them
    bool directory = false;
    // Only a regular file is ever opened; a link, FIFO or device on a folder disk is not one.
    bool regular = true;
    std::uint64_t size = 0;
};

// A file being read, front to back.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `count` bytes; fewer only at the end (0 there); -1 when reading failed.
    virtual std::int64_t Read(std::uint8_t* buffer, std::size_t count) = 0;
};

// Reads exactly `count` bytes unless the source ends first; the bytes read, or -1.
std::int64_t ReadFull(ByteSource& source, std::uint8_t* buffer, std::size_t count);

// Something wrong with a disk seen while listing it (a name that differs only in case from
// another, an entry that is not a file, a damaged image).
struct DiskNote {
    std::string path;
    std::string reason;
};

class DiskView {
public:
    virtual ~DiskView() = default;

    // Every file and folder, each folder before what it holds.
    const std::vector<DiskFile>& Files() const { return files_; }
    // The entry at `dosPath` ("\" between levels), letters in any case; null when there is none.
    const DiskFile* Find(std::string_view dosPath) const;
    const std::vector<DiskNote>& Notes() const { return notes_; }
    // The volume label; empty where the disk has none (a folder never has one).
    const std::string& Label() const { return label_; }
    bool HasLabel() const { return hasLabel_; }

    // Opens a regular file of this disk; null (with `reason`) when it cannot be read.
    virtual std::unique_ptr<ByteSource> Open(const DiskFile& file, std::string& reason) const = 0;

protected:
    // Adds an entry; a second entry of the same name in another case becomes a note.
    void Add(DiskFile file);
    void Note(std::string path, std::string reason) {
        notes_.push_back({std::move(path), std::move(reason)});
    }
    void SetLabel(std::string label) {
        label_ = std::move(label);
        hasLabel_ = true;
    }

private:
    std::vector<DiskFile> files_;
    std::unordered_map<std::string, std::size_t> index_; // lower-case path -> position
    std::vector<DiskNote> notes_;
    std::string label_;
    bool hasLabel_ = false;
};

// The lower-case form of a DOS path, as the index keys it.
std::string PathKey(std::string_view dosPath);

// The folder at `root` and everything below it. A folder that cannot be listed is a note.
std::unique_ptr<DiskView> OpenFolderDisk(const std::string& root);

// Reads bytes held in memory.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::int64_t Read(std::uint8_t* buffer, std::size_t count) override;

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

} // namespace qs::verify
