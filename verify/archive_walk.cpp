/*
 * Checks an ARCV archive by reading it end to end without writing anything: WalkArchive runs a
 * Walker that opens the first volume, parses the header, then reads chunk headers and payloads in
 * turn. Each payload feeds a running checksum and, for a compressed archive, the LZHUF decoder,
 * whose output is only counted. A chunk marked as continuing moves the walk to the same path on
 * the next disk; the last chunk ends it. Every fault is appended to the walk's problems, and the
 * walk stops at the first one that makes further reading meaningless.
 */
#include "verify/archive_walk.h"

#include "script/lzhuf.h"
#include "util/status.h"

#include <algorithm>
#include <memory>
#include <string>

namespace qs::verify {

namespace {

// Size of each payload read and of the decoder's output buffer; input_ and output_ hold exactly
// this many bytes.
constexpr std::size_t kBlock = 16384;

class Walker {
public:
    // The walker keeps references to the disk list and the result, so both must outlive it, as
    // they do inside WalkArchive.
    Walker(const std::vector<const DiskView*>& disks, bool followVolumes, ArchiveWalk& walk)
        : disks_(disks), followVolumes_(followVolumes), walk_(walk),
          input_(std::make_unique<std::uint8_t[]>(kBlock)),
          output_(std::make_unique<std::uint8_t[]>(kBlock)) {}

    // Every early return has already recorded its problem; a chunk whose continuation is none of
    // the values tested below is followed by another chunk in the same volume.
    void Run(std::size_t disk, const DiskFile& first) {
        disk_ = disk;
        path_ = first.path;
        if (!OpenVolume(first)) {
            return;
        }
        if (!ReadHeader()) {
            return;
        }
        // One checksum runs across the payloads of all volumes, compared only once in Finish.
        std::uint32_t running = kArcvChecksumStart;
        for (std::size_t chunkNumber = 1;; ++chunkNumber) {
            std::uint8_t raw[kArcvChunkHeaderSize];
            const std::int64_t got = Read(raw, sizeof raw);
            if (got < 0) {
                return;
            }
            // A clean end where a chunk header should start means the last-chunk mark never came;
            // after three good chunks the message says "after chunk 3".
            if (got == 0) {
                Problem("ends before its last chunk (after chunk " +
                        std::to_string(chunkNumber - 1) + ")");
                return;
            }
            if (got < static_cast<std::int64_t>(sizeof raw)) {
                Problem("ends inside the header of chunk " + std::to_string(chunkNumber));
                return;
            }
            const ArcvChunkHeader chunk = ParseArcvChunkHeader(raw);
            if (!IsArcvChunk(chunk)) {
                Problem("chunk " + std::to_string(chunkNumber) + " is damaged (" +
                        DescribeDosError(kArcvNotArchive) + ")");
                return;
            }
            if (!Payload(chunk.DataLength, chunkNumber, running)) {
                return;
            }
            if (chunk.Continuation == 1 || chunk.Continuation == 2) {
                if (!followVolumes_) {
                    Problem("continues in a next volume, which the launcher cannot follow");
                    return;
                }
                // A volume must end right after its continuing chunk; any bytes left are counted
                // and reported before the switch.
                if (!NoBytesLeft("bytes after the chunk that continues on the next disk")) {
                    return;
                }
                if (!NextVolume()) {
                    return;
                }
                continue;
            }
            // Trailing bytes are reported, but the walk still reaches Finish so the checksum and
            // size are checked too.
            if (chunk.Continuation == kArcvLastChunk || chunk.Continuation == 3) {
                (void)NoBytesLeft("bytes after the last chunk");
                break;
            }
        }
        Finish(running);
    }

private:
    // Problems name the disk from 1 and the volume being read at the time.
    void Problem(std::string reason) {
        walk_.problems.push_back({disk_ + 1, path_, std::move(reason)});
    }

    bool OpenVolume(const DiskFile& file) {
        std::string reason;
        source_ = disks_[disk_]->Open(file, reason);
        if (!source_) {
            Problem("cannot be read: " + reason);
            return false;
        }
        // Keeps a pointer to the DiskFile owned by the disk view, valid only while that view
        // lives.
        walk_.volumes.push_back({disk_, &file});
        return true;
    }

    // Short reads still add to bytesRead; a failed read records its problem here, so callers only
    // need to return.
    std::int64_t Read(std::uint8_t* buffer, std::size_t count) {
        const std::int64_t got = ReadFull(*source_, buffer, count);
        if (got < 0) {
            Problem("cannot be read");
        } else {
            walk_.bytesRead += static_cast<std::uint64_t>(got);
        }
        return got;
    }

    bool ReadHeader() {
        std::uint8_t raw[kArcvMaxHeaderSize];
        // The fixed part first, then the name its length byte announces.
        std::int64_t got = Read(raw, kArcvHeaderFixedSize);
        if (got < 0) {
            return false;
        }
        std::size_t size = static_cast<std::size_t>(got);
        // raw[12] is the name length byte; the name is read only after a complete fixed part, and
        // a short header is left to ParseArcvHeader to reject.
        if (size == kArcvHeaderFixedSize && raw[12] > 0) {
            got = Read(raw + size, raw[12]);
            if (got < 0) {
                return false;
            }
            size += static_cast<std::size_t>(got);
        }
        const int code = ParseArcvHeader(raw, size, walk_.header);
        if (code != kArcvOk) {
            Problem("not a readable archive (" + DescribeArcvResult(code) + ")");
            return false;
        }
        walk_.headerRead = true;
        compressed_ = walk_.header.IsCompressed();
        return true;
    }

