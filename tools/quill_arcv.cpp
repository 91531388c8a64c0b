// quill arcv: look into, extract and make ARCV archives.
#include "archive/arcv.h"
#include "archive/arcv_writer.h"
#include "platform/file.h"
#include "tools/commands.h"
#include "tools/report.h"
#include "util/fileio.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace quill {

namespace {

// A whole non-negative decimal number (or 0x hexadecimal) that fits `max`.
bool ParseCount(const std::string& text, std::uint64_t max, std::uint64_t& value) {
    // A leading sign is refused before strtoull sees the text, because strtoull accepts '-' and
    // negates the result in unsigned arithmetic, so "-1" would come back as the largest value
    // instead of failing.
    if (text.empty() || text.front() == '-' || text.front() == '+') {
        return false;
    }
    // strtoull sets errno only when it fails (ERANGE on overflow), so errno is cleared first;
    // otherwise an errno left over from an earlier call would reject a valid number.
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
    // `end` must reach the terminator, so trailing text such as "12k" fails. `max` bounds the
    // value, so with max 0xFFFFFFFF the text "0x100000000" fails.
    if (errno != 0 || end == nullptr || *end != '\0' || parsed > max) {
        return false;
    }
    value = parsed;
    return true;
}

// Decodes the packed DOS date and time. The high 16 bits are the date: 7 bits of years after 1980,
// 4 bits of month and 5 bits of day. The low 16 bits are the time: 5 bits of hours, 6 bits of
// minutes and 5 bits of seconds stored halved, so a seconds field of 29 prints as 58.
std::string DosDateTimeText(std::uint32_t dateTime) {
    const unsigned date = dateTime >> 16;
    const unsigned time = dateTime & 0xFFFFU;
    // No field is range-checked, so a month of 0 or 13 prints as it is. Each masked field fits its
    // printed width (the year is at most 2107), so the 19 characters always fit the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", 1980 + (date >> 9),
                  (date >> 5) & 0x0FU, date & 0x1FU, time >> 11, (time >> 5) & 0x3FU,
                  (time & 0x1FU) * 2);
    return text;
}

// A file that is not an archive may be a later volume of one; then say so.
const char* VolumeHint(const std::string& path, int result) {
    // The hint is given only when the file is not an archive and is recognised as a continuation
    // volume. Every other case gets an empty hint.
    return result == qs::kArcvNotArchive && qs::IsArcvContinuation(path.c_str())
               ? "it is a later volume of a split archive; give the first volume"
               : "";
}

// Any stat failure counts as absent here, not only a missing file.
bool Exists(const std::string& path) {
    qs::platform::HostFileInfo info;
    return qs::platform::HostStat(path.c_str(), info, false).ok();
}

// Each arcv command makes this call first, before any archive call whose result code is later
// turned into a reason.
int RunArcvInfo(const Call<NoOption>& call) {
    qs::RegisterArcvErrorTexts();
    const std::string path = call.Operand(0);
    qs::ArcvHeader header;
    const int result = qs::ReadArcvHeader(path.c_str(), header);
    if (result != qs::kArcvOk) {
        return Fail(call, path, ArcvReason(result, path), VolumeHint(path, result));
    }
    PrintLine("name: " + header.StoredName);
    std::printf("size: %u\n", header.UnpackedSize);
    std::printf("flags: 0x%08X\n", header.Flags);
    std::printf("compressed: %s\n", header.IsCompressed() ? "yes" : "no");
    // Only the low byte of the attributes is shown, as two hex digits.
    std::printf("attributes: 0x%02X\n", header.Attributes & 0xFFU);
    std::printf("datetime: 0x%08X (%s)\n", header.DateTime,
                DosDateTimeText(header.DateTime).c_str());
    std::printf("checksum: 0x%08X\n", header.Checksum);
    return kExitOk;
}

// Count closes the list and is not itself an option.
enum class ExtractOpt { Next, Count };

constexpr auto kExtractOptions = Options<ExtractOpt>({
    {ExtractOpt::Next,
     {"next", 0, "VOLUME", "the next volume of a split archive; give one for each, in order", false,
      true}},
});

