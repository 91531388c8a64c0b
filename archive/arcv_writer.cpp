// The ARCV writer: lays the payload out in chunks and volumes, then writes each volume file.
#include "archive/arcv_writer.h"

#include "platform/file.h"
#include "platform/hidden_system.h"
#include "platform/path.h"
#include "script/lzhuf.h"
#include "util/replace.h"
#include "util/scoped_file.h"
#include "util/search.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace qs {

namespace {

constexpr std::size_t kBlock = 0x4000; // input and codec pieces
constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kMaxChunk = std::numeric_limits<std::uint32_t>::max();
constexpr int kChanged = -2; // the input file ended before its size

ArcvWriteResult Failure(int code, std::string message) {
    ArcvWriteResult result;
    result.code = code;
    result.message = std::move(message);
    return result;
}

int WriteAll(FileHandle file, const std::uint8_t* data, std::size_t length) {
    return platform::HostWrite(file, data, length).error;
}

// The bytes to pack, from memory or from a file, read from the first byte once per pass.
class PackInput {
public:
    PackInput(const std::uint8_t* data, std::uint64_t size) : data_(data), size_(size) {}
    PackInput(FileHandle file, std::uint64_t size) : file_(file), size_(size) {}

    std::uint64_t size() const { return size_; }

    // 0 or a DOS code.
    int Rewind() {
        offset_ = 0;
        if (file_ != kInvalidHandle) {
            return platform::HostSeek(file_, 0, kSeekSet).error;
        }
        return 0;
    }

    // Reads the next `count` bytes (no more than are left): 0, a DOS code, or kChanged.
    int Read(std::uint8_t* into, std::size_t count) {
        if (data_ != nullptr || file_ == kInvalidHandle) {
            std::copy_n(data_ + offset_, count, into);
            offset_ += count;
            return 0;
        }
        while (count > 0) {
            const platform::HostResult got = platform::HostRead(file_, into, count);
            if (!got.ok()) {
                return got.error;
            }
            if (got.value == 0) {
                return kChanged;
            }
            const auto gotCount = static_cast<std::size_t>(got.value);
            into += gotCount;
            count -= gotCount;
            offset_ += gotCount;
        }
        return 0;
    }

private:
    const std::uint8_t* data_ = nullptr;
    FileHandle file_ = kInvalidHandle;
    std::uint64_t size_ = 0;
    std::uint64_t offset_ = 0;
};

// Receives the payload, unit by unit: Bytes(unit, data, length) any number of times, then
// EndUnit(unit). A unit is what becomes one run of chunks: the stored bytes, one codec stream
// of all of them, or one stream per chunkSize input bytes.
class PayloadSink {
public:
    virtual ~PayloadSink() = default;
    virtual int Bytes(std::size_t unit, const std::uint8_t* data, std::size_t length) = 0;
    virtual int EndUnit(std::size_t unit) = 0;
};

// One codec stream of the next `length` input bytes, fed in blocks as a file would be.
int CompressUnit(PackInput& input, std::uint64_t length, LzhufCodec& codec, std::size_t unit,
                 PayloadSink& sink) {
    const auto in = std::make_unique_for_overwrite<std::uint8_t[]>(kBlock);
    const auto out = std::make_unique_for_overwrite<std::uint8_t[]>(kBlock);
    std::uint64_t left = length;
    bool more = true;
    do {
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, left));
        if (const int code = input.Read(in.get(), piece); code != 0) {
            return code;
        }
        const bool final = piece == left;
        std::size_t inPos = 0;
        while (inPos < piece || (final && more)) {
            std::size_t outPos = 0;
            more = codec.EncodeStep(in.get(), out.get(), inPos, outPos, piece, kBlock, final);
            if (const int code = sink.Bytes(unit, out.get(), outPos); code != 0) {
                return code;
            }
        }
        left -= piece;
    } while (left > 0);
    return sink.EndUnit(unit);
}

