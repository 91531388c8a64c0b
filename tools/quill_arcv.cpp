// quill arcv: look into, extract and make ARCV archives.
#include "archive/arcv.h"
#include "archive/arcv_writer.h"
#include "tools/command.h"
#include "util/fileio.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quill {
namespace {

constexpr const char* kName = "arcv";

int Usage(const std::string& message) {
    return Fail(kName, message + " (see quill --help)", kExitUsage);
}

// A whole non-negative decimal number (or 0x hexadecimal) that fits `max`.
bool ParseCount(const std::string& text, std::uint64_t max, std::uint64_t& value) {
    if (text.empty() || text.front() == '-' || text.front() == '+') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || end == nullptr || *end != '\0' || parsed > max) {
        return false;
    }
    value = parsed;
    return true;
}

std::string DosDateTimeText(std::uint32_t dateTime) {
    const unsigned date = dateTime >> 16;
    const unsigned time = dateTime & 0xFFFFU;
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", 1980 + (date >> 9),
                  (date >> 5) & 0x0FU, date & 0x1FU, time >> 11, (time >> 5) & 0x3FU,
                  (time & 0x1FU) * 2);
    return text;
}

int Info(const Args& args) {
    if (args.size() != 2) {
        return Usage("arcv info needs exactly one archive");
    }
    const std::string& path = args[1];
    qs::ArcvHeader header;
    const int result = qs::ReadArcvHeader(path.c_str(), header);
    if (result != qs::kArcvOk) {
        return Fail(kName, path + ": " + qs::DescribeArcvResult(result));
    }
    std::printf("name: %s\n", header.StoredName.c_str());
    std::printf("size: %u\n", header.UnpackedSize);
    std::printf("flags: 0x%08X\n", header.Flags);
    std::printf("compressed: %s\n", header.IsCompressed() ? "yes" : "no");
    std::printf("attributes: 0x%02X\n", header.Attributes & 0xFFU);
    std::printf("datetime: 0x%08X (%s)\n", header.DateTime,
                DosDateTimeText(header.DateTime).c_str());
    std::printf("checksum: 0x%08X\n", header.Checksum);
    return kExitOk;
}

int Extract(const Args& args) {
    std::vector<std::string> positional;
    std::vector<std::string> volumes;
    bool nextGiven = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--next") {
            if (i + 1 == args.size()) {
                return Usage("--next needs a volume file");
            }
            volumes.push_back(args[++i]);
            nextGiven = true;
        } else if (args[i].rfind("--", 0) == 0) {
            return Usage("unknown option " + args[i]);
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) {
        return Usage("arcv extract needs an archive and an output file");
    }
    const std::string& archive = positional[0];
    const std::string& output = positional[1];
    std::error_code ignored;
    if (std::filesystem::equivalent(archive, output, ignored)) {
        return Usage("the output would overwrite the archive " + archive);
    }

    std::string missing;
    std::string lastVolume;
    const qs::ArcvCallback callback = [&](char* buffer, std::uint32_t size, const qs::ArcvHeader&,
                                          std::uint32_t volume, std::uintptr_t) {
        if (volume == 0) {
            return 1;
        }
        // Without --next the volumes are where `arcv pack` puts them: ARCHIVE.2, ARCHIVE.3, ...
        const std::string next = nextGiven ? (volume <= volumes.size() ? volumes[volume - 1] : "")
                                           : qs::ArcvVolumeName(archive, volume);
        if (next.empty() || next.size() >= size) {
            missing = "volume " + std::to_string(volume + 1) + " not given (add --next VOLUME)";
            return 0;
        }
        std::memcpy(buffer, next.c_str(), next.size() + 1);
        lastVolume = next;
        return 1;
    };
    // A regular output file is written under a scratch name and renamed into place only when
    // the whole file was extracted and its checksum matched, so a failed extraction leaves
    // neither a damaged file nor a truncated old one. Devices, pipes and links are written
    // directly.
    std::string target = output;
    std::string scratch;
    std::error_code status;
    // The path itself, not what a link names: a link (such as /dev/stdout) is written through.
    const auto kind = std::filesystem::symlink_status(output, status).type();
    // A read-only output is left to the extractor, which refuses it.
    const bool writableFile = kind == std::filesystem::file_type::regular &&
                              (std::filesystem::symlink_status(output, status).permissions() &
                               std::filesystem::perms::owner_write) != std::filesystem::perms::none;
    if (kind == std::filesystem::file_type::not_found || writableFile) {
        std::string pattern = output + ".part-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd >= 0) {
            // mkstemp makes the file private; give it the mode a new file normally gets.
            const mode_t mask = umask(0);
            umask(mask);
            fchmod(fd, 0666 & ~mask);
            close(fd);
            scratch = pattern;
            target = scratch;
        }
    }
    const int result = qs::ExtractArcv(archive.c_str(), target.c_str(), callback);
    if (!scratch.empty()) {
        std::error_code renameError;
        if (result == qs::kArcvOk) {
            std::filesystem::rename(scratch, output, renameError);
        }
        if (result != qs::kArcvOk || renameError) {
            std::filesystem::remove(scratch, ignored);
        }
        if (result == qs::kArcvOk && renameError) {
            return Fail(kName, output + ": " + renameError.message());
        }
    }
    if (result != qs::kArcvOk) {
        std::string message = archive + ": " + qs::DescribeArcvResult(result);
        if (!missing.empty()) {
            message = archive + ": " + missing;
        } else if (result > 0 && result < qs::kArcvNotArchive && !lastVolume.empty() &&
                   !std::filesystem::exists(lastVolume)) {
            message = lastVolume + ": " + qs::DescribeArcvResult(result);
        } else if (result > 0 && result < qs::kArcvSizeMismatch && lastVolume.empty()) {
            // A DOS code while the first volume's header reads fine comes from the output
            // file (it cannot be created or written), so that is the file to name.
            qs::ArcvHeader probe;
            if (qs::ReadArcvHeader(archive.c_str(), probe) == qs::kArcvOk) {
                message = output + ": " + qs::DescribeArcvResult(result);
            }
        }
        return Fail(kName, message);
    }
    return kExitOk;
}

