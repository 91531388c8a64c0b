// Extracting a 50 MB compressed archive against decoding the same payload in memory: the file
// work around the decoder (reads, checksum, writes) should cost little next to the decoding.
#include "archive/arcv.h"
#include "archive/arcv_writer.h"
#include "script/lzhuf.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Besides sizing the contents, this is the byte count that every decode must reproduce and that
// every benchmark reports as processed.
constexpr std::size_t kFileSize = 50 * 1024 * 1024;
constexpr std::size_t kBlock = 16 * 1024;

// Text-like runs, repeats and noise, compressing to roughly half: neither the decoder's best
// nor its worst case.
Bytes MakeContents() {
    static const char* const kWords[] = {"install ",  "setup ",   "disk ",   "file ", "archive ",
                                         "Tarnwell ", "windows ", "system ", "copy ", "the "};
    Bytes out;
    out.reserve(kFileSize);
    std::uint32_t state = 12345;
    while (out.size() < kFileSize) {
        // A linear congruential step from a fixed seed, so the contents, and the archives made
        // from them, are the same on every run.
        state = state * 1103515245U + 12345U;
        const std::uint32_t pick = state >> 16;
        // About a third of the picks append 24 noise bytes, taken from the top byte of further
        // steps. The rest append one of the ten words, chosen by pick % 10.
        if (pick % 3 == 0) {
            for (int i = 0; i < 24; ++i) {
                state = state * 1103515245U + 12345U;
                out.push_back(static_cast<std::uint8_t>(state >> 24));
            }
        } else {
            const std::string word = kWords[pick % 10];
            out.insert(out.end(), word.begin(), word.end());
        }
    }
    // The last word or noise run can overshoot the target, so the contents are trimmed to exactly
    // kFileSize for the size checks to compare against.
    out.resize(kFileSize);
    return out;
}

class Fixture {
public:
    // Writes three archives from the same contents: compressed in 60,000-byte chunks, stored in
    // 60,000-byte chunks, and compressed as a single chunk. The single-chunk archive only serves
    // to pull out the raw codec stream and is deleted afterwards.
    Fixture() {
        char pattern[] = "/tmp/bench-archive-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            std::abort();
        }
        dir_ = pattern;
        const Bytes contents = MakeContents();
        qs::ArcvHeader header = qs::MakeArcvHeader();
        header.StoredName = "DATA.BIN";
        qs::ArcvWriteOptions options;
        options.compress = true;
        options.chunkSize = 60000;
        const qs::ArcvWriteResult written =
            qs::WriteArcvFromMemory(contents, header, Archive(), options);
        if (written.code != 0) {
            std::abort();
        }
        qs::ArcvWriteOptions stored;
        stored.chunkSize = 60000;
        // Without compress, the options default to storing, so this archive differs from the first
        // only in that its payload is not encoded.
        if (qs::WriteArcvFromMemory(contents, header, StoredArchive(), stored).code != 0) {
            std::abort();
        }
        // The same payload, for decoding in memory.
        options.chunkSize = 0;
        const std::string whole = dir_ + "/whole.arv";
        if (qs::WriteArcvFromMemory(contents, header, whole, options).code != 0) {
            std::abort();
        }
        stream_ = ReadAll(whole);
        // Strips the archive header (the fixed part plus the stored name) and the single chunk
        // header, so the stream begins at the codec data. This depends on the archive having
        // exactly one chunk header.
        stream_.erase(stream_.begin(),
                      stream_.begin() + static_cast<std::ptrdiff_t>(qs::kArcvHeaderFixedSize +
                                                                    header.StoredName.size() +
                                                                    qs::kArcvChunkHeaderSize));
        std::filesystem::remove(whole);
    }
    ~Fixture() {
        std::error_code ignored;
        // The error_code overload keeps remove_all from throwing out of the destructor.
        std::filesystem::remove_all(dir_, ignored);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    std::string Archive() const { return dir_ + "/data.arv"; }
    std::string StoredArchive() const { return dir_ + "/stored.arv"; }
    std::string Output() const { return dir_ + "/out.bin"; }
    const Bytes& Stream() const { return stream_; }

private:
    static Bytes ReadAll(const std::string& path) {
        Bytes out(std::filesystem::file_size(path));
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr || std::fread(out.data(), 1, out.size(), file) != out.size()) {
            std::abort();
        }
        std::fclose(file);
        return out;
    }

    std::string dir_;
    Bytes stream_;
};

// A function-local static, so the 50 MB fixture is built once, by whichever benchmark calls this
// first. Each benchmark calls it before its timed loop, so the setup cost stays outside the
// timings.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_DecodeInMemory(benchmark::State& state) {
    const Bytes& stream = Shared().Stream();
    std::vector<std::uint8_t> output(kBlock);
    qs::LzhufCodec& codec = qs::ProgramCodec();
    for (auto _ : state) {
        // The program codec is shared, so it is reset on every iteration. Each decode then starts
        // from a fresh state, as an extraction of a new file would.
        codec.ResetCodec();
        std::size_t produced = 0;
        std::size_t offset = 0;
        bool more = true;
        // The input in 16 KB blocks and the output drained through 16 KB, as extraction does.
        while (more && offset < stream.size()) {
            const std::size_t length = std::min(kBlock, stream.size() - offset);
            std::size_t inPos = 0;
            // Each DecodeStep advances inPos through the current block and fills at most
            // output.size() bytes. The loop ends when the block is consumed or when the codec
            // returns false at the end of the stream.
            while (more && inPos < length) {
                std::size_t outPos = 0;
                more = codec.DecodeStep(stream.data() + offset, output.data(), inPos, outPos,
                                        length, output.size());
                produced += outPos;
            }
            offset += length;
        }
        benchmark::DoNotOptimize(produced);
        if (produced != kFileSize) {
            state.SkipWithError("decoded size differs");
        }
    }
    // Throughput is counted on the uncompressed side (kFileSize per iteration), so this figure
    // compares directly with the extraction benchmarks.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_DecodeInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExtractCompressed(benchmark::State& state) {
    const Fixture& fixture = Shared();
    for (auto _ : state) {
        // Default options. The same output path is written on every iteration, so each extraction
        // replaces the previous result.
        if (qs::ExtractArcv(fixture.Archive().c_str(), fixture.Output().c_str(), {}).code != 0) {
            state.SkipWithError("extraction failed");
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_ExtractCompressed)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExtractStored(benchmark::State& state) {
    const Fixture& fixture = Shared();
    for (auto _ : state) {
        if (qs::ExtractArcv(fixture.StoredArchive().c_str(), fixture.Output().c_str(), {}).code !=
            0) {
            state.SkipWithError("extraction failed");
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_ExtractStored)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Checksum(benchmark::State& state) {
    const Bytes& stream = Shared().Stream();
    for (auto _ : state) {
        // Runs over the compressed stream, so the bytes processed are stream.size(), not
        // kFileSize.
        benchmark::DoNotOptimize(qs::ArcvChecksum(stream.data(), stream.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_Checksum)->Unit(benchmark::kMillisecond);

} // namespace
