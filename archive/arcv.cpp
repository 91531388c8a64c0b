// Reading ARCV headers and extracting archives, stored or compressed, across volume files.
#include "archive/arcv.h"

#include "platform/file.h"
#include "script/lzhuf.h"
#include "util/file_stamp.h"
#include "util/host_status.h"
#include "util/replace.h"
#include "util/scoped_file.h"
#include "util/status.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace qs {

namespace {

constexpr std::array<char, 4> kArchiveMagic{'A', 'R', 'C', 'V'};
constexpr std::array<char, 4> kChunkMagic{'C', 'H', 'N', 'K'};
constexpr std::uint32_t kBlockSize = 0x4000;
// The part of a chunk header that says what it is: magic and version.
constexpr std::size_t kChunkIdentitySize = 6;
// Magic, version, reserved and flags, then the name's length byte.
constexpr std::size_t kHeaderLeadSize = 13;
// The fields behind the stored name.
constexpr std::size_t kHeaderTailSize = kArcvHeaderFixedSize - kHeaderLeadSize;

std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFFU));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFFU));
    }
}

std::array<char, 4> GetMagic(const std::uint8_t* p) {
    return {static_cast<char>(p[0]), static_cast<char>(p[1]), static_cast<char>(p[2]),
            static_cast<char>(p[3])};
}

// Reads exactly `count` bytes: 0, 900 when the file ends first, or the DOS code of the read.
int ReadExactly(FileHandle file, std::uint8_t* buffer, std::uint32_t count) {
    const platform::HostResult got = platform::HostRead(file, buffer, count);
    if (!got.ok()) {
        return got.error;
    }
    return static_cast<std::uint32_t>(got.value) < count ? kArcvNotArchive : 0;
}

// Copies a stored payload through the block callback, as the file layer's block copy does: a
// source that ends early ends the copy without failing it. The bytes copied, or -1 with the
// DOS code of a failed read or write in `why` (0 when the callback stopped).
std::int64_t CopyStoredChunk(FileHandle archive, FileHandle output, std::uint32_t length,
                             std::uint8_t* buffer, const ArcvBlockCallback& blockCallback,
                             std::uint16_t& why) {
    std::uint32_t copied = 0;
    for (;;) {
        const std::uint32_t want = std::min(length - copied, kBlockSize);
        const platform::HostResult got = platform::HostRead(archive, buffer, want);
        if (!got.ok()) {
            why = got.error;
            return kArcvStopped;
        }
        const auto count = static_cast<std::uint32_t>(got.value);
        copied += count;
        if (!blockCallback(buffer, count)) {
            return kArcvStopped;
        }
        if (count > 0) {
            if (const platform::HostResult put = platform::HostWrite(output, buffer, count);
                !put.ok()) {
                why = put.error;
                return kArcvStopped;
            }
        }
        if (count == 0 || copied >= length) {
            return copied;
        }
    }
}

} // namespace

ArcvHeader MakeArcvHeader() {
    ArcvHeader header;
    header.Magic = kArchiveMagic;
    header.Version = kArcvVersion;
    return header;
}

ArcvChunkHeader MakeArcvChunkHeader(std::uint32_t continuation, std::uint32_t dataLength) {
    ArcvChunkHeader chunk;
    chunk.Magic = kChunkMagic;
    chunk.Version = kArcvVersion;
    chunk.Continuation = continuation;
    chunk.DataLength = dataLength;
    return chunk;
}

ArcvChunkHeader ParseArcvChunkHeader(const std::uint8_t* raw) {
    ArcvChunkHeader chunk;
    chunk.Magic = GetMagic(raw);
    chunk.Version = Get16(raw + 4);
    chunk.Reserved = Get16(raw + 6);
    chunk.Continuation = Get32(raw + 8);
    chunk.DataLength = Get32(raw + 12);
    return chunk;
}

bool IsArcvChunk(const ArcvChunkHeader& chunk) {
    return chunk.Magic == kChunkMagic && chunk.Version == kArcvVersion &&
           chunk.Continuation != kArcvInvalidChunk;
}

std::vector<std::uint8_t> EncodeArcvHeader(const ArcvHeader& header) {
    const std::size_t nameLength = std::min(header.StoredName.size(), kArcvMaxNameLength);
    std::vector<std::uint8_t> out;
    out.reserve(kArcvHeaderFixedSize + nameLength);
    for (const char c : header.Magic) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
    Put16(out, header.Version);
    Put16(out, header.Reserved1);
    Put32(out, header.Flags);
    out.push_back(static_cast<std::uint8_t>(nameLength));
    out.insert(out.end(), header.StoredName.begin(),
               header.StoredName.begin() + static_cast<std::ptrdiff_t>(nameLength));
    Put32(out, header.UnpackedSize);
    Put32(out, header.Reserved2);
    Put32(out, header.Attributes);
    Put32(out, header.DateTime);
    Put32(out, header.Reserved3);
    Put32(out, header.Reserved4);
    Put32(out, header.Checksum);
    Put16(out, header.Reserved5);
    Put32(out, header.Reserved6);
    return out;
}