    bool Payload(std::uint32_t length, std::size_t chunkNumber, std::uint32_t& running) {
        std::uint32_t left = length;
        while (left > 0) {
            const std::size_t want = std::min<std::size_t>(kBlock, left);
            const std::int64_t got = Read(input_.get(), want);
            if (got < 0) {
                return false;
            }
            const auto count = static_cast<std::size_t>(got);
            // The checksum covers every byte actually read, including a short last block, before
            // the shortfall is reported.
            running = ArcvChecksumUpdate(running, input_.get(), count);
            if (compressed_) {
                Decode(count);
            } else {
                walk_.unpacked += count;
            }
            left -= static_cast<std::uint32_t>(count);
            // With a payload of 40000 bytes, a full 16384 then 10000 on the second read leaves
            // 13616, reported as "13616 of its 40000 payload bytes missing".
            if (count < want) {
                Problem("ends inside chunk " + std::to_string(chunkNumber) + " (" +
                        std::to_string(left) + " of its " + std::to_string(length) +
                        " payload bytes missing)");
                return false;
            }
        }
        return true;
    }

    // Decodes a block of compressed payload, counting what it gives and throwing it away.
    void Decode(std::size_t count) {
        std::size_t inPos = 0;
        bool outputFull = false;
        // Steps go on while input remains, or while the last step filled the whole output and the
        // stream is still open, since the decoder may hold more; outPos restarts at 0 each step,
        // so output is overwritten and only counted.
        while (inPos < count || (outputFull && streamOpen_)) {
            std::size_t outPos = 0;
            const std::size_t before = inPos;
            streamOpen_ =
                codec_.DecodeStep(input_.get(), output_.get(), inPos, outPos, count, kBlock);
            walk_.unpacked += outPos;
            outputFull = outPos == kBlock;
            // A step that neither consumed input nor produced output ends the loop, so a stuck
            // decoder cannot spin forever.
            if (outPos == 0 && inPos == before) {
                break;
            }
        }
    }

    // The decoder may still hold the rest of a match after its last input byte.
    void DrainDecoder() {
        // Steps with no input (count 0) until the decoder reaches its end mark or stops producing.
        while (streamOpen_) {
            std::size_t inPos = 0;
            std::size_t outPos = 0;
            streamOpen_ = codec_.DecodeStep(input_.get(), output_.get(), inPos, outPos, 0, kBlock);
            walk_.unpacked += outPos;
            if (outPos == 0) {
                break;
            }
        }
    }

    bool NoBytesLeft(const char* what) {
        // Reads through ReadFull directly, so these extra bytes are counted in the problem but not
        // in bytesRead.
        std::uint8_t probe[kBlock];
        std::uint64_t extra = 0;
        for (;;) {
            const std::int64_t got = ReadFull(*source_, probe, sizeof probe);
            if (got < 0) {
                Problem("cannot be read");
                return false;
            }
            if (got == 0) {
                break;
            }
            extra += static_cast<std::uint64_t>(got);
        }
        if (extra > 0) {
            Problem(std::to_string(extra) + " " + what);
            return false;
        }
        return true;
    }

    bool NextVolume() {
        const std::size_t next = disk_ + 1;
        if (next >= disks_.size()) {
            Problem("continues on disk " + std::to_string(next + 1) + ", which is not in the set");
            return false;
        }
        const DiskFile* file = disks_[next]->Find(path_);
        // A folder under that name counts as missing, and the problem is recorded against the next
        // disk, not the current one.
        if (file == nullptr || file->directory) {
            walk_.problems.push_back({next + 1, path_,
                                      "continuation volume missing (the archive on disk " +
                                          std::to_string(disk_ + 1) + " continues here)"});
            return false;
        }
        // Moves to the new volume before opening it, so any later problem names the next disk and
        // its file.
        disk_ = next;
        path_ = file->path;
        return OpenVolume(*file);
    }

    void Finish(std::uint32_t running) {
        if (compressed_) {
            DrainDecoder();
        }
        // Reported against the first volume, whose header holds the checksum and the size. A
        // payload that fails its checksum is damaged: what it decodes to says nothing more.
        const ArchiveVolume& first = walk_.volumes.front();
        const auto report = [&](std::string reason) {
            walk_.problems.push_back({first.disk + 1, first.file->path, std::move(reason)});
        };
        // A payload that fails its checksum skips the stream and size checks below.
        if (running != walk_.header.Checksum) {
            report("checksum does not match (" + DescribeArcvResult(kArcvBadChecksum) + ")");
            return;
        }
        if (streamOpen_) {
            report("its compressed data does not end with the end of the stream");
        }
        if (walk_.unpacked != walk_.header.UnpackedSize) {
            report("unpacks to " + std::to_string(walk_.unpacked) + " bytes; its header says " +
                   std::to_string(walk_.header.UnpackedSize));
        }
    }

    const std::vector<const DiskView*>& disks_;
    bool followVolumes_;
    ArchiveWalk& walk_;
    std::unique_ptr<std::uint8_t[]> input_;
    std::unique_ptr<std::uint8_t[]> output_;
    std::unique_ptr<ByteSource> source_;
    // Decoder state carries across blocks and across volumes, so a match can span a chunk or disk
    // boundary.
    LzhufCodec codec_;
    std::size_t disk_ = 0;
    std::string path_;
    // Set from the header; without it payload bytes count straight into the unpacked size.
    bool compressed_ = false;
    // The decoder is inside a stream: it has not yet decoded the end mark.
    bool streamOpen_ = false;
};

} // namespace

ArchiveWalk WalkArchive(const std::vector<const DiskView*>& disks, std::size_t disk,
                        const DiskFile& first, bool followVolumes) {
    ArchiveWalk walk;
    Walker walker(disks, followVolumes, walk);
    walker.Run(disk, first);
    return walk;
}

} // namespace qs::verify
