// Codec throughput on text, binary and random data, with input handed over in one call or in
// 16 KB pieces; output always drains through a 16 KB buffer, as the container and the
// archive extractor use it. Bytes processed count the uncompressed side.
//
// BM_ReferenceEncode and BM_ReferenceDecode run a plain textbook coder of the same algorithm
// on the same samples, so the resumable coder can be stated as a ratio to it, which a loaded
// machine disturbs far less than MB/s. Their setup checks that both coders agree byte for byte.
#include "bench/lzhuf_reference.h"
#include "script/lzhuf.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Size of the output area that every step drains into, and also the piece size used by the 16 KB
// variants in Arguments.
constexpr std::size_t kArea = 16 * 1024;
// Every sample is capped at 2 MB, so the three samples are compared on equal sizes when the
// sources are large enough.
constexpr std::size_t kSampleSize = 2 * 1024 * 1024;

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // istreambuf_iterator reads raw bytes with no newline translation. A file that cannot be
    // opened yields an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The project's own sources, concatenated in a stable order.
const Bytes& TextSample() {
    static const Bytes sample = [] {
        std::vector<std::filesystem::path> files;
        // QUILLSET_SOURCE_DIR comes from the build. Paths containing /build or /.git are skipped,
        // so build output and repository data stay out of the sample.
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(QUILLSET_SOURCE_DIR)) {
            const auto& path = entry.path();
            const std::string text = path.string();
            if (text.find("/build") != std::string::npos ||
                text.find("/.git") != std::string::npos) {
                continue;
            }
            if (entry.is_regular_file() &&
                (path.extension() == ".cpp" || path.extension() == ".h" ||
                 path.extension() == ".md")) {
                files.push_back(path);
            }
        }
        // Sorting makes the concatenation order independent of the order in which the directory
        // iterator returns entries, so the sample is the same from run to run.
        std::sort(files.begin(), files.end());
        Bytes data;
        // The sorted list is repeated until the sample reaches 2 MB. The empty check stops at once
        // when no source file matched.
        while (data.size() < kSampleSize && !files.empty()) {
            for (const auto& file : files) {
                const Bytes bytes = ReadFile(file);
                data.insert(data.end(), bytes.begin(), bytes.end());
                if (data.size() >= kSampleSize) {
                    break;
                }
            }
        }
        data.resize(std::min(data.size(), kSampleSize));
        return data;
    }();
    return sample;
}

// This very program: machine code, tables and debug information.
const Bytes& BinarySample() {
    static const Bytes sample = [] {
        // The running executable is read through /proc/self/exe. If it is smaller than 2 MB, the
        // sample is simply smaller.
        Bytes data = ReadFile("/proc/self/exe");
        data.resize(std::min(data.size(), kSampleSize));
        return data;
    }();
    return sample;
}

const Bytes& RandomSample() {
    static const Bytes sample = [] {
        // A fixed seed gives the same bytes on every run. Keeping only the low byte of each output
        // gives data that is close to incompressible.
        std::mt19937 rng(1);
        Bytes data(kSampleSize);
        for (auto& b : data) {
            b = static_cast<std::uint8_t>(rng());
        }
        return data;
    }();
    return sample;
}

// Encodes `data`, handing it over in pieces of `piece` bytes (0 = all in one call).
std::size_t Encode(qs::LzhufCodec& codec, const Bytes& data, std::size_t piece, Bytes* keep) {
    std::uint8_t area[kArea];
    std::size_t produced = 0;
    std::size_t start = 0;
    bool more = true;
    while (more) {
        // With a non-zero piece, the input is handed over in slices. For example, 40,000 bytes
        // with piece 16,384 become 16,384, 16,384 and 7,232 bytes, and final is true only for the
        // last slice.
        const std::size_t count = piece == 0 ? data.size() : std::min(piece, data.size() - start);
        const bool final = start + count == data.size();
        std::size_t inPos = 0;
        bool full = true;
        // The codec is called again while this slice still has input, while the last call filled
        // the whole area (more output may be waiting), or, on the final slice, until EncodeStep
        // returns false after flushing.
        while (more && (inPos < count || full || final)) {
            std::size_t outPos = 0;
            more = codec.EncodeStep(data.data() + start, area, inPos, outPos, count, kArea, final);
            produced += outPos;
            if (keep != nullptr) {
                keep->insert(keep->end(), area, area + outPos);
            }
            // A call that filled all 16 KB may have output still pending even after the input is
            // consumed, so the next round must drain it.
            full = outPos == kArea;
        }
        start += count;
    }
    return produced;
}

// Works like Encode but has no final flag. It stops at the end of the stream, or when DecodeStep
// returns false.
std::size_t Decode(qs::LzhufCodec& codec, const Bytes& stream, std::size_t piece) {
    std::uint8_t area[kArea];
    std::size_t produced = 0;
    std::size_t start = 0;
    bool more = true;
    while (more && start < stream.size()) {
        const std::size_t count =
            piece == 0 ? stream.size() : std::min(piece, stream.size() - start);
        std::size_t inPos = 0;
        bool full = true;
        while (more && (inPos < count || full)) {
            std::size_t outPos = 0;
            more = codec.DecodeStep(stream.data() + start, area, inPos, outPos, count, kArea);
            produced += outPos;
            // Makes the bytes written into the area count as used, so the copies cannot be
            // dropped.
            benchmark::DoNotOptimize(area[0]);
            full = outPos == kArea;
        }
        start += count;
    }
    return produced;
}

