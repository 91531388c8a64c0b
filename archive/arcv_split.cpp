/*
 * Measures the stored payload of an ARCV archive and cuts a single-file archive into volume files.
 * Both public routines open the archive through OpenAtFirstChunk, which checks the header and
 * leaves the file at its first chunk. They then pull bytes through PayloadReader, which walks the
 * chunk headers and hands out their payloads as one stream. WriteArcvVolumes copies the original
 * header bytes into the first volume only, then writes each volume as a single chunk header
 * followed by exactly the requested number of payload bytes.
 */
#include "archive/arcv_split.h"

#include "platform/file.h"
#include "util/host_status.h"
#include "util/scoped_file.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

namespace qs {

namespace {

// Payload moves in pieces of at most 64 KB.
constexpr std::uint32_t kBlock = 0x10000;

// Reads exactly `count` bytes: 0, the DOS code of the read, or `shortCode` when the file ends
// first.
int ReadExactly(FileHandle file, std::uint8_t* out, std::size_t count, int shortCode) {
    const platform::HostResult got = platform::HostRead(file, out, count);
    if (!got.ok()) {
        return got.error;
    }
    // The caller picks what a truncated file means: kArcvSizeMismatch for payload, kArcvNotArchive
    // for header bytes.
    return static_cast<std::size_t>(got.value) == count ? 0 : shortCode;
}

// Hands out the payload of an archive's chunks in order, across their chunk headers.
class PayloadReader {
public:
    explicit PayloadReader(FileHandle file) : file_(file) {}