std::vector<std::uint8_t> EncodeArcvChunkHeader(const ArcvChunkHeader& chunk) {
    std::vector<std::uint8_t> out;
    out.reserve(kArcvChunkHeaderSize);
    for (const char c : chunk.Magic) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
    Put16(out, chunk.Version);
    Put16(out, chunk.Reserved);
    Put32(out, chunk.Continuation);
    Put32(out, chunk.DataLength);
    return out;
}

int ParseArcvHeader(const std::uint8_t* data, std::size_t size, ArcvHeader& header) {
    if (size < kHeaderLeadSize) {
        return kArcvNotArchive;
    }
    header.Magic = GetMagic(data);
    header.Version = Get16(data + 4);
    header.Reserved1 = Get16(data + 6);
    header.Flags = Get32(data + 8);
    const std::size_t nameLength = data[12];
    if (size < kArcvHeaderFixedSize + nameLength) {
        return kArcvNotArchive;
    }
    header.StoredName.assign(reinterpret_cast<const char*>(data + kHeaderLeadSize), nameLength);
    const std::uint8_t* tail = data + kHeaderLeadSize + nameLength;
    header.UnpackedSize = Get32(tail);
    header.Reserved2 = Get32(tail + 4);
    header.Attributes = Get32(tail + 8);
    header.DateTime = Get32(tail + 12);
    header.Reserved3 = Get32(tail + 16);
    header.Reserved4 = Get32(tail + 20);
    header.Checksum = Get32(tail + 24);
    header.Reserved5 = Get16(tail + 28);
    header.Reserved6 = Get32(tail + 30);

    if (header.Magic != kArchiveMagic) {
        return kArcvNotArchive;
    }
    if (header.Version != kArcvVersion) {
        return kArcvBadVersion;
    }
    if (header.Flags == kArcvInvalidFlags) {
        return kArcvInvalidHeader;
    }
    return kArcvOk;
}

int ReadArcvHeader(FileHandle file, ArcvHeader& header) {
    // Two reads, so the file is left exactly at the first chunk.
    std::uint8_t raw[kArcvMaxHeaderSize];
    if (const int code = ReadExactly(file, raw, kHeaderLeadSize); code != 0) {
        return code;
    }
    const std::uint32_t rest = raw[12] + static_cast<std::uint32_t>(kHeaderTailSize);
    if (const int code = ReadExactly(file, raw + kHeaderLeadSize, rest); code != 0) {
        return code;
    }
    return ParseArcvHeader(raw, kHeaderLeadSize + rest, header);
}

namespace {

// Both answers from the bytes at the start of a file.
ArcvProbe ProbeBytes(const std::uint8_t* raw, const platform::HostResult& got) {
    ArcvProbe probe;
    if (!got.ok()) {
        probe.headerResult = got.error;
        return probe;
    }
    const auto size = static_cast<std::size_t>(got.value);
    // A short read is no failure: the answer comes from the magic and the version alone, so a
    // file cut after them is still a continuation.
    if (size >= kChunkIdentitySize) {
        probe.continuation = GetMagic(raw) == kChunkMagic && Get16(raw + 4) == kArcvVersion;
    }
    probe.headerResult = ParseArcvHeader(raw, size, probe.header);
    return probe;
}

} // namespace

ArcvProbe ProbeArcv(const char* path) {
    const platform::HostResult opened = platform::HostOpen(path, kOpenRead);
    if (!opened.ok()) {
        ArcvProbe probe;
        probe.headerResult = opened.error;
        return probe;
    }
    const ScopedFile file(static_cast<FileHandle>(opened.value));
    // One read serves both questions: the longest header is only 302 bytes. The path may
    // name a pipe, whose bytes can come in pieces, so the read waits for all of them.
    std::uint8_t raw[kArcvMaxHeaderSize];
    return ProbeBytes(raw, platform::HostRead(file.get(), raw, sizeof raw));
}