// Runs the whole payload through `sink`; 0 or a failure code. A codec of its own, started
// fresh for every pass, so each pass makes exactly the same streams (what an encoder finds
// past the end of a short input depends on the streams it coded before).
int ProducePayload(PackInput& input, const ArcvWriteOptions& options, PayloadSink& sink) {
    if (const int code = input.Rewind(); code != 0) {
        return code;
    }
    if (!options.compress) {
        const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(kBlock);
        for (std::uint64_t left = input.size(); left > 0;) {
            const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, left));
            int code = input.Read(block.get(), piece);
            if (code == 0) {
                code = sink.Bytes(0, block.get(), piece);
            }
            if (code != 0) {
                return code;
            }
            left -= piece;
        }
        return sink.EndUnit(0);
    }
    LzhufCodec codec;
    if (!options.streamPerChunk) {
        return CompressUnit(input, input.size(), codec, 0, sink);
    }
    std::uint64_t offset = 0;
    std::size_t unit = 0;
    do {
        const std::uint64_t piece =
            std::min<std::uint64_t>(options.chunkSize, input.size() - offset);
        if (const int code = CompressUnit(input, piece, codec, unit++, sink); code != 0) {
            return code;
        }
        offset += piece;
    } while (offset < input.size());
    return 0;
}

// The first pass: the size of every unit and the checksum of them all. A payload of up to
// `keep` bytes is also kept, so that the second pass need not make it again.
class PayloadMeasure final : public PayloadSink {
public:
    explicit PayloadMeasure(std::uint64_t keep) : limit_(keep), keeping_(keep > 0) {}

    int Bytes(std::size_t unit, const std::uint8_t* data, std::size_t length) override {
        Grow(unit);
        sizes[unit] += length;
        checksum = ArcvChecksumUpdate(checksum, data, length);
        if (keeping_ && kept_.size() + length <= limit_) {
            kept_.insert(kept_.end(), data, data + length);
        } else {
            keeping_ = false;
            kept_ = {};
        }
        return 0;
    }
    int EndUnit(std::size_t unit) override {
        Grow(unit);
        return 0;
    }

    // Hands the kept payload to `sink` as the pass that made it did; false when none was kept.
    bool Replay(PayloadSink& sink, int& code) const {
        if (!keeping_) {
            return false;
        }
        const std::uint8_t* data = kept_.data();
        code = 0;
        for (std::size_t unit = 0; unit < sizes.size() && code == 0; ++unit) {
            const auto length = static_cast<std::size_t>(sizes[unit]);
            code = length == 0 ? 0 : sink.Bytes(unit, data, length);
            if (code == 0) {
                code = sink.EndUnit(unit);
            }
            data += length;
        }
        return true;
    }

    std::vector<std::uint64_t> sizes;
    std::uint32_t checksum = kArcvChecksumStart;

private:
    void Grow(std::size_t unit) {
        if (sizes.size() <= unit) {
            sizes.resize(unit + 1, 0);
        }
    }

    std::uint64_t limit_;
    bool keeping_;
    std::vector<std::uint8_t> kept_;
};

// The output of the volume being written, gathered in a buffer so that a chunk's header can
// still be filled in cheaply once its length is known; one further back is written in place.
class VolumeBuffer {
public:
    VolumeBuffer() : buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(kBuffer)) {}

    // Starts on `file`, empty; the previous volume must have been flushed.
    void Begin(FileHandle file) {
        file_ = file;
        flushed_ = 0;
        used_ = 0;
    }
    std::uint64_t position() const { return flushed_ + used_; }

    int Write(const std::uint8_t* data, std::size_t length) {
        if (used_ + length > kBuffer) {
            if (const int code = Flush(); code != 0) {
                return code;
            }
            if (length >= kBuffer) {
                flushed_ += length;
                return WriteAll(file_, data, length);
            }
        }
        std::copy_n(data, length, buffer_.get() + used_);
        used_ += length;
        return 0;
    }

    int Flush() {
        const int code = WriteAll(file_, buffer_.get(), used_);
        flushed_ += used_;
        used_ = 0;
        return code;
    }

    // Overwrites bytes already given to Write at `at`.
    int Patch(std::uint64_t at, const std::uint8_t* data, std::size_t length) {
        if (at >= flushed_) {
            std::copy_n(data, length, buffer_.get() + (at - flushed_));
            return 0;
        }
        return PatchFile(file_, at, data, length, flushed_);
    }

    // Overwrites bytes of a finished volume, leaving its file at `end`.
    static int PatchFile(FileHandle file, std::uint64_t at, const std::uint8_t* data,
                         std::size_t length, std::uint64_t end) {
        if (!platform::HostSeek(file, static_cast<std::int64_t>(at), kSeekSet).ok()) {
            return DosError::kGeneralFailure;
        }
        const int code = WriteAll(file, data, length);
        if (!platform::HostSeek(file, static_cast<std::int64_t>(end), kSeekSet).ok()) {
            return DosError::kGeneralFailure;
        }
        return code;
    }

