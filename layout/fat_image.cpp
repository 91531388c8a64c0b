/*
 * Builds a floppy image from a disk folder in two tool runs: mformat creates and formats the empty
 * image, then mcopy copies every top-level entry of the folder into the image's root, recursively.
 * Both runs get the same environment, which turns off long names and the tools' own checks and
 * sets the date they use. A failing or unstartable tool ends the step, with its message prefixed
 * by the image path and the tool's name.
 */
#include "layout/fat_image.h"

#include "layout/host_steps.h"
#include "platform/directory.h"
#include "util/fileio.h"

#include <vector>

namespace qs::layout {

namespace {

// Short names only: the layout's names are 8.3 already, and long-name entries would take root
// directory slots the plan did not count.
std::vector<std::string> Environment(std::int64_t stamp) {
    return {"MTOOLS_NO_VFAT=1", "MTOOLS_SKIP_CHECK=1",
            "SOURCE_DATE_EPOCH=" + std::to_string(stamp)};
}

// Eight upper-case hexadecimal digits, zero-padded, most significant first: 0x1A2B gives
// "00001A2B".
std::string Hex(std::uint32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4) {
        out[static_cast<std::size_t>(i)] = digits[value & 0xF];
    }
    return out;
}

} // namespace

Status MakeFloppyImage(const std::string& folder, const std::string& image,
                       const DiskFormat& format, const std::string& label, std::int64_t stamp,
                       std::uint32_t serial) {
    const std::vector<std::string> environment = Environment(stamp);
    // Checked before anything runs, since -f needs a floppy size in kilobytes.
    if (format.floppyKb == 0) {
        return FailedWith(DosError::kGeneralFailure,
                          "images need a floppy format (360K, 720K, 1.2M, 1.44M or 2.88M)");
    }
    // -C creates the image file, -i names it, and "::" is the root of that image.
    if (Status formatted =
            RunTool({"mformat", "-C", "-i", image, "-f", std::to_string(format.floppyKb), "-N",
                     Hex(serial), "-v", label, "::"},
                    environment);
        !formatted.ok()) {
        return FailedWith(formatted.code, image + ": mformat: " + formatted.Message());
    }
    std::vector<platform::DirectoryEntry> entries;
    if (const platform::HostResult listed = platform::ListDirectory(folder.c_str(), entries);
        !listed.ok()) {
        return FailedWith(listed.error, folder);
    }
    // An empty folder leaves a formatted, empty image, because mcopy would otherwise be given no
    // sources.
    if (entries.empty()) {
        return Success();
    }
    // -s copies folders recursively, -p and -m keep attributes and modification times, and -Q
    // stops at the first failure; each entry of the folder is passed as its own source.
    std::vector<std::string> copy = {"mcopy", "-s", "-p", "-m", "-Q", "-i", image};
    for (const platform::DirectoryEntry& entry : entries) {
        copy.push_back(folder + '/');
        copy.back() += entry.name;
    }
    copy.emplace_back("::");
    if (Status copied = RunTool(copy, environment); !copied.ok()) {
        return FailedWith(copied.code, image + ": mcopy: " + copied.Message());
    }
    return Success();
}

} // namespace qs::layout