// Index 0 selects text, 1 selects binary, and anything else selects random. This is the order of
// SampleName's names.
const Bytes& Sample(int which) {
    switch (which) {
    case 0:
        return TextSample();
    case 1:
        return BinarySample();
    default:
        return RandomSample();
    }
}

const char* SampleName(int which) {
    static const char* const kNames[] = {"text", "binary", "random"};
    return kNames[which];
}

void BM_Encode(benchmark::State& state) {
    const Bytes& data = Sample(static_cast<int>(state.range(0)));
    // Range 1 holds the piece size: 0 hands everything over in one call, and kArea hands it over
    // in 16 KB pieces.
    const auto piece = static_cast<std::size_t>(state.range(1));
    qs::LzhufCodec codec;
    std::size_t compressed = 0;
    for (auto _ : state) {
        compressed = Encode(codec, data, piece, nullptr);
        benchmark::DoNotOptimize(compressed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    // The ratio uses the size from the last iteration: for example, 1,048,576 compressed bytes
    // from a 2,097,152-byte sample read 50%. The max with 1 avoids dividing by zero on an empty
    // sample.
    state.SetLabel(std::string(SampleName(static_cast<int>(state.range(0)))) +
                   (piece == 0 ? ", one call" : ", 16 KB pieces") + ", ratio " +
                   std::to_string(100 * compressed / std::max<std::size_t>(data.size(), 1)) + "%");
}

void BM_Decode(benchmark::State& state) {
    const Bytes& data = Sample(static_cast<int>(state.range(0)));
    const auto piece = static_cast<std::size_t>(state.range(1));
    qs::LzhufCodec codec;
    Bytes stream;
    // The stream is always encoded in one call and outside the timed loop. Only the decoding is
    // timed, in the piece size of range 1.
    Encode(codec, data, 0, &stream);
    for (auto _ : state) {
        const std::size_t produced = Decode(codec, stream, piece);
        if (produced != data.size()) {
            state.SkipWithError("decoded size differs");
            // After a size mismatch, the loop stops at once, so a wrong decoder is not timed
            // further.
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.SetLabel(std::string(SampleName(static_cast<int>(state.range(0)))) +
                   (piece == 0 ? ", one call" : ", 16 KB pieces"));
}

// The reference stream of a sample, checked against the resumable coder's; empty if they differ.
Bytes CheckedReferenceStream(lzhuf_reference::Coder& reference, const Bytes& data) {
    // Encodes the sample in one call with the resumable coder and also with the reference. The
    // reference stream is returned only if both streams are byte-identical and the reference
    // decodes it back to the sample; otherwise an empty vector signals the mismatch.
    qs::LzhufCodec codec;
    Bytes ours;
    Encode(codec, data, 0, &ours);
    Bytes theirs = reference.Encode(data.data(), data.size());
    if (theirs != ours || reference.Decode(theirs.data(), theirs.size()) != data) {
        return {};
    }
    return theirs;
}

void BM_ReferenceEncode(benchmark::State& state) {
    const Bytes& data = Sample(static_cast<int>(state.range(0)));
    lzhuf_reference::Coder reference;
    if (CheckedReferenceStream(reference, data).empty()) {
        state.SkipWithError("the reference coder's stream differs");
        return;
    }
    for (auto _ : state) {
        // The reference encodes the whole sample in one call, so its figure compares with the
        // one-call rows of BM_Encode.
        const Bytes stream = reference.Encode(data.data(), data.size());
        benchmark::DoNotOptimize(stream.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.SetLabel(std::string(SampleName(static_cast<int>(state.range(0)))) + ", reference");
}

void BM_ReferenceDecode(benchmark::State& state) {
    const Bytes& data = Sample(static_cast<int>(state.range(0)));
    lzhuf_reference::Coder reference;
    const Bytes stream = CheckedReferenceStream(reference, data);
    if (stream.empty()) {
        state.SkipWithError("the reference coder's stream differs");
        return;
    }
    for (auto _ : state) {
        const Bytes decoded = reference.Decode(stream.data(), stream.size());
        benchmark::DoNotOptimize(decoded.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.SetLabel(std::string(SampleName(static_cast<int>(state.range(0)))) + ", reference");
}

void Arguments(benchmark::internal::Benchmark* bench) {
    // Registers six argument pairs: each of the three samples with piece 0 (one call) and with
    // piece kArea (16 KB pieces).
    for (int sample = 0; sample < 3; ++sample) {
        for (int piece : {0, static_cast<int>(kArea)}) {
            bench->Args({sample, piece});
        }
    }
}

BENCHMARK(BM_Encode)->Apply(Arguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Apply(Arguments)->Unit(benchmark::kMillisecond);
// The reference coder takes only the sample index, 0 to 2, because it always works in one call.
BENCHMARK(BM_ReferenceEncode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceDecode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