private:
    static constexpr std::size_t kBuffer = std::size_t{256} << 10;

    std::unique_ptr<std::uint8_t[]> buffer_;
    FileHandle file_ = kInvalidHandle;
    std::uint64_t flushed_ = 0; // bytes of the volume already in its file
    std::size_t used_ = 0;      // bytes in the buffer behind them
};

// Whether a volume target can be written by scratch file and patched afterwards: a regular
// file, or nothing yet (a FIFO or device is written in place, front to back only).
bool TargetTakesPatches(const std::string& path) {
    platform::HostFileInfo info;
    return !platform::HostStat(path.c_str(), info).ok() || info.isRegular;
}

// Lays the payload out in chunks and volumes as it arrives. Every unit is cut into chunks of
// at most chunkSize bytes (a stream per chunk is one chunk), and no chunk passes the end of its
// volume; a volume that cannot take another chunk header and a byte is closed with "next
// volume" on its last chunk, and the last chunk of all says so.
//
// With the unit sizes measured beforehand every chunk header is written whole before its
// payload, so any target will do. Without them (one pass) a chunk's header is a placeholder
// until the chunk is closed, by the next chunk or by the end of the payload, and is then
// filled in; so is the archive header's checksum. Both ways give the same bytes.
class VolumeWriter final : public PayloadSink {
public:
    VolumeWriter(const std::string& archivePath, const ArcvWriteOptions& options,
                 const std::vector<std::uint64_t>* unitSizes)
        : archivePath_(archivePath), options_(options), unitSizes_(unitSizes),
          volumeSize_(options.volumeSize == 0 ? kUnlimited : options.volumeSize) {}

    // Opens the first volume and writes the archive header; 0 or a code (message set).
    int Start(const std::vector<std::uint8_t>& header) {
        if (const int code = OpenVolume(); code != 0) {
            return code;
        }
        if (room_ != kUnlimited) {
            room_ -= header.size();
        }
        return Check(out_.Write(header.data(), header.size()));
    }

    int Bytes(std::size_t unit, const std::uint8_t* data, std::size_t length) override {
        if (unitSizes_ == nullptr) {
            checksum_ = ArcvChecksumUpdate(checksum_, data, length);
        }
        while (length > 0) {
            if (!chunkOpen_ || unit != chunkUnit_ || chunkWritten_ == chunkCapacity_) {
                if (const int code = NextChunk(unit); code != 0) {
                    return code;
                }
            }
            const auto piece = static_cast<std::size_t>(
                std::min<std::uint64_t>(chunkCapacity_ - chunkWritten_, length));
            if (const int code = Check(out_.Write(data, piece)); code != 0) {
                return code;
            }
            data += piece;
            length -= piece;
            chunkWritten_ += piece;
            unitDone_ += piece;
        }
        return 0;
    }

    // An empty unit still gets its (empty) chunk.
    int EndUnit(std::size_t unit) override {
        if (unit != unit_ || unitDone_ == 0) {
            return NextChunk(unit);
        }
        return 0;
    }