// The i-th --next value names volume i+1, because the archive itself is volume 1. With two values,
// volume 3 comes from the second value.
int RunArcvExtract(const Call<ExtractOpt>& call) {
    qs::RegisterArcvErrorTexts();
    const std::string archive = call.Operand(0);
    const std::string output = call.Operand(1);
    const std::vector<std::string>& volumes = call.Values(ExtractOpt::Next);
    const bool nextGiven = !volumes.empty();
    // If the archive path cannot be resolved, `real` is empty and the check is skipped. The same
    // happens when the output resolves elsewhere or not at all.
    if (const std::string real = qs::platform::HostRealPath(archive.c_str());
        !real.empty() && real == qs::platform::HostRealPath(output.c_str())) {
        return WrongCall(call.Spec(), "the output would overwrite the archive " + archive);
    }

    // Holds the volume number as the user counts it (volume + 1), for the message. Zero means no
    // volume was missing.
    std::uint32_t missingVolume = 0; // a volume the call did not name
    std::string lastVolume;
    // The extractor asks for each further volume by index. Volume 0 is the archive itself, so 1 is
    // returned with the buffer untouched. Returning 0 stops the extraction.
    const qs::ArcvCallback callback = [&](char* buffer, std::uint32_t size, const qs::ArcvHeader&,
                                          std::uint32_t volume, std::uintptr_t) {
        if (volume == 0) {
            return 1;
        }
        // Without --next the volumes are where `arcv pack` puts them: ARCHIVE.2, ARCHIVE.3, ...
        const std::string next = nextGiven ? (volume <= volumes.size() ? volumes[volume - 1] : "")
                                           : qs::ArcvVolumeName(archive, volume);
        // A name that is missing, or that is too long to fit in `size` with its terminator, stops
        // the extraction. For example, a third volume requested with only one --next value sets
        // missingVolume to 3.
        if (next.empty() || next.size() >= size) {
            missingVolume = volume + 1;
            return 0;
        }
        // The copy includes the terminating NUL; the size check above leaves room for it.
        std::memcpy(buffer, next.c_str(), next.size() + 1);
        // Remembered so that a later failure can name the volume being read instead of the first
        // one.
        lastVolume = next;
        return 1;
    };
    // The output is replaced only by a complete extraction with the right checksum.
    const qs::Status extracted = qs::ExtractArcv(archive.c_str(), output.c_str(), callback, 0,
                                                 qs::ArcvFailedOutput::kRestore);
    const int result = extracted.code;
    if (result == qs::kArcvOk) {
        return kExitOk;
    }
    // Checked first, because in this case the stop came from the callback refusing, not from the
    // archive data.
    if (missingVolume != 0) {
        return Fail(call, archive,
                    "the archive continues in volume " + std::to_string(missingVolume) +
                        ", which was not given",
                    "add --next VOLUME for it");
    }
    // A disk-full stop is recognised by comparing the reason text with the DOS disk-full
    // description. That failure concerns the output, so the output is the path named.
    if (result == qs::kArcvStopped &&
        extracted.reason == qs::DescribeDosError(qs::DosError::kDiskFull)) {
        return Fail(call, output, PathReason(output, qs::DosError::kDiskFull));
    }
    if (result == qs::kArcvStopped) {
        // Nothing was refused and the output took every byte: the archive itself fell short.
        return Fail(call, lastVolume.empty() ? archive : lastVolume,
                    "error -1: a chunk could not be read or decoded; the archive is cut short or "
                    "damaged");
    }
    // The failure is a DOS error after a further volume was handed out, and that volume file is
    // not there. The hint to use --next appears only when the names were derived from the archive
    // name.
    if (result > 0 && result < qs::kArcvNotArchive && !lastVolume.empty() && !Exists(lastVolume)) {
        return Fail(call, lastVolume, ArcvReason(result, lastVolume),
                    nextGiven ? "" : "the archive continues there; name its volumes with --next");
    }
    if (result > 0 && result < qs::kArcvNotArchive && result != qs::kArcvSizeMismatch &&
        lastVolume.empty()) {
        // A DOS code while the first volume's header reads fine comes from the output file
        // (it cannot be created or written), so that is the file to name.
        qs::ArcvHeader probe;
        // If the header cannot be read on this second try either, the archive is the problem, and
        // the general message below names it.
        if (qs::ReadArcvHeader(archive.c_str(), probe) == qs::kArcvOk) {
            return Fail(call, output, ArcvReason(result, output));
        }
    }
    // Falls back to naming the last volume handed out, or the archive when none was. The volume
    // hint is always worked out from the archive path.
    const std::string& named = lastVolume.empty() ? archive : lastVolume;
    return Fail(call, named, ArcvReason(result, named), VolumeHint(archive, result));
}

enum class PackOpt { Compress, ChunkSize, VolumeSize, Count };