ArcvProbe ProbeArcv(FileHandle file) {
    // A regular file gives all it has at once. The first bytes answer both questions for any
    // file but an archive whose stored name is long: only then is the rest of its header read.
    constexpr std::uint32_t kFirst = 64;
    std::uint8_t raw[kArcvMaxHeaderSize];
    const platform::HostResult got = platform::HostReadOnce(file, raw, kFirst);
    if (got.ok() && got.value == kFirst && GetMagic(raw) == kArchiveMagic) {
        const std::uint32_t whole = kArcvHeaderFixedSize + raw[12];
        if (whole > kFirst) {
            const platform::HostResult more =
                platform::HostReadOnce(file, raw + kFirst, whole - kFirst);
            return ProbeBytes(raw,
                              more.ok() ? platform::HostResult{got.value + more.value, 0} : more);
        }
    }
    return ProbeBytes(raw, got);
}

int ReadArcvHeader(const char* path, ArcvHeader& header) {
    ArcvProbe probe = ProbeArcv(path);
    header = std::move(probe.header);
    return probe.headerResult;
}

bool IsArcvContinuation(const char* path) {
    return ProbeArcv(path).continuation;
}

namespace {

// DecompressChunkData, with the DOS code of a failed read or write in `why` (left as it was
// when the callback stopped or the archive ended early).
std::int64_t DecompressChunk(FileHandle archive, FileHandle output, std::uint32_t length,
                             const ArcvBlockCallback& blockCallback, std::uint16_t& why) {
    const auto input = std::make_unique_for_overwrite<std::uint8_t[]>(kBlockSize);
    const auto decoded = std::make_unique_for_overwrite<std::uint8_t[]>(kBlockSize);
    LzhufCodec& codec = ProgramCodec();
    std::uint32_t read = 0;
    std::int64_t written = 0;
    for (;;) {
        const std::uint32_t want = std::min(kBlockSize, length - read);
        const platform::HostResult got = platform::HostRead(archive, input.get(), want);
        if (!got.ok()) {
            why = got.error;
            return -1;
        }
        const auto count = static_cast<std::size_t>(got.value);
        read += static_cast<std::uint32_t>(count);
        if (blockCallback && !blockCallback(input.get(), static_cast<std::uint32_t>(count))) {
            return -1;
        }
        std::size_t inPos = 0;
        bool more = true;
        // A call that filled the output may have left the rest of a match in the decoder even
        // when every input byte is consumed; drive it on until it hands out less than a block.
        bool outputFull = false;
        while (more && (inPos < count || outputFull)) {
            std::size_t outPos = 0;
            const std::size_t inBefore = inPos;
            more = codec.DecodeStep(input.get(), decoded.get(), inPos, outPos, count, kBlockSize);
            if (outPos > 0) {
                if (const platform::HostResult put =
                        platform::HostWrite(output, decoded.get(), outPos);
                    !put.ok()) {
                    why = put.error;
                    return -1;
                }
            }
            written += static_cast<std::int64_t>(outPos);
            outputFull = outPos == kBlockSize;
            if (outPos == 0 && inPos == inBefore) {
                break; // waiting for input that this block does not have
            }
        }
        if (count == 0 || read >= length) {
            break;
        }
    }
    return read < length ? -1 : written;
}

} // namespace

std::int64_t DecompressChunkData(FileHandle archive, FileHandle output, std::uint32_t length,
                                 const ArcvBlockCallback& blockCallback) {
    std::uint16_t why = 0;
    return DecompressChunk(archive, output, length, blockCallback, why);
}