    // Closes the last chunk; in one pass also fills in the archive header's checksum, which
    // stands `checksumAt` bytes into the first volume.
    int Finish(std::size_t checksumAt) {
        if (const int code = CloseChunk(true); code != 0) {
            return code;
        }
        if (const int code = Check(out_.Flush()); code != 0) {
            return code;
        }
        if (unitSizes_ != nullptr) {
            return 0;
        }
        std::array<std::uint8_t, 4> bytes{};
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(checksum_ >> (8 * i));
        }
        // Nothing more is written to the first volume, so it may be left anywhere.
        const int code = VolumeBuffer::PatchFile(outputs_.front().handle(), checksumAt,
                                                 bytes.data(), bytes.size(), checksumAt);
        if (code != 0) {
            message_ = "cannot write " + archivePath_;
        }
        return code;
    }

    std::uint32_t checksum() const { return checksum_; }
    // One pass met a volume target that is written in place; nothing was opened for it.
    bool needsTwoPasses() const { return needsTwoPasses_; }

    // Every volume replaces its target only now that all of them are complete: each is made
    // durable first, so the renames that follow come in quick succession and their folder is
    // synced once. Then an earlier, longer set's further volumes go, so no stale volume stays
    // behind the new last one.
    int Commit(ArcvWriteResult& result) {
        for (std::size_t v = 0; v < outputs_.size(); ++v) {
            if (const Status prepared = outputs_[v].Prepare(); !prepared.ok()) {
                message_ = "cannot write " + ArcvVolumeName(archivePath_, v);
                return prepared.code;
            }
        }
        for (std::size_t v = 0; v < outputs_.size(); ++v) {
            const std::string name = ArcvVolumeName(archivePath_, v);
            if (const Status committed = outputs_[v].Commit(v + 1 == outputs_.size());
                !committed.ok()) {
                message_ = "cannot write " + name;
                return committed.code;
            }
            result.volumes.push_back(name);
        }
        RemoveStaleVolumes(outputs_.size());
        return 0;
    }

    const std::string& message() const { return message_; }