constexpr auto kPackOptions = Options<PackOpt>({
    {PackOpt::Compress, {"compress", 0, nullptr, "compress the contents (LZHUF)"}},
    {PackOpt::ChunkSize,
     {"chunk-size", 0, "N", "store at most N bytes in one chunk (default: as many as fit)"}},
    {PackOpt::VolumeSize,
     {"volume-size", 0, "N", "split into volume files of at most N bytes each"}},
});

int RunArcvPack(const Call<PackOpt>& call) {
    qs::RegisterArcvErrorTexts();
    qs::ArcvWriteOptions options;
    options.compress = call.Has(PackOpt::Compress);
    // Both sizes share the parsing rules. A chunk size must fit 32 bits because chunkSize is a
    // uint32_t, while a volume size may take any 64-bit value. Zero is refused for both, e.g.
    // "--chunk-size 0x10000" gives 65536 but "--chunk-size 4294967296" fails.
    for (const PackOpt option : {PackOpt::ChunkSize, PackOpt::VolumeSize}) {
        if (!call.Has(option)) {
            continue;
        }
        const std::string text = call.Value(option);
        std::uint64_t value = 0;
        const bool chunk = option == PackOpt::ChunkSize;
        if (!ParseCount(text, chunk ? 0xFFFFFFFFULL : ~0ULL, value) || value == 0) {
            return WrongCall(call.Spec(), std::string("--") + call.OptionName(option) +
                                              " needs a positive number, not '" + text + "'");
        }
        if (chunk) {
            options.chunkSize = static_cast<std::uint32_t>(value);
        } else {
            options.volumeSize = value;
        }
    }
    const std::string input = call.Operand(0);
    const std::string archive = call.Operand(1);
    qs::platform::HostFileInfo info;
    // The input is checked with stat before anything is written, so a missing file, a directory or
    // a device is refused with its own message.
    if (const auto seen = qs::platform::HostStat(input.c_str(), info); !seen.ok()) {
        return Fail(call, input, DosReason(seen.error));
    }
    if (!info.isRegular) {
        return Fail(call, input, info.isDirectory ? "is a directory" : "not a regular file");
    }
    const qs::ArcvWriteResult written = qs::WriteArcv(input, archive, options);
    // A positive code is a DOS error. For other nonzero codes only the writer's message is used.
    if (written.code != 0) {
        // The writer's message names the file it concerns after one of these words.
        for (const char* prefix :
             {"cannot create ", "cannot write ", "cannot open ", "cannot read "}) {
            const std::string_view start(prefix);
            // rfind(start, 0) == 0 tests whether the message starts with the prefix. For example,
            // "cannot write OUT.2" names OUT.2 and gets the reason for that path.
            if (written.code > 0 && written.message.rfind(start, 0) == 0) {
                const std::string named = written.message.substr(start.size());
                return Fail(call, named, PathReason(named, written.code));
            }
        }
        // If no prefix matched, the archive is named. The DOS reason is appended only for a
        // positive code.
        return Fail(call, archive,
                    written.code > 0 ? written.message + ": " + DosReason(written.code)
                                     : written.message);
    }
    return kExitOk;
}

} // namespace

// constinit forces constant initialisation, so each command spec exists before any dynamic
// initialiser runs. The two numbers are the least and most operands.
constinit const CommandSpec kArcvInfoCommand = MakeCommand<RunArcvInfo>(
    "arcv", "info", "ARCHIVE", 1, 1,
    "Prints the header fields of ARCHIVE, one \"key: value\" line each: name, size, flags,\n"
    "compressed, attributes, datetime, checksum.");

constinit const CommandSpec kArcvExtractCommand = MakeCommand<ExtractOpt, RunArcvExtract>(
    "arcv", "extract", "ARCHIVE OUT", 2, 2,
    "Extracts the file stored in ARCHIVE to OUT and gives it the stored date, time and\n"
    "attributes. A split archive continues in ARCHIVE.2, ARCHIVE.3, ... unless --next names\n"
    "its further volumes. OUT is written only when the whole file was extracted and its\n"
    "checksum matched.",
    kExtractOptions);

constinit const CommandSpec kArcvPackCommand = MakeCommand<PackOpt, RunArcvPack>(
    "arcv", "pack", "FILE ARCHIVE", 2, 2,
    "Stores FILE in the archive ARCHIVE, with its name, size, date, time and attributes;\n"
    "writes ARCHIVE, ARCHIVE.2, ... when it is split into volumes.",
    kPackOptions);

} // namespace quill
