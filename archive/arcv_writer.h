// Writes ARCV archives, for publishers (`quill arcv pack`) and for tests: one file, stored or
// compressed, in chunks of a chosen size, split into volumes of a chosen size when asked.
// The payload streams from the input to the volumes, in one pass where the volumes are regular
// files.
#pragma once

#include "archive/arcv.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qs {

struct ArcvWriteOptions {
    // Compress the contents with the program's codec (one stream for the whole file, cut into
    // chunks at any byte), and set flag 0x40.
    bool compress = false;
    // With compress: start a new codec stream in every chunk, each chunk holding the stream of
    // chunkSize input bytes (chunkSize must then be set).
    bool streamPerChunk = false;
    // Most payload bytes per chunk, as stored; 0 puts as much as fits the volume in one chunk.
    std::uint32_t chunkSize = 0;
    // Largest size of a volume file; 0 writes one file. Each later volume begins with a chunk
    // header, so a volume must hold at least one chunk header and one payload byte (the first
    // also the archive header).
    std::uint64_t volumeSize = 0;
    // Name stored in the header; empty takes the input file's name (at most 255 characters).
    std::string storedName;
    // Write a regular target in one pass, filling in sizes and the checksum behind the payload.
    // False takes the two passes that a FIFO or device always gets.
    bool onePass = true;
    // In two passes, a compressed payload up to this size is kept in memory between them, so
    // that it is encoded once; a larger one is encoded again.
    std::uint64_t keptPayload = std::uint64_t{1} << 20;
};

struct ArcvWriteResult {
    int code = 0;                     // 0, a DOS code of the file layer, or -1 (see message)
    std::string message;              // why, when code is not 0
    std::vector<std::string> volumes; // files written, in order
    ArcvHeader header;                // as written
};

// Name of volume `index` (0 the archive itself): ARCHIVE, ARCHIVE.2, ARCHIVE.3, ...
std::string ArcvVolumeName(const std::string& archivePath, std::size_t index);

// Packs the file at `inputPath` into `archivePath` (and its further volumes). Name, size, DOS date
// and time, attributes and checksum come from the input. Every volume is written by the kit's
// replacement policy (util/replace.h) and replaces its target only when all volumes are
// complete: on failure no new volume is left behind and an old archive stays as it was. Once
// they are, the further volumes of an earlier, longer set under the same name are removed.
// Regular volumes are written in one pass, their chunk headers and the checksum filled in
// behind the payload; a volume that is a FIFO or device makes the writer read the input twice
// (once to measure the payload for the header and the chunk layout, once to write it). The
// input is never held whole: memory stays small whatever its size. Compressing uses a codec of
// the writer's own, so the program's codec may be in any state.
ArcvWriteResult WriteArcv(const std::string& inputPath, const std::string& archivePath,
                          const ArcvWriteOptions& options);

// The same from bytes in memory, with the header fields (other than the checksum, the unpacked
// size and the compressed flag, which are computed) taken from `header`.
ArcvWriteResult WriteArcvFromMemory(const std::vector<std::uint8_t>& contents,
                                    const ArcvHeader& header, const std::string& archivePath,
                                    const ArcvWriteOptions& options);

} // namespace qs
