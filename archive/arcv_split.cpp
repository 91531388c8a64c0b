#include "archive/arcv_split.h"

#include "util/scoped_file.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

namespace qs {

namespace {

constexpr std::uint32_t kBlock = 0x10000;

// Hands out the payload of an archive's chunks in order, across their chunk headers.
class PayloadReader {
public:
    explicit PayloadReader(FileHandle file) : file_(file) {}

    // Reads up to `count` payload bytes; 0 at the last chunk's end. -1 with `code` on failure.
    std::int64_t Read(std::uint8_t* out, std::uint32_t count, int& code) {
        while (left_ == 0) {
            if (last_) {
                return 0;
            }
            std::array<std::uint8_t, kArcvChunkHeaderSize> raw{};
            if (FileRead(file_, raw.data(), raw.size()) != static_cast<std::int32_t>(raw.size())) {
                code = LastFileError != 0 ? LastFileError : kArcvSizeMismatch;
                return -1;
            }
            const ArcvChunkHeader chunk = ParseArcvChunkHeader(raw.data());
            if (!IsArcvChunk(chunk) || chunk.Continuation == 1 || chunk.Continuation == 2) {
                // A second volume cannot be re-cut from here.
                code = kArcvNotArchive;
                return -1;
            }
            left_ = chunk.DataLength;
            last_ = chunk.Continuation == 0 || chunk.Continuation == 3;
        }
        const std::uint32_t want =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(count, left_));
        const std::int32_t got = FileRead(file_, out, want);
        if (got != static_cast<std::int32_t>(want)) {
            code = got < 0 ? LastFileError : kArcvSizeMismatch;
            return -1;
        }
        left_ -= want;
        return want;
    }

private:
    FileHandle file_;
    std::uint64_t left_ = 0;
    bool last_ = false;
};

int OpenAtFirstChunk(const char* archivePath, ScopedFile& file, ArcvLayout& layout) {
    file = ScopedFile(FileOpen(archivePath, kOpenRead));
    if (!file.valid()) {
        return LastFileError;
    }
    const int result = ReadArcvHeader(file.get(), layout.header);
    if (result != kArcvOk) {
        return result;
    }
    layout.headerBytes = kArcvHeaderFixedSize + layout.header.StoredName.size();
    return kArcvOk;
}

int WriteAll(FileHandle file, const std::uint8_t* data, std::size_t count) {
    if (FileWrite(file, data, static_cast<std::uint32_t>(count)) !=
        static_cast<std::int32_t>(count)) {
        return LastFileError != 0 ? LastFileError : DosError::kDiskFull;
    }
    return 0;
}

} // namespace

int ReadArcvLayout(const char* archivePath, ArcvLayout& layout) {
    ScopedFile file;
    if (const int result = OpenAtFirstChunk(archivePath, file, layout); result != kArcvOk) {
        return result;
    }
    PayloadReader reader(file.get());
    std::vector<std::uint8_t> block(kBlock);
    layout.payloadBytes = 0;
    for (;;) {
        int code = 0;
        const std::int64_t got = reader.Read(block.data(), kBlock, code);
        if (got < 0) {
            return code;
        }
        if (got == 0) {
            return kArcvOk;
        }
        layout.payloadBytes += static_cast<std::uint64_t>(got);
    }
}

int WriteArcvVolumes(const char* archivePath, const std::vector<std::uint64_t>& payloads,
                     const std::vector<std::string>& volumePaths) {
    if (payloads.empty() || payloads.size() != volumePaths.size() ||
        std::any_of(payloads.begin(), payloads.end(), [](std::uint64_t p) {
            return p == 0 || p > std::numeric_limits<std::uint32_t>::max();
        })) {
        return DosError::kGeneralFailure;
    }
    ArcvLayout layout;
    ScopedFile in;
    if (const int result = OpenAtFirstChunk(archivePath, in, layout); result != kArcvOk) {
        return result;
    }
    // The header exactly as it stands, reserved fields and all, read again from the start of
    // the same file; that leaves it at the first chunk once more.
    std::vector<std::uint8_t> header(layout.headerBytes);
    if (FileSeek(in.get(), 0, kSeekSet) != 0 ||
        FileRead(in.get(), header.data(), static_cast<std::uint32_t>(header.size())) !=
            static_cast<std::int32_t>(header.size())) {
        return LastFileError != 0 ? LastFileError : kArcvNotArchive;
    }
    PayloadReader reader(in.get());
    std::vector<std::uint8_t> block(kBlock);
    for (std::size_t i = 0; i < payloads.size(); ++i) {
        ScopedFile out(FileCreate(volumePaths[i].c_str(), 0));
        if (!out.valid()) {
            return LastFileError;
        }
        if (i == 0) {
            if (const int result = WriteAll(out.get(), header.data(), header.size()); result) {
                return result;
            }
        }
        const bool last = i + 1 == payloads.size();
        const auto chunk = EncodeArcvChunkHeader(MakeArcvChunkHeader(
            last ? kArcvLastChunk : kArcvNextVolume, static_cast<std::uint32_t>(payloads[i])));
        if (const int result = WriteAll(out.get(), chunk.data(), chunk.size()); result) {
            return result;
        }
        for (std::uint64_t left = payloads[i]; left > 0;) {
            int code = 0;
            const auto want = static_cast<std::uint32_t>(std::min<std::uint64_t>(left, kBlock));
            const std::int64_t got = reader.Read(block.data(), want, code);
            if (got <= 0) {
                return got < 0 ? code : kArcvSizeMismatch;
            }
            if (const int result = WriteAll(out.get(), block.data(), static_cast<std::size_t>(got));
                result) {
                return result;
            }
            left -= static_cast<std::uint64_t>(got);
        }
        if (out.Close() != 0) {
            return LastFileError;
        }
    }
    // Every payload byte must have found a volume.
    int code = 0;
    std::uint8_t probe = 0;
    const std::int64_t extra = reader.Read(&probe, 1, code);
    return extra == 0 ? kArcvOk : (extra < 0 ? code : kArcvSizeMismatch);
}

} // namespace qs
