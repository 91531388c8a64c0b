// The ARCV writer and compressed extraction: whatever the writer makes, ExtractArcv reads back.
#include "archive/archive_helpers.h"
#include "archive/arcv.h"
#include "archive/arcv_writer.h"
#include "script/lzhuf.h"
#include "util/fileio.h"
#include "util/search.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace qs {
namespace {

using testutil::Bytes;
using testutil::Chunk;
using testutil::Concat;
using testutil::ReadBytes;
using testutil::SampleData;
using testutil::TempDir;
using testutil::Text;
using testutil::WriteBytes;

// A volume callback that leads to ARCHIVE.2, ARCHIVE.3, ... as the writer names them.
ArcvCallback WriterVolumes(const std::string& archive, std::uint32_t* calls = nullptr) {
    // Block calls (volume 0) are allowed. For volume n, the writer's name for that volume goes
    // into the buffer. A name that would not fit together with its terminator is refused with 0
    // rather than cut. When `calls` is given it counts volume requests only.
    return [archive, calls](char* buffer, std::uint32_t size, const ArcvHeader&,
                            std::uint32_t volume, std::uintptr_t) {
        if (volume == 0) {
            return 1;
        }
        if (calls != nullptr) {
            ++*calls;
        }
        const std::string next = ArcvVolumeName(archive, volume);
        // Using `>=` leaves room for the terminating zero, so a name of size − 1 characters still
        // fits.
        if (next.size() >= size) {
            return 0;
        }
        std::copy(next.begin(), next.end(), buffer);
        buffer[next.size()] = '\0';
        return 1;
    };
}

ArcvWriteOptions CompressedOptions() {
    ArcvWriteOptions options;
    options.compress = true;
    return options;
}

// A fixed date and fixed attributes make headers written from memory the same from run to run.
ArcvHeader NamedHeader(const std::string& name) {
    ArcvHeader header = MakeArcvHeader();
    header.StoredName = name;
    header.DateTime = 0x586F53CA;
    header.Attributes = 0x20;
    return header;
}

TEST(ArcvWriter, RoundTripsAcrossChunkAndVolumeSizes) {
    TempDir dir;
    const std::string archive = dir / "data.arv";
    const std::string out = dir / "out.bin";
    // The data sizes sit on both sides of the 16384-byte block and its multiples, and size 0
    // checks that an empty input still makes an archive that extracts.
    const std::size_t dataSizes[] = {0, 1, 16383, 16384, 16385, 32768, 40001};
    const std::uint32_t chunkSizes[] = {0, 1000, 16383, 16384, 16385};
    // Size 0 turns splitting off, which is why the size check below skips it. The third size adds
    // 47 + 8 + 16 + 1 bytes to the 16384-byte block.
    const std::uint64_t volumeSizes[] = {0, 16384, 16384 + 47 + 8 + 16 + 1, 20000};
    for (const bool compress : {false, true}) {
        for (const std::size_t dataSize : dataSizes) {
            const Bytes data = SampleData(dataSize, static_cast<std::uint32_t>(dataSize));
            for (const std::uint32_t chunkSize : chunkSizes) {
                for (const std::uint64_t volumeSize : volumeSizes) {
                    SCOPED_TRACE(testing::Message()
                                 << "compress " << compress << " data " << dataSize << " chunk "
                                 << chunkSize << " volume " << volumeSize);
                    ArcvWriteOptions options;
                    options.compress = compress;
                    options.chunkSize = chunkSize;
                    options.volumeSize = volumeSize;
                    const ArcvWriteResult written =
                        WriteArcvFromMemory(data, NamedHeader("DATA.BIN"), archive, options);
                    ASSERT_EQ(written.code, 0) << written.message;
                    for (const std::string& volume : written.volumes) {
                        if (volumeSize != 0) {
                            // Each volume, the first one with its archive header included, must
                            // fit within volumeSize.
                            EXPECT_LE(std::filesystem::file_size(volume), volumeSize);
                        }
                    }
                    std::uint32_t volumeCalls = 0;
                    ASSERT_EQ(ExtractArcv(archive.c_str(), out.c_str(),
                                          WriterVolumes(archive, &volumeCalls))
                                  .code,
                              0);
                    // One volume request is made for each file after the first, so an unsplit
                    // archive asks for none.
                    EXPECT_EQ(volumeCalls + 1, written.volumes.size());
                    ASSERT_EQ(ReadBytes(out), data);
                    EXPECT_TRUE(ProgramCodec().IsIdle());
                    // Each combination starts with no volume files left from the previous one.
                    for (const std::string& volume : written.volumes) {
                        std::filesystem::remove(volume);
                    }
                }
            }
        }
    }
}

TEST(ArcvWriter, LaysOutChunksAndContinuationCodes) {
    TempDir dir;
    const std::string archive = dir / "abc.arv";
    ArcvWriteOptions options;
    options.chunkSize = 2;
    const ArcvHeader header = NamedHeader("ABC.TXT");
    // With chunkSize 2, "abcde" becomes the chunks "ab", "cd" and "e". The header records size 5
    // and the checksum of all five stored bytes, and nothing follows the last chunk.
    const ArcvWriteResult written = WriteArcvFromMemory(Text("abcde"), header, archive, options);
    ASSERT_EQ(written.code, 0) << written.message;
    ArcvHeader expected = header;
    expected.UnpackedSize = 5;
    const Bytes abcde = Text("abcde");
    expected.Checksum = ArcvChecksum(abcde.data(), abcde.size());
    EXPECT_EQ(ReadBytes(archive),
              Concat({EncodeArcvHeader(expected), Chunk(kArcvFollowsHere, Text("ab")),
                      Chunk(kArcvFollowsHere, Text("cd")), Chunk(kArcvLastChunk, Text("e"))}));

    // A first volume with room for two payload bytes; the rest goes to the second.
    options.chunkSize = 0;
    // 16 + 3 bytes would hold a chunk header and three payload bytes, but not the archive header
    // as well. The writer therefore refuses with a message and leaves no archive file.
    options.volumeSize = 16 + 3;
    std::filesystem::remove(archive);
    const std::size_t headerSize = EncodeArcvHeader(expected).size();
    const ArcvWriteResult tooSmall = WriteArcvFromMemory(abcde, header, archive, options);
    EXPECT_NE(tooSmall.code, 0);
    EXPECT_NE(tooSmall.message.find("volume size too small"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(archive));

    // This size holds the header, a 16-byte chunk header and two payload bytes. "ab" fills the
    // first file with kArcvNextVolume. chunkSize is back to 0, so "cde" goes to the second file as
    // one chunk.
    options.volumeSize = headerSize + 16 + 2;
    const ArcvWriteResult split = WriteArcvFromMemory(abcde, header, archive, options);
    ASSERT_EQ(split.code, 0) << split.message;
    ASSERT_EQ(split.volumes, (std::vector<std::string>{archive, archive + ".2"}));
    EXPECT_EQ(ReadBytes(archive),
              Concat({EncodeArcvHeader(expected), Chunk(kArcvNextVolume, Text("ab"))}));
    EXPECT_EQ(ReadBytes(archive + ".2"), Chunk(kArcvLastChunk, Text("cde")));
    // Only the second file starts with a chunk header, so only it counts as a continuation.
    EXPECT_TRUE(IsArcvContinuation((archive + ".2").c_str()));
    EXPECT_FALSE(IsArcvContinuation(archive.c_str()));
}

// The chunks of one volume file: their continuation codes and lengths, in order; false when
// the file is not chunk after chunk to its very end.
struct ChunkSeen {
    std::uint32_t continuation;
    std::uint32_t length;
};
// The walk steps from header to header by kArcvChunkHeaderSize plus DataLength. It returns false
// on a header IsArcvChunk rejects, on a tail shorter than a header, and on a length that runs past
// the end.
bool ReadChunks(const Bytes& volume, std::size_t from, std::vector<ChunkSeen>& chunks) {
    while (from + kArcvChunkHeaderSize <= volume.size()) {
        const ArcvChunkHeader chunk = ParseArcvChunkHeader(volume.data() + from);
        if (!IsArcvChunk(chunk)) {
            return false;
        }
        chunks.push_back({chunk.Continuation, chunk.DataLength});
        from += kArcvChunkHeaderSize + chunk.DataLength;
    }
    return from == volume.size();
}

// Volumes sized so that the room left after a chunk is exactly a chunk header, one byte more,
// two more, or so that only a header and a byte fit: no volume holds a chunk without payload,
// no volume runs over its size, the continuation codes lead from volume to volume, and the
// whole set extracts. One pass and two passes agree byte for byte.
TEST(ArcvWriter, VolumesSizedAroundChunkHeadersHoldNoEmptyChunk) {
    TempDir dir;
    const std::string archive = dir / "data.arv";
    const std::string out = dir / "out.bin";
    // This is the first volume's archive header: its fixed part plus the 8 letters of "DATA.BIN".
    const std::uint64_t head = kArcvHeaderFixedSize + 8; // "DATA.BIN"
    const std::uint64_t chunk = kArcvChunkHeaderSize;
    struct Case {
        bool compress;
        bool streamPerChunk;
        std::uint32_t chunkSize;
    };
    const Case cases[] = {{false, false, 0},
                          {false, false, 100},
                          {true, false, 0},
                          {true, false, 100},
                          {true, true, 100}};
    for (const Case& c : cases) {
        for (const std::uint64_t extra : {0, 1, 2}) {
            // The first size holds that header, one chunk header and 1 byte. The second holds two
            // chunk headers and 100 bytes, the third three chunk headers and 200 bytes. Each gets
            // 0, 1 or 2 bytes more, so the room left after a chunk is exactly a chunk header or
            // one or two bytes beyond it.
            for (const std::uint64_t volumeSize :
                 {head + chunk + 1 + extra, head + 2 * chunk + 100 + extra,
                  head + 3 * chunk + 200 + extra}) {
                SCOPED_TRACE(testing::Message()
                             << "compress " << c.compress << " per chunk " << c.streamPerChunk
                             << " chunk " << c.chunkSize << " volume " << volumeSize);
                ArcvWriteOptions options;
                options.compress = c.compress;
                options.streamPerChunk = c.streamPerChunk;
                options.chunkSize = c.chunkSize;
                options.volumeSize = volumeSize;
                const Bytes data = SampleData(400, 7);
                const ArcvWriteResult written =
                    WriteArcvFromMemory(data, NamedHeader("DATA.BIN"), archive, options);
                ASSERT_EQ(written.code, 0) << written.message;
                std::vector<Bytes> onePass;
                for (std::size_t v = 0; v < written.volumes.size(); ++v) {
                    const Bytes volume = ReadBytes(written.volumes[v]);
                    onePass.push_back(volume);
                    EXPECT_LE(volume.size(), volumeSize);
                    std::vector<ChunkSeen> chunks;
                    // The first volume's chunks begin after the archive header, and later volumes'
                    // chunks begin at offset 0.
                    ASSERT_TRUE(ReadChunks(volume, v == 0 ? head : 0, chunks)) << "volume " << v;
                    ASSERT_FALSE(chunks.empty()) << "volume " << v;
                    for (std::size_t i = 0; i < chunks.size(); ++i) {
                        EXPECT_GT(chunks[i].length, 0U) << "volume " << v << " chunk " << i;
                        const bool lastInVolume = i + 1 == chunks.size();
                        // Within a volume, every chunk but the last says kArcvFollowsHere. The
                        // last says kArcvNextVolume, or kArcvLastChunk in the final volume.
                        const std::uint32_t expected = !lastInVolume ? kArcvFollowsHere
                                                       : v + 1 == written.volumes.size()
                                                           ? kArcvLastChunk
                                                           : kArcvNextVolume;
                        EXPECT_EQ(chunks[i].continuation, expected)
                            << "volume " << v << " chunk " << i;
                    }
                }
                ASSERT_EQ(ExtractArcv(archive.c_str(), out.c_str(), WriterVolumes(archive)).code,
                          0);
                EXPECT_EQ(ReadBytes(out), data);

                // The two-pass write must give the same files, volume by volume, as the one-pass
                // write kept in onePass.
                options.onePass = false;
                const ArcvWriteResult again =
                    WriteArcvFromMemory(data, NamedHeader("DATA.BIN"), archive, options);
                ASSERT_EQ(again.code, 0) << again.message;
                ASSERT_EQ(again.volumes.size(), onePass.size());
                for (std::size_t v = 0; v < onePass.size(); ++v) {
                    EXPECT_EQ(ReadBytes(again.volumes[v]), onePass[v]) << "volume " << v;
                }
            }
        }
    }
}

// Packing over an earlier set of more volumes leaves only the new set: the old later volumes
// would otherwise be read as the continuation of the new archive. A file of such a name that is
// not a volume of an archive is not the writer's to remove, and ends the clearing.
TEST(ArcvWriter, PackingOverALongerSetRemovesItsFurtherVolumes) {
    TempDir dir;
    const std::string archive = dir / "data.arv";
    ArcvWriteOptions options;
    options.volumeSize = 1000;
    // 4500 bytes at 1000 bytes per volume make five files.
    const ArcvWriteResult longSet =
        WriteArcvFromMemory(SampleData(4500, 1), NamedHeader("DATA.BIN"), archive, options);
    ASSERT_EQ(longSet.code, 0) << longSet.message;
    ASSERT_EQ(longSet.volumes.size(), 5U);
    // The file at index 6 belongs to no set and holds no chunk, so later packings must leave it
    // alone.
    WriteBytes(ArcvVolumeName(archive, 6), Text("not a volume"));

    struct Step {
        const char* what;
        std::size_t size;
        std::size_t volumes;
    };
    const Step steps[] = {{"a shorter split set", 1800, 2}, {"a single file", 500, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const Bytes data = SampleData(step.size, 2);
        const ArcvWriteResult shorter =
            WriteArcvFromMemory(data, NamedHeader("DATA.BIN"), archive, options);
        ASSERT_EQ(shorter.code, 0) << shorter.message;
        ASSERT_EQ(shorter.volumes.size(), step.volumes);
        // Indices from the new set's count up to 4 named the old set's later files, and each must
        // now be gone. For example, the two-volume step checks indices 2, 3 and 4.
        for (std::size_t v = step.volumes; v < 5; ++v) {
            EXPECT_FALSE(std::filesystem::exists(ArcvVolumeName(archive, v))) << v;
        }
        EXPECT_EQ(ReadBytes(ArcvVolumeName(archive, 6)), Text("not a volume"));
        const std::string out = dir / "out.bin";
        ASSERT_EQ(ExtractArcv(archive.c_str(), out.c_str(), WriterVolumes(archive)).code, 0);
        EXPECT_EQ(ReadBytes(out), data);
    }

    // A stranger in the middle of the names stops the clearing there.
    ASSERT_EQ(WriteArcvFromMemory(SampleData(4500, 1), NamedHeader("DATA.BIN"), archive, options)
                  .volumes.size(),
              5U);
    // The single-file write below clears indices 1 and 2 and stops at the stranger at 3. That
    // leaves index 4 in place.
    WriteBytes(ArcvVolumeName(archive, 3), Text("a stranger"));
    options.volumeSize = 0;
    ASSERT_EQ(WriteArcvFromMemory(SampleData(10), NamedHeader("DATA.BIN"), archive, options).code,
              0);
    EXPECT_FALSE(std::filesystem::exists(ArcvVolumeName(archive, 1)));
    EXPECT_FALSE(std::filesystem::exists(ArcvVolumeName(archive, 2)));
    EXPECT_EQ(ReadBytes(ArcvVolumeName(archive, 3)), Text("a stranger"));
    EXPECT_TRUE(std::filesystem::exists(ArcvVolumeName(archive, 4)));
}

TEST(ArcvWriter, TakesNameSizeDateAndAttributesFromTheInputFile) {
    TempDir dir;
    const std::string input = dir / "Setup.exe";
    const Bytes data = SampleData(5000);
    WriteBytes(input, data);
    ::chmod(input.c_str(), 0444);
    const std::string archive = dir / "setup.ex_";
    const ArcvWriteResult written = WriteArcv(input, archive, CompressedOptions());
    ASSERT_EQ(written.code, 0) << written.message;

    ArcvHeader header;
    ASSERT_EQ(ReadArcvHeader(archive.c_str(), header), 0);
    struct stat info {};
    ASSERT_EQ(::stat(input.c_str(), &info), 0);
    // The stored name is the input's file name without its directory.
    EXPECT_EQ(header.StoredName, "Setup.exe");
    EXPECT_EQ(header.UnpackedSize, 5000u);
    EXPECT_TRUE(header.IsCompressed());
    // DateTime is the input's modification time in DOS form.
    EXPECT_EQ(header.DateTime, DosDateTimeFromHost(info.st_mtime));
    EXPECT_EQ(header.Attributes, 0x21u);

    const std::string out = dir / "extracted";
    ASSERT_EQ(ExtractArcv(archive.c_str(), out.c_str(), {}).code, 0);
    struct stat extracted {};
    ASSERT_EQ(::stat(out.c_str(), &extracted), 0);
    EXPECT_EQ(DosDateTimeFromHost(extracted.st_mtime), header.DateTime);
    EXPECT_EQ(extracted.st_mode & S_IWUSR, 0u);
    EXPECT_EQ(ReadBytes(out), data);
}

// One pass (headers filled in behind the payload) and two passes (measured, then written) make
// the same bytes as the same contents give from memory, for every layout; the file is never
// held whole; and packing leaves a stream in progress in the program's codec where it was.
TEST(ArcvWriter, PackingAFileStreamsTheSameArchiveAsFromMemory) {
    TempDir dir;
    const std::string input = dir / "DATA.BIN";
    const Bytes data = SampleData(70000, 5);
    WriteBytes(input, data);
    struct Layout {
        bool compress;
        bool streamPerChunk;
        std::uint32_t chunkSize;
        std::uint64_t volumeSize;
        std::uint64_t keptPayload; // 0: the second pass encodes again
    };
    // Some layouts differ only in keptPayload, 0 against 1 << 20 or 1000. That puts both ways of
    // making the second pass side by side.
    const Layout layouts[] = {{false, false, 0, 0, 0},         {true, false, 0, 0, 0},
                              {true, false, 0, 0, 1 << 20},    {true, false, 9000, 20000, 0},
                              {true, true, 16384, 0, 0},       {true, true, 5000, 12000, 0},
                              {true, true, 5000, 12000, 1000}, {false, false, 30000, 25000, 0}};
    // A decode is started in the program codec and left suspended after four output bytes.
    // DecodeStep returning true means it stopped for room, not at the stream's end.
    LzhufCodec& program = ProgramCodec();
    program.ResetCodec();
    const Bytes stream =
        testutil::CompressedStream(Text("a stream left suspended in the program's codec"));
    std::uint8_t first[4];
    std::size_t inPos = 0;
    std::size_t outPos = 0;
    ASSERT_TRUE(program.DecodeStep(stream.data(), first, inPos, outPos, stream.size(), 4));
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(testing::Message()
                     << "compress " << layout.compress << " per chunk " << layout.streamPerChunk
                     << " chunk " << layout.chunkSize << " volume " << layout.volumeSize);
        ArcvWriteOptions options;
        options.compress = layout.compress;
        options.streamPerChunk = layout.streamPerChunk;
        options.chunkSize = layout.chunkSize;
        options.volumeSize = layout.volumeSize;
        options.keptPayload = layout.keptPayload;
        const ArcvWriteResult fromFile = WriteArcv(input, dir / "file.arv", options);
        ASSERT_EQ(fromFile.code, 0) << fromFile.message;
        // Two passes, as for a pipe or device: the input is read again, or its payload kept.
        options.onePass = false;
        const ArcvWriteResult twoPasses = WriteArcv(input, dir / "two.arv", options);
        ASSERT_EQ(twoPasses.code, 0) << twoPasses.message;
        options.keptPayload = 1 << 20; // the other path, where the layout lets it
        const ArcvWriteResult fromMemory =
            WriteArcvFromMemory(data, fromFile.header, dir / "memory.arv", options);
        ASSERT_EQ(fromMemory.code, 0) << fromMemory.message;
        EXPECT_EQ(fromFile.header.Checksum, twoPasses.header.Checksum);
        ASSERT_EQ(fromFile.volumes.size(), fromMemory.volumes.size());
        ASSERT_EQ(fromFile.volumes.size(), twoPasses.volumes.size());
        for (std::size_t v = 0; v < fromFile.volumes.size(); ++v) {
            EXPECT_EQ(ReadBytes(fromFile.volumes[v]), ReadBytes(fromMemory.volumes[v]));
            EXPECT_EQ(ReadBytes(fromFile.volumes[v]), ReadBytes(twoPasses.volumes[v]));
        }
    }
    // The suspended decode then resumes where it stopped and returns false at the stream's end.
    // Its first four bytes and the rest rebuild the text, which shows no packing touched the
    // program codec's state.
    Bytes rest(100);
    std::size_t restPos = 0;
    EXPECT_FALSE(
        program.DecodeStep(stream.data(), rest.data(), inPos, restPos, stream.size(), rest.size()));
    rest.resize(restPos);
    EXPECT_EQ(Concat({Bytes(first, first + 4), rest}),
              Text("a stream left suspended in the program's codec"));
}

TEST(ArcvWriter, RefusesWhatCannotBeStored) {
    TempDir dir;
    EXPECT_EQ(WriteArcv(dir / "missing", dir / "a.arv", {}).code, DosError::kFileNotFound);
    // A directory as input gives kFileNotFound, like a missing file.
    EXPECT_EQ(WriteArcv(dir.path(), dir / "a.arv", {}).code, DosError::kFileNotFound);
    ArcvWriteOptions longName;
    // 256 characters is one more than the 255 that ReadArcvHeader accepts.
    longName.storedName = std::string(256, 'x');
    WriteBytes(dir / "in", Text("x"));
    EXPECT_NE(WriteArcv(dir / "in", dir / "a.arv", longName).code, 0);
    EXPECT_NE(WriteArcv(dir / "in", dir / "no/dir/a.arv", {}).code, 0);
    // None of these refusals leaves a.arv behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "a.arv"));
}

TEST(ArcvWriter, AFailedVolumeLeavesNoVolumeBehind) {
    TempDir dir;
    const std::string archive = dir / "data.arv";
    // 3000 bytes at 1000 per volume need a second file, and the directory in its place makes
    // creating it fail with kAccessDenied. The first volume, already written, is then removed too,
    // while the directory stays.
    std::filesystem::create_directory(archive + ".2"); // the second volume cannot be made
    ArcvWriteOptions options;
    options.volumeSize = 1000;
    const ArcvWriteResult written =
        WriteArcvFromMemory(SampleData(3000), NamedHeader("DATA.BIN"), archive, options);
    EXPECT_EQ(written.code, DosError::kAccessDenied);
    EXPECT_FALSE(std::filesystem::exists(archive));
    EXPECT_TRUE(std::filesystem::is_directory(archive + ".2"));
}

TEST(CompressedExtraction, PayloadCutAnywhereExtractsLikeOneChunk) {
    TempDir dir;
    const Bytes data = SampleData(50000, 7);
    const Bytes stream = testutil::CompressedStream(data);
    ArcvHeader header = NamedHeader("DATA.BIN");
    header.Flags = kArcvFlagCompressed;
    header.UnpackedSize = static_cast<std::uint32_t>(data.size());
    // For compressed payloads the checksum is taken over the stream bytes.
    header.Checksum = ArcvChecksum(stream.data(), stream.size());
    // The stream is cut into chunks at these positions. {} leaves one chunk, and {5, 6, 7, 8}
    // makes one-byte chunks. 16383 to 16385 put seams beside the 16384-byte block. {100, 9000,
    // 20000} gives chunks of 100, 8900 and 11000 bytes and then the rest.
    const std::vector<std::vector<std::size_t>> cuts = {
        {}, {1}, {stream.size() - 1}, {5, 6, 7, 8}, {16383, 16384, 16385}, {100, 9000, 20000}};
    for (const auto& cut : cuts) {
        SCOPED_TRACE(testing::PrintToString(cut));
        Bytes chunks;
        std::size_t from = 0;
        for (const std::size_t at : cut) {
            chunks = Concat({chunks, Chunk(kArcvFollowsHere,
                                           Bytes(stream.begin() + from, stream.begin() + at))});
            from = at;
        }
        // The final chunk runs from the last cut to the end and carries continuation 0.
        chunks = Concat({chunks, Chunk(0, Bytes(stream.begin() + from, stream.end()))});
        WriteBytes(dir / "in.arv", Concat({EncodeArcvHeader(header), chunks}));
        ASSERT_EQ(ExtractArcv((dir / "in.arv").c_str(), (dir / "out").c_str(), {}).code, 0);
        EXPECT_EQ(ReadBytes(dir / "out"), data);
    }
}

TEST(CompressedExtraction, OneStreamPerChunk) {
    TempDir dir;
    const Bytes data = SampleData(70000, 3);
    for (const std::uint32_t chunkSize : {1000u, 16384u, 30000u}) {
        SCOPED_TRACE(chunkSize);
        ArcvWriteOptions options;
        options.compress = true;
        options.streamPerChunk = true;
        options.chunkSize = chunkSize;
        // With 30000-byte chunks and 9000-byte volumes, each chunk's stream spans several files,
        // so extraction needs WriterVolumes.
        options.volumeSize = chunkSize == 30000 ? 9000 : 0; // streams cut across volumes too
        const std::string archive = dir / "per-chunk.arv";
        const ArcvWriteResult written =
            WriteArcvFromMemory(data, NamedHeader("DATA.BIN"), archive, options);
        ASSERT_EQ(written.code, 0) << written.message;
        ASSERT_EQ(ExtractArcv(archive.c_str(), (dir / "out").c_str(), WriterVolumes(archive)).code,
                  0);
        EXPECT_EQ(ReadBytes(dir / "out"), data);
    }
}

// Streams whose last match runs past the first full 16 KB output block, with the end symbol
// right behind it. When the decoder has taken the last input byte by the time the block fills,
// the bytes it still holds must reach the file all the same; every such stream extracts whole.
TEST(CompressedExtraction, LastMatchRunningPastAFullOutputBlockIsNotLost) {
    TempDir dir;
    for (std::size_t prefix = 1; prefix <= 8; ++prefix) {
        for (std::size_t length = 16385; length <= 16420; ++length) {
            SCOPED_TRACE(testing::Message() << "prefix " << prefix << " length " << length);
            // A few 'b' bytes come first, then 'a' up to 16385–16420 bytes in all. The data just
            // passes one 16384-byte block, and varying prefix and length moves where the final
            // match begins and ends.
            Bytes data(prefix, 'b');
            data.resize(length, 'a');
            const Bytes stream = testutil::CompressedStream(data);
            ArcvHeader header = NamedHeader("SPILL");
            header.Flags = kArcvFlagCompressed;
            header.UnpackedSize = static_cast<std::uint32_t>(length);
            header.Checksum = ArcvChecksum(stream.data(), stream.size());
            WriteBytes(dir / "in.arv", Concat({EncodeArcvHeader(header), Chunk(0, stream)}));
            ASSERT_EQ(ExtractArcv((dir / "in.arv").c_str(), (dir / "out").c_str(), {}).code, 0);
            EXPECT_EQ(ReadBytes(dir / "out"), data);
        }
    }
}

TEST(CompressedExtraction, DamagedStreamsFailAndLeaveTheCodecIdle) {
    TempDir dir;
    const Bytes data = SampleData(30000, 11);
    const Bytes stream = testutil::CompressedStream(data);
    ArcvHeader header = NamedHeader("DATA.BIN");
    header.Flags = kArcvFlagCompressed;
    header.UnpackedSize = static_cast<std::uint32_t>(data.size());
    const Bytes truncated(stream.begin(),
                          stream.begin() + static_cast<std::ptrdiff_t>(stream.size() / 2));
    // The checksum fits the half stream, so the cut stream fails on its size (30) and not on its
    // checksum.
    header.Checksum = ArcvChecksum(truncated.data(), truncated.size());

    const struct Case {
        const char* name;
        Bytes archive;
        int expected;
    } cases[] = {
        // The stream stops in the middle: the decoder waits for input, the size does not match.
        {"stream cut", Concat({EncodeArcvHeader(header), Chunk(0, truncated)}), 30},
        // The chunk claims more than the file holds.
        {"file cut",
         Concat({EncodeArcvHeader(header),
                 EncodeArcvChunkHeader(
                     MakeArcvChunkHeader(0, static_cast<std::uint32_t>(stream.size()))),
                 truncated}),
         -1},
        {"refused block", Concat({EncodeArcvHeader(header), Chunk(0, truncated)}), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir / "in.arv", c.archive);
        // The third case is the first case's archive with every block call refused, which gives
        // -1.
        const bool refuse = std::string(c.name) == "refused block";
        const int result =
            ExtractArcv((dir / "in.arv").c_str(), (dir / "out").c_str(),
                        [refuse](char*, std::uint32_t, const ArcvHeader&, std::uint32_t,
                                 std::uintptr_t) { return refuse ? 0 : 1; })
                .code;
        EXPECT_EQ(result, c.expected);
        // Whether the codec ran out of input, the file ran short or a block was refused, the
        // shared codec must be left idle.
        EXPECT_TRUE(ProgramCodec().IsIdle());
    }
    // A following good archive is not disturbed by what was abandoned.
    ArcvWriteOptions options;
    options.compress = true;
    // A fresh compressed archive written afterwards must still extract whole.
    ASSERT_EQ(WriteArcvFromMemory(data, NamedHeader("DATA.BIN"), dir / "good.arv", options).code,
              0);
    ASSERT_EQ(ExtractArcv((dir / "good.arv").c_str(), (dir / "out").c_str(), {}).code, 0);
    EXPECT_EQ(ReadBytes(dir / "out"), data);
}

TEST(CompressedExtraction, AnAbandonedStreamOfSomeoneElseDoesNotLeakIn) {
    TempDir dir;
    const Bytes data = SampleData(3000, 5);
    ArcvWriteOptions options;
    options.compress = true;
    ASSERT_EQ(WriteArcvFromMemory(data, NamedHeader("X"), dir / "x.arv", options).code, 0);
    // Leave the codec suspended inside a decode stream.
    const Bytes stream = testutil::CompressedStream(SampleData(5000, 9));
    Bytes block(100);
    std::size_t inPos = 0;
    std::size_t outPos = 0;
    // Only 10 stream bytes are offered, so the decode stops waiting for input and stays suspended.
    // The extraction that follows must still produce exactly its own data.
    ASSERT_TRUE(
        ProgramCodec().DecodeStep(stream.data(), block.data(), inPos, outPos, 10, block.size()));
    ASSERT_EQ(ExtractArcv((dir / "x.arv").c_str(), (dir / "out").c_str(), {}).code, 0);
    EXPECT_EQ(ReadBytes(dir / "out"), data);
}

} // namespace
} // namespace qs
