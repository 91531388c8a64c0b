// Helpers for archive and scan tests: a private temporary directory, whole-file reads and
// writes, and archives assembled byte by byte.
#pragma once

#include "archive/arcv.h"
#include "common/temp_dir.h"
#include "script/lzhuf.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qs::testutil {

using Bytes = std::vector<std::uint8_t>;

using test::TempDir;

// Missing parent directories are created first, so a test can write straight into nested paths
// such as "disk1/split.arv" without setting them up.
inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    test::WriteFile(path,
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

inline void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, Bytes(text.begin(), text.end()));
}

inline Bytes ReadBytes(const std::string& path) {
    const std::string bytes = test::ReadFile(path);
    return Bytes(bytes.begin(), bytes.end());
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

inline Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The payload is prefixed with an encoded chunk header whose length field is the payload's byte
// count, which is the form the extractor reads.
inline Bytes Chunk(std::uint32_t continuation, const Bytes& payload) {
    return Concat({EncodeArcvChunkHeader(MakeArcvChunkHeader(
                       continuation, static_cast<std::uint32_t>(payload.size()))),
                   payload});
}

// A header for `name` whose size and checksum describe `payload` stored as it is.
inline ArcvHeader StoredHeader(const std::string& name, const Bytes& payload) {
    ArcvHeader header = MakeArcvHeader();
    header.StoredName = name;
    header.UnpackedSize = static_cast<std::uint32_t>(payload.size());
    header.Checksum = ArcvChecksum(payload.data(), payload.size());
    return header;
}

// Deterministic bytes that compress partly: runs, text and noise.
// One complete codec stream of `data`.
inline Bytes CompressedStream(const Bytes& data) {
    // The program-wide codec is reset first, so a stream left part way through elsewhere does not
    // carry into this one.
    LzhufCodec& codec = ProgramCodec();
    codec.ResetCodec();
    // The buffer starts with room for the data plus a quarter plus 64 bytes. While EncodeStep
    // returns true, the buffer doubles and encoding resumes from the kept inPos and outPos. The
    // buffer is then cut to the bytes actually written.
    Bytes out(data.size() + data.size() / 4 + 64);
    std::size_t inPos = 0;
    std::size_t outPos = 0;
    while (
        codec.EncodeStep(data.data(), out.data(), inPos, outPos, data.size(), out.size(), true)) {
        out.resize(out.size() * 2);
    }
    out.resize(outPos);
    return out;
}

inline Bytes SampleData(std::size_t size, std::uint32_t seed = 1) {
    Bytes out;
    out.reserve(size);
    std::uint32_t state = seed;
    // Each round takes a kind and a run of 1 to 40 bytes from a linear congruential state. Kind 0
    // repeats one letter, because the state does not move inside the run. Kind 1 copies the
    // phrase. Kinds 2 and 3 advance the state for each byte and keep its top byte as noise. The
    // same size and seed always give the same bytes.
    while (out.size() < size) {
        state = state * 1103515245U + 12345U;
        const std::uint32_t kind = (state >> 16) % 4;
        const std::size_t run = 1 + (state >> 8) % 40;
        for (std::size_t i = 0; i < run && out.size() < size; ++i) {
            switch (kind) {
            case 0:
                out.push_back(static_cast<std::uint8_t>('a' + (state % 26)));
                break;
            case 1:
                out.push_back(static_cast<std::uint8_t>("the quick brown fox "[i % 20]));
                break;
            default:
                state = state * 1103515245U + 12345U;
                out.push_back(static_cast<std::uint8_t>(state >> 24));
                break;
            }
        }
    }
    return out;
}

} // namespace qs::testutil
