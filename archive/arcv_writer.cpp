// The ARCV writer: lays the payload out in chunks and volumes, then writes each volume file.
#include "archive/arcv_writer.h"

#include "platform/file.h"
#include "script/lzhuf.h"
#include "util/replace.h"
#include "util/scoped_file.h"
#include "util/search.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace qs {

namespace {

constexpr std::size_t kCodecBlock = 0x4000;

struct PlannedChunk {
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    std::uint32_t continuation = kArcvFollowsHere;
};

using Volume = std::vector<PlannedChunk>;

ArcvWriteResult Failure(int code, std::string message) {
    ArcvWriteResult result;
    result.code = code;
    result.message = std::move(message);
    return result;
}

// One complete codec stream of `data`, fed in blocks as a file would be.
std::vector<std::uint8_t> CompressStream(const std::uint8_t* data, std::size_t length) {
    LzhufCodec& codec = ProgramCodec();
    codec.ResetCodec();
    std::vector<std::uint8_t> out;
    out.reserve(length / 2 + 16);
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(kCodecBlock);
    std::size_t offset = 0;
    bool more = true;
    do {
        const std::size_t pieceLength = std::min(kCodecBlock, length - offset);
        const bool final = offset + pieceLength == length;
        std::size_t inPos = 0;
        while (inPos < pieceLength || (final && more)) {
            std::size_t outPos = 0;
            more = codec.EncodeStep(data + offset, buffer.get(), inPos, outPos, pieceLength,
                                    kCodecBlock, final);
            out.insert(out.end(), buffer.get(), buffer.get() + outPos);
        }
        offset += pieceLength;
    } while (offset < length);
    return out;
}

// Cuts the payload units into chunks and volumes. False when a volume cannot hold a chunk.
bool PlanVolumes(const std::vector<std::vector<std::uint8_t>>& units, bool unitPerChunk,
                 const ArcvWriteOptions& options, std::size_t headerSize,
                 std::vector<Volume>& volumes) {
    constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();
    constexpr std::uint64_t kMaxChunk = std::numeric_limits<std::uint32_t>::max();
    const std::uint64_t volumeSize = options.volumeSize == 0 ? kUnlimited : options.volumeSize;
    if (volumeSize < headerSize + kArcvChunkHeaderSize + 1) {
        return false;
    }
    volumes.assign(1, Volume{});
    std::uint64_t room = volumeSize == kUnlimited ? kUnlimited : volumeSize - headerSize;
    for (const auto& unit : units) {
        std::size_t offset = 0;
        do {
            const std::size_t remaining = unit.size() - offset;
            if (room < kArcvChunkHeaderSize + 1) {
                volumes.back().back().continuation = kArcvNextVolume;
                volumes.emplace_back();
                room = volumeSize;
            }
            std::uint64_t take = remaining;
            if (!unitPerChunk && options.chunkSize != 0) {
                take = std::min<std::uint64_t>(take, options.chunkSize);
            }
            take = std::min({take, room - kArcvChunkHeaderSize, kMaxChunk});
            volumes.back().push_back(
                {unit.data() + offset, static_cast<std::uint32_t>(take), kArcvFollowsHere});
            if (room != kUnlimited) {
                room -= kArcvChunkHeaderSize + take;
            }
            offset += take;
        } while (offset < unit.size());
    }
    volumes.back().back().continuation = kArcvLastChunk;
    return true;
}

int WriteAll(FileHandle file, const std::uint8_t* data, std::size_t length) {
    while (length > 0) {
        const auto piece = static_cast<std::uint32_t>(std::min<std::size_t>(length, 1U << 30));
        if (FileWrite(file, data, piece) != static_cast<std::int32_t>(piece)) {
            return LastFileError != 0 ? LastFileError : DosError::kGeneralFailure;
        }
        data += piece;
        length -= piece;
    }
    return 0;
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string ArcvVolumeName(const std::string& archivePath, std::size_t index) {
    return index == 0 ? archivePath : archivePath + "." + std::to_string(index + 1);
}

ArcvWriteResult WriteArcvFromMemory(const std::vector<std::uint8_t>& contents,
                                    const ArcvHeader& header, const std::string& archivePath,
                                    const ArcvWriteOptions& options) {
    if (contents.size() > std::numeric_limits<std::uint32_t>::max()) {
        return Failure(-1, "file too large for an archive (more than 4 GB)");
    }
    if (header.StoredName.size() > kArcvMaxNameLength) {
        return Failure(-1, "stored name longer than 255 characters");
    }
    if (options.compress && options.streamPerChunk && options.chunkSize == 0) {
        return Failure(-1, "a stream per chunk needs a chunk size");
    }

    std::vector<std::vector<std::uint8_t>> units;
    const bool unitPerChunk = options.compress && options.streamPerChunk;
    if (!options.compress) {
        units.push_back(contents);
    } else if (!unitPerChunk) {
        units.push_back(CompressStream(contents.data(), contents.size()));
    } else {
        std::size_t offset = 0;
        do {
            const std::size_t piece =
                std::min<std::size_t>(options.chunkSize, contents.size() - offset);
            units.push_back(CompressStream(contents.data() + offset, piece));
            offset += piece;
        } while (offset < contents.size());
    }

    ArcvWriteResult result;
    result.header = header;
    result.header.Magic = MakeArcvHeader().Magic;
    result.header.Version = kArcvVersion;
    result.header.UnpackedSize = static_cast<std::uint32_t>(contents.size());
    result.header.Flags = options.compress ? (header.Flags | kArcvFlagCompressed)
                                           : (header.Flags & ~kArcvFlagCompressed);
    if (result.header.Flags == kArcvInvalidFlags) {
        result.header.Flags = kArcvFlagCompressed;
    }
    std::uint32_t checksum = kArcvChecksumStart;
    for (const auto& unit : units) {
        checksum = ArcvChecksumUpdate(checksum, unit.data(), unit.size());
    }
    result.header.Checksum = checksum;
    const std::vector<std::uint8_t> headerBytes = EncodeArcvHeader(result.header);

    std::vector<Volume> volumes;
    if (!PlanVolumes(units, unitPerChunk, options, headerBytes.size(), volumes)) {
        return Failure(-1, "volume size too small: the first volume needs at least " +
                               std::to_string(headerBytes.size() + kArcvChunkHeaderSize + 1) +
                               " bytes");
    }

    // Every volume is written beside its target first and replaces it only when all of them
    // are complete, so a failure (a full disk above all) leaves an old archive as it was.
    std::vector<FileReplacement> outputs(volumes.size());
    for (std::size_t v = 0; v < volumes.size(); ++v) {
        const std::string name = ArcvVolumeName(archivePath, v);
        FileReplacement& file = outputs[v];
        if (const Status opened = file.Open(name); !opened.ok()) {
            return Failure(opened.code, "cannot create " + name);
        }
        int code = v == 0 ? WriteAll(file.handle(), headerBytes.data(), headerBytes.size()) : 0;
        for (const PlannedChunk& chunk : volumes[v]) {
            if (code != 0) {
                break;
            }
            const std::vector<std::uint8_t> chunkBytes =
                EncodeArcvChunkHeader(MakeArcvChunkHeader(chunk.continuation, chunk.length));
            code = WriteAll(file.handle(), chunkBytes.data(), chunkBytes.size());
            if (code == 0) {
                code = WriteAll(file.handle(), chunk.data, chunk.length);
            }
        }
        if (code != 0) {
            return Failure(code, "cannot write " + name);
        }
    }
    for (std::size_t v = 0; v < outputs.size(); ++v) {
        const std::string name = ArcvVolumeName(archivePath, v);
        if (const Status committed = outputs[v].Commit(); !committed.ok()) {
            return Failure(committed.code, "cannot write " + name);
        }
        result.volumes.push_back(name);
    }
    return result;
}

ArcvWriteResult WriteArcv(const std::string& inputPath, const std::string& archivePath,
                          const ArcvWriteOptions& options) {
    platform::HostFileInfo info;
    if (!platform::HostStat(inputPath.c_str(), info).ok() || !info.isRegular) {
        return Failure(DosError::kFileNotFound, "not a readable file: " + inputPath);
    }
    if (info.size > std::numeric_limits<std::uint32_t>::max()) {
        return Failure(-1, "file too large for an archive (more than 4 GB)");
    }
    std::vector<std::uint8_t> contents(static_cast<std::size_t>(info.size));
    {
        const ScopedFile input(FileOpen(inputPath.c_str(), kOpenRead));
        if (!input.valid()) {
            return Failure(LastFileError, "cannot open " + inputPath);
        }
        std::size_t done = 0;
        while (done < contents.size()) {
            const auto want =
                static_cast<std::uint32_t>(std::min<std::size_t>(contents.size() - done, 1U << 30));
            const std::int32_t got = FileRead(input.get(), contents.data() + done, want);
            if (got < 0) {
                return Failure(LastFileError, "cannot read " + inputPath);
            }
            if (got == 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        if (done != contents.size()) {
            return Failure(-1, inputPath + " changed while it was read");
        }
    }

    ArcvHeader header = MakeArcvHeader();
    header.StoredName = options.storedName.empty() ? BaseName(inputPath) : options.storedName;
    header.DateTime = DosDateTimeFromHost(static_cast<std::int64_t>(info.modified));
    std::uint32_t attributes = FileAttr::kArchive;
    if ((info.permissions & 0200U) == 0) {
        attributes |= FileAttr::kReadOnly;
    }
    if (header.StoredName.size() > 1 && header.StoredName.front() == '.') {
        attributes |= FileAttr::kHidden;
    }
    header.Attributes = attributes;
    return WriteArcvFromMemory(contents, header, archivePath, options);
}

} // namespace qs