    // Reads up to `count` payload bytes; 0 at the last chunk's end. -1 with `code` on failure.
    std::int64_t Read(std::uint8_t* out, std::uint32_t count, int& code) {
        // A loop rather than a single check, so chunks with a DataLength of 0 are passed over
        // until one has bytes or the last chunk is done.
        while (left_ == 0) {
            if (last_) {
                return 0;
            }
            std::array<std::uint8_t, kArcvChunkHeaderSize> raw{};
            code = ReadExactly(file_, raw.data(), raw.size(), kArcvSizeMismatch);
            if (code != 0) {
                return -1;
            }
            const ArcvChunkHeader chunk = ParseArcvChunkHeader(raw.data());
            // Continuation 4, or any value other than 0 to 3, means the next chunk follows in this
            // same file, so the reader keeps going.
            if (!IsArcvChunk(chunk) || chunk.Continuation == 1 || chunk.Continuation == 2) {
                // A second volume cannot be re-cut from here.
                code = kArcvNotArchive;
                return -1;
            }
            left_ = chunk.DataLength;
            // Once the last chunk's bytes are used up, every later Read returns 0 without touching
            // the file.
            last_ = chunk.Continuation == 0 || chunk.Continuation == 3;
        }
        // Capped at the chunk's remainder, so a read never runs into the next chunk header. For
        // example, count 65536 with left_ 1000 returns 1000, and the next call parses a new
        // header.
        const std::uint32_t want =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(count, left_));
        code = ReadExactly(file_, out, want, kArcvSizeMismatch);
        if (code != 0) {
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

Status OpenAtFirstChunk(const char* archivePath, ScopedFile& file, ArcvLayout& layout) {
    const platform::HostResult opened = platform::HostOpen(archivePath, kOpenRead);
    if (!opened.ok()) {
        return StatusOf(opened, archivePath);
    }
    file = ScopedFile(static_cast<FileHandle>(opened.value));
    if (const int result = ReadArcvHeader(file.get(), layout.header); result != kArcvOk) {
        return FailedWith(result, archivePath);
    }
    // The header's size on disk. A 12-character stored name gives 47 + 12 = 59 bytes.
    layout.headerBytes = kArcvHeaderFixedSize + layout.header.StoredName.size();
    return Success();
}

Status WriteAll(FileHandle file, const std::uint8_t* data, std::size_t count,
                const std::string& path) {
    return StatusOf(platform::HostWrite(file, data, count), path);
}

} // namespace

Status ReadArcvLayout(const char* archivePath, ArcvLayout& layout) {
    ScopedFile file;
    if (Status opened = OpenAtFirstChunk(archivePath, file, layout); !opened.ok()) {
        return opened;
    }
    PayloadReader reader(file.get());
    std::vector<std::uint8_t> block(kBlock);
    // Counts stored payload bytes, so for a compressed archive this is the compressed size, not
    // UnpackedSize.
    layout.payloadBytes = 0;
    for (;;) {
        int code = 0;
        const std::int64_t got = reader.Read(block.data(), kBlock, code);
        if (got < 0) {
            return FailedWith(code, archivePath);
        }
        if (got == 0) {
            return Success();
        }
        layout.payloadBytes += static_cast<std::uint64_t>(got);
    }
}

Status WriteArcvVolumes(const char* archivePath, const std::vector<std::uint64_t>& payloads,
                        const std::vector<std::string>& volumePaths) {
    // Each volume's payload must be non-zero and must fit the 32-bit DataLength of its chunk
    // header. There must be exactly one path per payload.
    if (payloads.empty() || payloads.size() != volumePaths.size() ||
        std::any_of(payloads.begin(), payloads.end(), [](std::uint64_t p) {
            return p == 0 || p > std::numeric_limits<std::uint32_t>::max();
        })) {
        return FailedWith(DosError::kGeneralFailure,
                          std::string(archivePath) + ": no volume layout fits the payloads");
    }
    ArcvLayout layout;
    ScopedFile in;
    if (Status opened = OpenAtFirstChunk(archivePath, in, layout); !opened.ok()) {
        return opened;
    }
    // The header exactly as it stands, reserved fields and all, read again from the start of
    // the same file; that leaves it at the first chunk once more.
    std::vector<std::uint8_t> header(layout.headerBytes);
    if (const platform::HostResult back = platform::HostSeek(in.get(), 0, kSeekSet); !back.ok()) {
        return StatusOf(back, archivePath);
    }
    if (const int code = ReadExactly(in.get(), header.data(), header.size(), kArcvNotArchive);
        code != 0) {
        return FailedWith(code, archivePath);
    }
    PayloadReader reader(in.get());
    std::vector<std::uint8_t> block(kBlock);
    for (std::size_t i = 0; i < payloads.size(); ++i) {
        const std::string& path = volumePaths[i];
        const platform::HostResult created = platform::HostCreate(path.c_str(), false);
        if (!created.ok()) {
            return StatusOf(created, path);
        }
        ScopedFile out(static_cast<FileHandle>(created.value));
        // Only the first volume carries the archive header. Later volumes begin with a chunk
        // header, which is what IsArcvContinuation recognises.
        if (i == 0) {
            if (Status written = WriteAll(out.get(), header.data(), header.size(), path);
                !written.ok()) {
                return written;
            }
        }
        // Every volume but the last gets continuation 1, which makes ExtractArcv close the file
        // and ask its callback for the next path. The last gets 0.
        const bool last = i + 1 == payloads.size();
        const auto chunk = EncodeArcvChunkHeader(MakeArcvChunkHeader(
            last ? kArcvLastChunk : kArcvNextVolume, static_cast<std::uint32_t>(payloads[i])));
        if (Status written = WriteAll(out.get(), chunk.data(), chunk.size(), path); !written.ok()) {
            return written;
        }
        for (std::uint64_t left = payloads[i]; left > 0;) {
            int code = 0;
            const auto want = static_cast<std::uint32_t>(std::min<std::uint64_t>(left, kBlock));
            const std::int64_t got = reader.Read(block.data(), want, code);
            // A Read returning 0 here means the archive's payload ran out before the requested
            // sizes were filled, so the split fails with 30.
            if (got <= 0) {
                return FailedWith(got < 0 ? code : kArcvSizeMismatch, archivePath);
            }
            if (Status written =
                    WriteAll(out.get(), block.data(), static_cast<std::size_t>(got), path);
                !written.ok()) {
                return written;
            }
            left -= static_cast<std::uint64_t>(got);
        }
        // A non-zero close code fails the split and names that volume's path.
        if (const std::uint16_t closed = out.Close(); closed != 0) {
            return FailedWith(closed, path);
        }
    }
    // Every payload byte must have found a volume.
    int code = 0;
    std::uint8_t probe = 0;
    // One more byte tests for payload left over. If the sizes add up to less than the archive
    // holds, this returns 1 and the result is 30.
    const std::int64_t extra = reader.Read(&probe, 1, code);
    if (extra == 0) {
        return Success();
    }
    return FailedWith(extra < 0 ? code : kArcvSizeMismatch, archivePath);
}

} // namespace qs
