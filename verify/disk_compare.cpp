/*
 * Compares a disk folder with its image file by file: CompareWithImage looks each folder entry up
 * in the image, checks that both are files or both folders, compares the bytes of regular files,
 * and then lists entries only the image holds.
 */
#include "verify/disk_compare.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace qs::verify {

namespace {

constexpr std::size_t kBlock = 16384;

// Empty when both hold the same bytes; otherwise why not.
std::string Difference(const DiskView& folder, const DiskFile& a, const DiskView& image,
                       const DiskFile& b, const std::string& imageName) {
    // Different sizes are reported without opening either file.
    if (a.size != b.size) {
        return std::to_string(a.size) + " bytes; " + imageName + " holds " + std::to_string(b.size);
    }
    std::string reason;
    const std::unique_ptr<ByteSource> left = folder.Open(a, reason);
    if (!left) {
        return "cannot be read: " + reason;
    }
    const std::unique_ptr<ByteSource> right = image.Open(b, reason);
    if (!right) {
        return "cannot be read from " + imageName + ": " + reason;
    }
    std::vector<std::uint8_t> one(kBlock);
    std::vector<std::uint8_t> two(kBlock);
    // Both sides are read block by block in step; offset is the block's start and differ the first
    // unequal index within it, so a mismatch at index 5 of the second block reports byte 16389.
    for (std::uint64_t offset = 0;; offset += kBlock) {
        const std::int64_t x = ReadFull(*left, one.data(), kBlock);
        const std::int64_t y = ReadFull(*right, two.data(), kBlock);
        if (x < 0 || y < 0) {
            return "cannot be read";
        }
        const auto shorter = std::min(x, y);
        const auto differ =
            std::mismatch(one.begin(), one.begin() + shorter, two.begin()).first - one.begin();
        // Unequal read lengths with an equal prefix report the position where the shorter read
        // ended.
        if (differ < shorter || x != y) {
            return "differs from the copy on " + imageName + " from byte " +
                   std::to_string(offset + static_cast<std::uint64_t>(differ)) + " on";
        }
        // Reached only when x equals y, so both sides ended together with every byte equal.
        if (x == 0) {
            return {};
        }
    }
}

} // namespace

std::vector<VerifyProblem> CompareWithImage(std::size_t disk, const DiskView& folder,
                                            const DiskView& image, const std::string& imageName) {
    std::vector<VerifyProblem> problems;
    // Entries that are neither folders nor regular files are checked only for presence and kind,
    // never read.
    for (const DiskFile& file : folder.Files()) {
        const DiskFile* copy = image.Find(file.path);
        if (copy == nullptr) {
            problems.push_back({disk, file.path, "missing from " + imageName});
        } else if (copy->directory != file.directory) {
            problems.push_back(
                {disk, file.path,
                 std::string(file.directory ? "a folder; a file on " : "a file; a folder on ") +
                     imageName});
        } else if (!file.directory && file.regular) {
            if (std::string why = Difference(folder, file, image, *copy, imageName); !why.empty()) {
                problems.push_back({disk, file.path, std::move(why)});
            }
        }
    }
    // Only presence is checked here; entries found in both were handled in the first pass.
    for (const DiskFile& file : image.Files()) {
        if (folder.Find(file.path) == nullptr) {
            problems.push_back({disk, file.path, "on " + imageName + " but not in the folder"});
        }
    }
    return problems;
}

} // namespace qs::verify