int Pack(const Args& args) {
    qs::ArcvWriteOptions options;
    std::vector<std::string> positional;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--compress") {
            options.compress = true;
        } else if (arg == "--chunk-size" || arg == "--volume-size") {
            if (i + 1 == args.size()) {
                return Usage(arg + " needs a number");
            }
            std::uint64_t value = 0;
            const std::uint64_t max = arg == "--chunk-size" ? 0xFFFFFFFFULL : ~0ULL;
            if (!ParseCount(args[++i], max, value) || value == 0) {
                return Usage(arg + " needs a positive number, not '" + args[i] + "'");
            }
            if (arg == "--chunk-size") {
                options.chunkSize = static_cast<std::uint32_t>(value);
            } else {
                options.volumeSize = value;
            }
        } else if (arg.rfind("--", 0) == 0) {
            return Usage("unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) {
        return Usage("arcv pack needs a file and an archive");
    }
    const qs::ArcvWriteResult written = qs::WriteArcv(positional[0], positional[1], options);
    if (written.code != 0) {
        std::string message = written.message;
        if (written.code > 0) {
            message += " (" + qs::DescribeArcvResult(written.code) + ")";
        }
        return Fail(kName, message);
    }
    return kExitOk;
}

int Run(const Args& args) {
    qs::RegisterArcvErrorTexts();
    if (args.empty()) {
        return Usage("arcv needs info, extract or pack");
    }
    if (args[0] == "info") {
        return Info(args);
    }
    if (args[0] == "extract") {
        return Extract(args);
    }
    if (args[0] == "pack") {
        return Pack(args);
    }
    return Usage("unknown arcv command '" + args[0] + "'");
}

const Registration
    registration({kName,
                  "  arcv info ARCHIVE              header fields, one \"key: value\" "
                  "line each\n"
                  "  arcv extract ARCHIVE OUT [--next VOLUME]...\n"
                  "                                 extracts, following volumes in "
                  "order (default ARCHIVE.2, ...)\n"
                  "  arcv pack [--compress] [--chunk-size N] [--volume-size N] FILE "
                  "ARCHIVE\n"
                  "                                 writes ARCHIVE, ARCHIVE.2, ... "
                  "when split",
                  Run});

} // namespace
} // namespace quill
