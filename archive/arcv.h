// ARCV archives: one file (name, size, DOS date, time and attributes, checksum) whose contents
// follow in chunks, stored or LZHUF-compressed, possibly continued in further volume files.
//
// Results of the archive routines: 0 success; a DOS error code below 500 from the file layer;
// 30 when the extracted byte count differs from the stored size; 900..903 (texts registered by
// RegisterArcvErrorTexts); -1 when a callback refused or a chunk's data could not be read,
// decoded or written.
//
// The volume callback receives a path buffer of kArcvVolumePathSize (4096) bytes, not the 256
// of a DOS path: host paths run longer, and a next-volume path rewritten into 256 bytes would
// be cut. Callers read the size from the callback's `size` argument.
#pragma once

#include "util/fileio.h"
#include "util/status.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qs {

// Result codes.
inline constexpr int kArcvOk = 0;
inline constexpr int kArcvSizeMismatch = 30;
inline constexpr int kArcvNotArchive = 900;
inline constexpr int kArcvBadVersion = 901;
inline constexpr int kArcvBadChecksum = 902;
inline constexpr int kArcvInvalidHeader = 903;
inline constexpr int kArcvStopped = -1;

inline constexpr std::uint16_t kArcvVersion = 0x0110;
inline constexpr std::uint32_t kArcvInvalidFlags = 0xFFFFFFFF;
inline constexpr std::uint32_t kArcvFlagCompressed = 0x40;

// Continuation codes of a chunk.
inline constexpr std::uint32_t kArcvLastChunk = 0;   // 3 means the same
inline constexpr std::uint32_t kArcvNextVolume = 1;  // 2 means the same
inline constexpr std::uint32_t kArcvFollowsHere = 4; // what our writer uses; any other value too
inline constexpr std::uint32_t kArcvInvalidChunk = 0xFFFFFFFF;

// Sizes on disk: the archive header is kArcvHeaderFixedSize + the stored name's length.
inline constexpr std::size_t kArcvHeaderFixedSize = 47;
inline constexpr std::size_t kArcvChunkHeaderSize = 16;
// Offset of the checksum field behind the stored name.
inline constexpr std::size_t kArcvChecksumOffset = 37;
// Longest stored name, and so the longest header.
inline constexpr std::size_t kArcvMaxNameLength = 255;
inline constexpr std::size_t kArcvMaxHeaderSize = kArcvHeaderFixedSize + kArcvMaxNameLength;
// Size of the path buffer handed to the volume callback. Host paths run far beyond the
// 255 characters a DOS path had, so the buffer holds any path the host accepts.
inline constexpr std::uint32_t kArcvVolumePathSize = 4096;

// The archive header as held in memory; reserved fields are kept so a header reads back whole.
struct ArcvHeader {
    std::array<char, 4> Magic{};
    std::uint16_t Version = 0;
    std::uint16_t Reserved1 = 0;
    std::uint32_t Flags = 0;
    std::string StoredName; // at most 255 characters
    std::uint32_t UnpackedSize = 0;
    std::uint32_t Reserved2 = 0;
    std::uint32_t Attributes = 0; // the low byte is the DOS attribute byte
    std::uint32_t DateTime = 0;   // DOS date in the high word, DOS time in the low word
    std::uint32_t Reserved3 = 0;
    std::uint32_t Reserved4 = 0;
    std::uint32_t Checksum = 0; // complement of the CRC-32 of all payloads
    std::uint16_t Reserved5 = 0;
    std::uint32_t Reserved6 = 0;

    bool IsCompressed() const { return (Flags & kArcvFlagCompressed) != 0; }
};

struct ArcvChunkHeader {
    std::array<char, 4> Magic{};
    std::uint16_t Version = 0;
    std::uint16_t Reserved = 0;
    std::uint32_t Continuation = 0;
    std::uint32_t DataLength = 0; // payload bytes that follow, as stored
};

// The caller's callback of ExtractArcv; non-zero goes on, zero stops the extraction with -1.
//  volume 0:  `buffer` holds `size` bytes of payload just read (before decoding or writing);
//             suitable for progress display. `buffer` must not be changed.
//  volume 1+: the next chunk lies in another file. `buffer` (kArcvVolumePathSize bytes, `size`)
//             holds the archive path as the caller passed it, zero-terminated; the callback may
//             ask for the next disk and rewrite the path. The archive file is closed meanwhile.
// `userData` is ExtractArcv's argument, passed through unchanged.
using ArcvCallback = std::function<int(char* buffer, std::uint32_t size, const ArcvHeader& header,
                                       std::uint32_t volume, std::uintptr_t userData)>;

// Reads and checks the header of the file at `path`: 0, 900 (wrong magic or a file too short
// for a header), 901 (version), 903 (flags 0xFFFFFFFF) or the DOS code of a failed open or read.
int ReadArcvHeader(const char* path, ArcvHeader& header);

// Same, from an open file positioned at the header's start; leaves it at the first chunk.
int ReadArcvHeader(FileHandle file, ArcvHeader& header);

