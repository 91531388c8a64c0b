// Re-cuts an archive into volumes of chosen sizes, so a file can fill the rest of one disk and
// continue on the next. Only the chunk framing changes: the header and every payload byte (and
// so the checksum and any codec stream) stay as they were.
#pragma once

#include "archive/arcv.h"
#include "util/status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qs {

// The archive's header, the header's size on disk and the payload bytes of all its chunks
// (one volume). Fails with an archive result code (900.. or a DOS code; 30 when a chunk runs
// past the end of the file).
struct ArcvLayout {
    ArcvHeader header;
    std::uint64_t headerBytes = 0;
    std::uint64_t payloadBytes = 0;
};
[[nodiscard]] Status ReadArcvLayout(const char* archivePath, ArcvLayout& layout);

// Bytes a volume of `payload` payload bytes takes: one chunk header, plus the archive header
// on the first volume.
inline std::uint64_t ArcvVolumeBytes(const ArcvLayout& layout, std::size_t index,
                                     std::uint64_t payload) {
    return (index == 0 ? layout.headerBytes : 0) + kArcvChunkHeaderSize + payload;
}

// Writes volume i of the archive at `archivePath` to volumePaths[i], holding payloads[i]
// payload bytes in one chunk (continuing to the next volume but the last). The payloads must
// add up to the archive's payload, each at least one byte and below 4 GiB. Fails with a result
// code and the path it concerns; volumes already written are left to the caller.
[[nodiscard]] Status WriteArcvVolumes(const char* archivePath,
                                      const std::vector<std::uint64_t>& payloads,
                                      const std::vector<std::string>& volumePaths);

} // namespace qs
