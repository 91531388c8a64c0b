// quill arcv: look into, extract and make ARCV archives.
#include "archive/arcv.h"
#include "archive/arcv_writer.h"
#include "platform/file_posix.h"
#include "tools/commands.h"
#include "tools/report.h"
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

// A file that is not an archive may be a later volume of one; then say so.
const char* VolumeHint(const std::string& path, int result) {
    return result == qs::kArcvNotArchive && qs::IsArcvContinuation(path.c_str())
               ? "it is a later volume of a split archive; give the first volume"
               : "";
}

bool Exists(const std::string& path) {
    qs::platform::HostFileInfo info;
    return qs::platform::HostStat(path.c_str(), info, false).ok();
}

} // namespace

int RunArcvInfo(const Call& call) {
    qs::RegisterArcvErrorTexts();
    const std::string path = call.Operand(0);
    qs::ArcvHeader header;
    const int result = qs::ReadArcvHeader(path.c_str(), header);
    if (result != qs::kArcvOk) {
        return Fail(kName, path, ArcvReason(result), VolumeHint(path, result));
    }
    PrintLine("name: " + header.StoredName);
    std::printf("size: %u\n", header.UnpackedSize);
    std::printf("flags: 0x%08X\n", header.Flags);
    std::printf("compressed: %s\n", header.IsCompressed() ? "yes" : "no");
    std::printf("attributes: 0x%02X\n", header.Attributes & 0xFFU);
    std::printf("datetime: 0x%08X (%s)\n", header.DateTime,
                DosDateTimeText(header.DateTime).c_str());
    std::printf("checksum: 0x%08X\n", header.Checksum);
    return kExitOk;
}

int RunArcvExtract(const Call& call) {
    qs::RegisterArcvErrorTexts();
    const std::string archive = call.Operand(0);
    const std::string output = call.Operand(1);
    const std::vector<std::string> volumes = call.Values("next");
    const bool nextGiven = !volumes.empty();
    std::error_code ignored;
    if (std::filesystem::equivalent(archive, output, ignored)) {
        return WrongCall(call.Spec(), "the output would overwrite the archive " + archive);
    }

    std::uint32_t missingVolume = 0; // a volume the call did not name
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
            missingVolume = volume + 1;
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
    const auto kind = std::filesystem::symlink_status(output, status).type();
    const bool writableFile = kind == std::filesystem::file_type::regular &&
                              (std::filesystem::symlink_status(output, status).permissions() &
                               std::filesystem::perms::owner_write) != std::filesystem::perms::none;
    if (kind == std::filesystem::file_type::not_found || writableFile) {
        std::string pattern = output + ".part-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd >= 0) {
            const mode_t mask = umask(0);
            umask(mask);
            fchmod(fd, 0666 & ~mask);
            close(fd);
            scratch = pattern;
            target = scratch;
        }
    }
    qs::LastFileError = 0;
    const int result = qs::ExtractArcv(archive.c_str(), target.c_str(), callback);
    const int lastError = qs::LastFileError;
    if (!scratch.empty()) {
        std::error_code renameError;
        if (result == qs::kArcvOk) {
            std::filesystem::rename(scratch, output, renameError);
        }
        if (result != qs::kArcvOk || renameError) {
            std::filesystem::remove(scratch, ignored);
        }
        if (result == qs::kArcvOk && renameError) {
            return Fail(kName, output, DosReason(qs::DosError::kAccessDenied));
        }
    }
    if (result == qs::kArcvOk) {
        return kExitOk;
    }
    if (missingVolume != 0) {
        return Fail(kName, archive,
                    "the archive continues in volume " + std::to_string(missingVolume) +
                        ", which was not given",
                    "add --next VOLUME for it");
    }
    if (result == qs::kArcvStopped && lastError == qs::DosError::kDiskFull) {
        return Fail(kName, output, DosReason(lastError));
    }
    if (result > 0 && result < qs::kArcvNotArchive && !lastVolume.empty() && !Exists(lastVolume)) {
        return Fail(kName, lastVolume, ArcvReason(result),
                    nextGiven ? "" : "the archive continues there; name its volumes with --next");
    }
    if (result > 0 && result < qs::kArcvSizeMismatch && lastVolume.empty()) {
        // A DOS code while the first volume's header reads fine comes from the output file
        // (it cannot be created or written), so that is the file to name.
        qs::ArcvHeader probe;
        if (qs::ReadArcvHeader(archive.c_str(), probe) == qs::kArcvOk) {
            return Fail(kName, output, ArcvReason(result));
        }
    }
    return Fail(kName, lastVolume.empty() ? archive : lastVolume, ArcvReason(result),
                VolumeHint(archive, result));
}

int RunArcvPack(const Call& call) {
    qs::RegisterArcvErrorTexts();
    qs::ArcvWriteOptions options;
    options.compress = call.Has("compress");
    for (const char* name : {"chunk-size", "volume-size"}) {
        if (!call.Has(name)) {
            continue;
        }
        const std::string text = call.Value(name);
        std::uint64_t value = 0;
        const bool chunk = std::strcmp(name, "chunk-size") == 0;
        if (!ParseCount(text, chunk ? 0xFFFFFFFFULL : ~0ULL, value) || value == 0) {
            return WrongCall(call.Spec(), std::string("--") + name +
                                              " needs a positive number, not '" + text + "'");
        }
        if (chunk) {
            options.chunkSize = static_cast<std::uint32_t>(value);
        } else {
            options.volumeSize = value;
        }
    }
    const qs::ArcvWriteResult written = qs::WriteArcv(call.Operand(0), call.Operand(1), options);
    if (written.code != 0) {
        std::string message = written.message;
        if (written.code > 0) {
            message += " (" + ArcvReason(written.code) + ")";
        }
        return Fail(kName, {}, message);
    }
    return kExitOk;
}

} // namespace quill