private:
    int OpenVolume() {
        const std::string name = ArcvVolumeName(archivePath_, outputs_.size());
        if (unitSizes_ == nullptr && !TargetTakesPatches(name)) {
            needsTwoPasses_ = true;
            message_ = "cannot patch " + name;
            return -1;
        }
        if (!outputs_.empty()) {
            if (const int code = Check(out_.Flush()); code != 0) {
                return code;
            }
        }
        outputs_.emplace_back();
        room_ = volumeSize_;
        if (const Status opened = outputs_.back().Open(name); !opened.ok()) {
            message_ = "cannot create " + name;
            return opened.code;
        }
        out_.Begin(outputs_.back().handle());
        return 0;
    }

    int Check(int code) {
        if (code != 0) {
            message_ = "cannot write " + ArcvVolumeName(archivePath_, outputs_.size() - 1);
        }
        return code;
    }

    int NextChunk(std::size_t unit) {
        if (const int code = CloseChunk(false); code != 0) {
            return code;
        }
        return OpenChunk(unit);
    }

    // Starts the next chunk of `unit`: its header, whole when the unit's size is known, else a
    // placeholder until CloseChunk.
    int OpenChunk(std::size_t unit) {
        if (unit != unit_) {
            unit_ = unit;
            unitDone_ = 0;
        }
        if (room_ < kArcvChunkHeaderSize + 1) {
            if (const int code = OpenVolume(); code != 0) {
                return code;
            }
        }
        const bool unitPerChunk = options_.compress && options_.streamPerChunk;
        std::uint64_t take = kUnlimited;
        if (unitSizes_ != nullptr) {
            take = (*unitSizes_)[unit] - unitDone_;
        }
        if (!unitPerChunk && options_.chunkSize != 0) {
            take = std::min<std::uint64_t>(take, options_.chunkSize);
        }
        take = std::min({take, room_ - kArcvChunkHeaderSize, kMaxChunk});
        chunkOpen_ = true;
        chunkUnit_ = unit;
        chunkCapacity_ = take;
        chunkWritten_ = 0;
        chunkAt_ = out_.position();
        if (room_ != kUnlimited) {
            room_ -= kArcvChunkHeaderSize;
        }
        if (unitSizes_ == nullptr) {
            const std::vector<std::uint8_t> placeholder(kArcvChunkHeaderSize, 0);
            return Check(out_.Write(placeholder.data(), placeholder.size()));
        }
        const bool last = unit + 1 == unitSizes_->size() && unitDone_ + take == (*unitSizes_)[unit];
        const std::vector<std::uint8_t> bytes =
            EncodeArcvChunkHeader(MakeArcvChunkHeader(Continuation(last, take), Length(take)));
        return Check(out_.Write(bytes.data(), bytes.size()));
    }

    // Ends the open chunk: its payload is all there; in one pass its header is filled in.
    int CloseChunk(bool last) {
        if (!chunkOpen_) {
            return 0;
        }
        chunkOpen_ = false;
        if (room_ != kUnlimited) {
            room_ -= (unitSizes_ != nullptr ? chunkCapacity_ : chunkWritten_);
        }
        if (unitSizes_ != nullptr) {
            return 0;
        }
        const std::vector<std::uint8_t> bytes = EncodeArcvChunkHeader(
            MakeArcvChunkHeader(Continuation(last, 0), Length(chunkWritten_)));
        return Check(out_.Patch(chunkAt_, bytes.data(), bytes.size()));
    }

    // The continuation code of a chunk that leaves room_ - `after` in its volume.
    std::uint32_t Continuation(bool last, std::uint64_t after) const {
        if (last) {
            return kArcvLastChunk;
        }
        const std::uint64_t left = room_ == kUnlimited ? kUnlimited : room_ - after;
        return left < kArcvChunkHeaderSize + 1 ? kArcvNextVolume : kArcvFollowsHere;
    }

    static std::uint32_t Length(std::uint64_t length) { return static_cast<std::uint32_t>(length); }

    // Removes ARCHIVE.(count+1), ... of an earlier set while they are later volumes of an
    // archive; anything else of such a name is not ours to remove.
    void RemoveStaleVolumes(std::size_t count) const {
        for (std::size_t v = count;; ++v) {
            const std::string name = ArcvVolumeName(archivePath_, v);
            platform::HostFileInfo info;
            if (!platform::HostStat(name.c_str(), info, false).ok() || !info.isRegular ||
                !IsArcvContinuation(name.c_str()) || FileDelete(name.c_str()) != 0) {
                return;
            }
        }
    }

    const std::string& archivePath_;
    const ArcvWriteOptions& options_;
    const std::vector<std::uint64_t>* unitSizes_; // null: one pass
    const std::uint64_t volumeSize_;
    std::vector<FileReplacement> outputs_;
    VolumeBuffer out_;
    std::uint64_t room_ = 0;          // bytes the current volume may still take
    std::size_t unit_ = 0;            // the unit being laid out
    std::uint64_t unitDone_ = 0;      // its bytes given to chunks so far
    bool chunkOpen_ = false;          // a chunk has its header and takes payload
    std::size_t chunkUnit_ = 0;       // the unit it belongs to
    std::uint64_t chunkCapacity_ = 0; // most payload it may take
    std::uint64_t chunkWritten_ = 0;  // payload it holds
    std::uint64_t chunkAt_ = 0;       // where its header stands in the volume
    std::uint32_t checksum_ = kArcvChecksumStart;
    bool needsTwoPasses_ = false;
    std::string message_;
};