// True when the file begins with the magic "CHNK" and the version 0x0110 of a chunk header: a
// later volume of a split archive. The rest of the header need not be there (a short read is
// no failure). False otherwise, also when it cannot be opened or read.
bool IsArcvContinuation(const char* path);

// Both questions about one file, from a single read: what ReadArcvHeader and
// IsArcvContinuation would answer. Scan Disks asks them of every file on a disk.
struct ArcvProbe {
    bool continuation = false;
    int headerResult = kArcvNotArchive;
    ArcvHeader header; // valid when headerResult is 0
};
ArcvProbe ProbeArcv(const char* path);
// The same from a regular file already open at its start, with a single read (the scan opens
// each file once, relative to the directory it walks).
ArcvProbe ProbeArcv(FileHandle file);

// Checks a header held in memory (`size` bytes from its start): 0, 900 (also when `size` is
// too short for the header), 901 or 903, like ReadArcvHeader.
int ParseArcvHeader(const std::uint8_t* data, std::size_t size, ArcvHeader& header);

// What a failed extraction leaves at the output.
enum class ArcvFailedOutput {
    kKeepWritten, // the bytes written so far, as a launcher that deletes its files expects
    kRestore,     // the output as it was before (absent, or the old file)
};

// Extracts the archive (following its volumes through the callback) into `outputPath`, which
// is written by the kit's replacement policy (util/replace.h): links are kept and their target
// replaced, FIFOs and devices are written in place, read-only targets are refused. A complete
// extraction with the right checksum and size replaces the output and then gives it the stored
// date, time and attributes. Once the header was read, a failure leaves the output holding what
// was written so far (created or truncated, never stamped), unless `failed` asks for the old
// output back. A header that cannot be read or is refused never touches the output.
// A stored chunk whose file ends before its length counts only the bytes it had: with a
// matching checksum the result is then 30, never success with a short output.
// A FIFO or device is never stamped. The status's code is the result code. The reason of a -1
// from a failed read or write is the words of its DOS code (DescribeDosError: "disk full" for
// 39); a refusal by the callback, or an archive that ran out, has none. A file that could not
// be opened or read is named in the reason.
// An empty callback always goes on.
// The codec is idle afterwards, whatever the outcome.
[[nodiscard]] Status ExtractArcv(const char* archivePath, const char* outputPath,
                                 const ArcvCallback& callback, std::uintptr_t userData = 0,
                                 ArcvFailedOutput failed = ArcvFailedOutput::kKeepWritten);

// Sees every block of payload read, before it is decoded (the buffer is the decoder's input);
// false stops.
using ArcvBlockCallback = std::function<bool(std::uint8_t* data, std::uint32_t count)>;

// Decodes `length` payload bytes from `archive` into `output` with the program's codec, in
// 16 KB blocks, continuing the codec stream in progress (or starting one when it is idle).
// When the input runs out the decoder is still driven while it has bytes to hand out, so the
// rest of a match that overflowed the last output block is not lost.
// Returns the bytes written, or -1 when a read or write failed, the callback stopped, or the
// archive ended before `length` bytes. The codec may be left inside a stream: callers that
// abandon it reset it.
std::int64_t DecompressChunkData(FileHandle archive, FileHandle output, std::uint32_t length,
                                 const ArcvBlockCallback& blockCallback);

// The archive checksum: CRC-32 register arithmetic (reflected polynomial 0xEDB88320), started at
// kArcvChecksumStart and not complemented at the end.
inline constexpr std::uint32_t kArcvChecksumStart = 0xFFFFFFFF;
std::uint32_t ArcvChecksumUpdate(std::uint32_t reg, const std::uint8_t* data, std::size_t count);
// Stored checksum of a single payload (the complement of its usual CRC-32).
std::uint32_t ArcvChecksum(const std::uint8_t* data, std::size_t count);

// Registers the texts of 900..903 with RegisterErrorText; run at start-up after ClearErrorTexts.
void RegisterArcvErrorTexts();

// One line for a result code, as tools print it: "error 902: Incorrect file checksum",
// "error 2: file not found", "error 30: extracted size differs from the stored size". Builds on
// DescribeDosError (util/status.h), which reads the registered texts of 900..903 (registering
// them first is the caller's business).
std::string DescribeArcvResult(int code);

// Byte images of the headers, as written to disk (little-endian). The name is cut at 255.
std::vector<std::uint8_t> EncodeArcvHeader(const ArcvHeader& header);
std::vector<std::uint8_t> EncodeArcvChunkHeader(const ArcvChunkHeader& chunk);

// A header with magic "ARCV" and version 0x0110, every other field zero.
ArcvHeader MakeArcvHeader();
// A chunk header with magic "CHNK" and version 0x0110.
ArcvChunkHeader MakeArcvChunkHeader(std::uint32_t continuation, std::uint32_t dataLength);
// The chunk header in the kArcvChunkHeaderSize bytes at `raw`, as stored.
ArcvChunkHeader ParseArcvChunkHeader(const std::uint8_t* raw);
// Whether a parsed chunk header is one: magic "CHNK", version 0x0110 and a continuation other
// than kArcvInvalidChunk.
bool IsArcvChunk(const ArcvChunkHeader& chunk);

} // namespace qs