Status ExtractArcv(const char* archivePath, const char* outputPath, const ArcvCallback& callback,
                   std::uintptr_t userData, ArcvFailedOutput failed) {
    const platform::HostResult opened = platform::HostOpen(archivePath, kOpenRead);
    if (!opened.ok()) {
        return StatusOf(opened, archivePath);
    }
    ScopedFile archive(static_cast<FileHandle>(opened.value));
    ArcvHeader header;
    if (const int code = ReadArcvHeader(archive.get(), header); code != kArcvOk) {
        return FailedWith(code, archivePath);
    }
    FileReplacement output;
    if (Status created = output.Open(outputPath); !created.ok()) {
        return created;
    }

    const bool compressed = header.IsCompressed();
    if (compressed) {
        // A stream someone abandoned must not swallow this archive's first bytes.
        ProgramCodec().ResetCodec();
    }
    std::uint32_t running = kArcvChecksumStart;
    const ArcvBlockCallback blockCallback = [&](std::uint8_t* data, std::uint32_t count) {
        const int answer =
            callback ? callback(reinterpret_cast<char*>(data), count, header, 0, userData) : 1;
        running = ArcvChecksumUpdate(running, data, count);
        return answer != 0;
    };
    const auto storedBuffer =
        compressed ? nullptr : std::make_unique_for_overwrite<std::uint8_t[]>(kBlockSize);

    std::uint64_t total = 0;
    bool storedChunkCutShort = false;
    std::uint32_t volume = 0;
    int result = kArcvOk;
    std::uint16_t why = 0; // the failed read or write behind a -1
    std::vector<char> path(kArcvVolumePathSize, '\0');
    std::strncpy(path.data(), archivePath, path.size() - 1);
    for (;;) {
        std::uint8_t raw[kArcvChunkHeaderSize];
        if (const int code = ReadExactly(archive.get(), raw, sizeof raw); code != 0) {
            result = code;
            break;
        }
        const ArcvChunkHeader chunk = ParseArcvChunkHeader(raw);
        if (!IsArcvChunk(chunk)) {
            result = kArcvNotArchive;
            break;
        }
        if (compressed) {
            const std::int64_t produced = DecompressChunk(archive.get(), output.handle(),
                                                          chunk.DataLength, blockCallback, why);
            if (produced < 0) {
                result = kArcvStopped;
                break;
            }
            total += static_cast<std::uint64_t>(produced);
        } else {
            const std::int64_t copied =
                CopyStoredChunk(archive.get(), output.handle(), chunk.DataLength,
                                storedBuffer.get(), blockCallback, why);
            if (copied < 0) {
                result = kArcvStopped;
                break;
            }
            // The chunk counts at its length; one that ended early is remembered, as its
            // output misses bytes even when the checksum of what is there fits.
            total += chunk.DataLength;
            if (copied < chunk.DataLength) {
                storedChunkCutShort = true;
            }
        }

        if (chunk.Continuation == 1 || chunk.Continuation == 2) {
            (void)archive.Close();
            ++volume;
            std::fill(path.begin(), path.end(), '\0');
            std::strncpy(path.data(), archivePath, path.size() - 1);
            const int answer =
                callback ? callback(path.data(), kArcvVolumePathSize, header, volume, userData) : 1;
            if (answer == 0) {
                result = kArcvStopped;
                break;
            }
            path.back() = '\0';
            const platform::HostResult next = platform::HostOpen(path.data(), kOpenRead);
            if (!next.ok()) {
                result = next.error;
                break;
            }
            archive = ScopedFile(static_cast<FileHandle>(next.value));
        } else if (chunk.Continuation == 0 || chunk.Continuation == 3) {
            break;
        }
    }

    if (compressed && !ProgramCodec().IsIdle()) {
        ProgramCodec().ResetCodec();
    }
    if (result == kArcvOk && running != header.Checksum) {
        result = kArcvBadChecksum;
    } else if (result == kArcvOk && (total != header.UnpackedSize || storedChunkCutShort)) {
        result = kArcvSizeMismatch;
    }
    if (result != kArcvOk) {
        // The bytes written so far stay at the output (a launcher removes them with its
        // folder), unless the caller wants its old output back.
        if (failed == ArcvFailedOutput::kKeepWritten) {
            (void)output.Commit();
        } else {
            output.Discard();
        }
        if (result == kArcvStopped) {
            return FailedWith(result, why == 0 ? std::string() : DescribeDosError(why));
        }
        // A file that could not be opened or read is named; the archive's own codes say it all.
        const bool fileStep = result > 0 && result < 500 && result != kArcvSizeMismatch;
        return FailedWith(result, fileStep ? std::string(path.data()) : std::string());
    }
    if (Status committed = output.Commit(); !committed.ok()) {
        return committed;
    }
    // The stored stamp and attributes describe the file, not a device or pipe written through.
    if (output.CreatesRegularFile()) {
        (void)SetDosTime(output.finalPath().c_str(), header.DateTime);
        (void)SetDosAttributes(output.finalPath().c_str(),
                               static_cast<std::uint8_t>(header.Attributes & 0xFFU));
    }
    return Success();
}

std::string DescribeArcvResult(int code) {
    // Only the meanings this module gives its results differ from the shared words: 30 is a
    // size mismatch here, -1 a refusal or a chunk that could not be moved.
    std::string text;
    switch (code) {
    case kArcvStopped:
        text = "stopped: a volume was refused, or a chunk could not be read, decoded or written";
        break;
    case kArcvSizeMismatch:
        text = "extracted size differs from the stored size";
        break;
    default:
        text = DescribeDosError(code);
        break;
    }
    return "error " + std::to_string(code) + ": " + text;
}

void RegisterArcvErrorTexts() {
    RegisterErrorText(kArcvNotArchive, "Not an ARCV file");
    RegisterErrorText(kArcvBadVersion, "Incorrect ARCV version");
    RegisterErrorText(kArcvBadChecksum, "Incorrect file checksum");
    RegisterErrorText(kArcvInvalidHeader, "Invalid ARCV header.");
}

} // namespace qs