// One pass when every volume can be patched: the header goes out with a placeholder checksum,
// the chunks with placeholder headers, and both are filled in before anything is committed.
// Otherwise (a volume is a FIFO or a device) two passes: the first measures the payload (unit
// sizes and checksum) for the header and the chunk layout, the second makes it again and
// writes it; a compressed payload up to keptPayload bytes is kept from the first pass instead
// of being encoded again. Memory stays a few blocks, a codec and the output buffer whatever
// the input's size.
ArcvWriteResult Pack(PackInput& input, const ArcvHeader& header, const std::string& archivePath,
                     const ArcvWriteOptions& options) {
    if (input.size() > std::numeric_limits<std::uint32_t>::max()) {
        return Failure(-1, "file too large for an archive (more than 4 GB)");
    }
    if (header.StoredName.size() > kArcvMaxNameLength) {
        return Failure(-1, "stored name longer than 255 characters");
    }
    if (options.compress && options.streamPerChunk && options.chunkSize == 0) {
        return Failure(-1, "a stream per chunk needs a chunk size");
    }
    ArcvWriteResult result;
    result.header = header;
    result.header.Magic = MakeArcvHeader().Magic;
    result.header.Version = kArcvVersion;
    result.header.UnpackedSize = static_cast<std::uint32_t>(input.size());
    result.header.Flags = options.compress ? (header.Flags | kArcvFlagCompressed)
                                           : (header.Flags & ~kArcvFlagCompressed);
    if (result.header.Flags == kArcvInvalidFlags) {
        result.header.Flags = kArcvFlagCompressed;
    }
    const std::size_t headerSize = EncodeArcvHeader(result.header).size();
    if (options.volumeSize != 0 && options.volumeSize < headerSize + kArcvChunkHeaderSize + 1) {
        return Failure(-1, "volume size too small: the first volume needs at least " +
                               std::to_string(headerSize + kArcvChunkHeaderSize + 1) + " bytes");
    }
    const auto readFailure = [](int code) {
        return Failure(code == kChanged ? -1 : code, code == kChanged
                                                         ? "the input changed while it was read"
                                                         : "cannot read the input");
    };

    if (options.onePass && TargetTakesPatches(archivePath)) {
        VolumeWriter writer(archivePath, options, nullptr);
        result.header.Checksum = 0;
        int code = writer.Start(EncodeArcvHeader(result.header));
        if (code == 0) {
            code = ProducePayload(input, options, writer);
            if (code != 0 && writer.message().empty()) {
                return readFailure(code);
            }
        }
        if (code == 0) {
            code = writer.Finish(kArcvChecksumOffset + result.header.StoredName.size());
        }
        if (code == 0) {
            result.header.Checksum = writer.checksum();
            code = writer.Commit(result);
        }
        if (code == 0) {
            return result;
        }
        if (!writer.needsTwoPasses()) {
            return Failure(code, writer.message());
        }
        result.volumes.clear(); // a later volume is a FIFO or device: start again, in two passes
    }

    PayloadMeasure measure(options.compress ? options.keptPayload : 0);
    if (const int code = ProducePayload(input, options, measure); code != 0) {
        return readFailure(code);
    }
    result.header.Checksum = measure.checksum;

    VolumeWriter writer(archivePath, options, &measure.sizes);
    int code = writer.Start(EncodeArcvHeader(result.header));
    if (code == 0 && !measure.Replay(writer, code)) {
        code = ProducePayload(input, options, writer);
        if (code == kChanged) {
            return Failure(-1, "the input changed while it was read");
        }
    }
    if (code == 0) {
        code = writer.Finish(0);
    }
    if (code == 0) {
        code = writer.Commit(result);
    }
    if (code != 0) {
        return Failure(code, writer.message().empty() ? "cannot read the input" : writer.message());
    }
    return result;
}

std::string BaseName(const std::string& path) {
    const auto slash = platform::LastPathSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string ArcvVolumeName(const std::string& archivePath, std::size_t index) {
    return index == 0 ? archivePath : archivePath + "." + std::to_string(index + 1);
}

ArcvWriteResult WriteArcvFromMemory(const std::vector<std::uint8_t>& contents,
                                    const ArcvHeader& header, const std::string& archivePath,
                                    const ArcvWriteOptions& options) {
    PackInput input(contents.data(), contents.size());
    return Pack(input, header, archivePath, options);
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
    const platform::HostResult opened = platform::HostOpen(inputPath.c_str(), kOpenRead);
    if (!opened.ok()) {
        return Failure(opened.error, "cannot open " + inputPath);
    }
    const ScopedFile file(static_cast<FileHandle>(opened.value));
    ArcvHeader header = MakeArcvHeader();
    header.StoredName = options.storedName.empty() ? BaseName(inputPath) : options.storedName;
    header.DateTime = DosDateTimeFromHost(static_cast<std::int64_t>(info.modified));
    std::uint32_t attributes = FileAttr::kArchive;
    if ((info.permissions & 0200U) == 0) {
        attributes |= FileAttr::kReadOnly;
    }
    if (platform::HiddenFollowsName() && header.StoredName.size() > 1 &&
        header.StoredName.front() == '.') {
        attributes |= FileAttr::kHidden;
    }
    attributes |= platform::HostHiddenSystem(inputPath.c_str());
    header.Attributes = attributes;
    PackInput input(file.get(), info.size);
    return Pack(input, header, archivePath, options);
}

} // namespace qs
