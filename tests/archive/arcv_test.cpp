// Reading and extracting ARCV archives: header checks, result codes, volumes and callbacks.
#include "archive/archive_helpers.h"
#include "archive/arcv.h"
#include "script/lzhuf.h"
#include "util/fileio.h"
#include "util/search.h"

#include <filesystem>
#include <functional>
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
using testutil::StoredHeader;
using testutil::TempDir;
using testutil::Text;
using testutil::WriteBytes;

// The fixture archives are read from this directory, and every path below appends a bare file name
// to it, so it keeps its trailing slash.
const std::string kData = QUILLSET_TEST_DATA "/archive/";

// The abc archive: stored, one chunk, read-only + archive attributes, 15 March 2024 10:30:20.
constexpr std::uint32_t kAbcDateTime = 0x586F53CA;

// This is the header that abc.arv holds. StoredHeader fills in size 3 and the checksum of "abc",
// and the attribute and date fields take the fixture's values.
ArcvHeader AbcHeader() {
    ArcvHeader header = StoredHeader("ABC.TXT", Text("abc"));
    header.Attributes = 0x21;
    header.DateTime = kAbcDateTime;
    return header;
}

// An archive file is the encoded header with its chunks directly behind it, and nothing lies
// between them.
Bytes Archive(const ArcvHeader& header, const Bytes& chunks) {
    return Concat({EncodeArcvHeader(header), chunks});
}

TEST(ArcvChecksum, IsTheComplementOfTheUsualCrc) {
    const Bytes abc = Text("abc");
    EXPECT_EQ(ArcvChecksum(abc.data(), abc.size()), 0xCADBBE3Du);
    // An empty input may come with a null pointer, and it yields 0xFFFFFFFF.
    EXPECT_EQ(ArcvChecksum(nullptr, 0), 0xFFFFFFFFu);
    // Fed in pieces of every size it gives the same register as in one go (the fast path
    // works on eight bytes at a time).
    const Bytes data = testutil::SampleData(1000);
    const std::uint32_t whole = ArcvChecksum(data.data(), data.size());
    // Split points from 0 to 17 put the seam before, inside and after the first two eight-byte
    // steps, so the second piece starts at every alignment. Each split must end in the same
    // register as the whole 1000 bytes.
    for (std::size_t split = 0; split <= 17; ++split) {
        std::uint32_t reg = ArcvChecksumUpdate(kArcvChecksumStart, data.data(), split);
        reg = ArcvChecksumUpdate(reg, data.data() + split, data.size() - split);
        EXPECT_EQ(reg, whole) << split;
    }
    const Bytes check = Text("123456789");
    // Complementing the result must give the usual CRC's check value for "123456789", which ties
    // ArcvChecksum to that CRC.
    EXPECT_EQ(~ArcvChecksum(check.data(), check.size()), 0xCBF43926u);
}

TEST(ArcvHeaderEncoding, MatchesTheHandMadeFixtureByteForByte) {
    const Bytes fixture = ReadBytes(kData + "abc.arv");
    // The 73 bytes are the encoded header, a 16-byte chunk header and the three payload bytes.
    ASSERT_EQ(fixture.size(), 73u);
    EXPECT_EQ(Archive(AbcHeader(), Chunk(0, Text("abc"))), fixture);
}

TEST(ReadArcvHeader, ReadsEveryFieldOfTheFixture) {
    ArcvHeader header;
    ASSERT_EQ(ReadArcvHeader((kData + "abc.arv").c_str(), header), 0);
    EXPECT_EQ(header.StoredName, "ABC.TXT");
    EXPECT_EQ(header.UnpackedSize, 3u);
    EXPECT_EQ(header.Attributes, 0x21u);
    EXPECT_EQ(header.DateTime, kAbcDateTime);
    EXPECT_EQ(header.Checksum, 0xCADBBE3Du);
    EXPECT_EQ(header.Flags, 0u);
    EXPECT_FALSE(header.IsCompressed());
}

TEST(ReadArcvHeader, ResultCodes) {
    TempDir dir;
    const Bytes good = EncodeArcvHeader(AbcHeader());
    // A copy of the good header is returned with `bytes` written over it from `offset`. The cases
    // use offset 0 for the magic, 4 for the version and 8 for the flags.
    auto with = [&](std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
        Bytes out = good;
        std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
        return out;
    };
    ArcvHeader longName = AbcHeader();
    longName.StoredName = std::string(255, 'N');
    // A missing or wrong magic, or any short read, gives 900. Another version gives 901 and
    // refused flags give 903. The paired cases show that magic is judged before version and
    // version before flags. FFFFFF7F and FFFFFFFF differ only in the top bit of the byte at offset
    // 11, yet only FFFFFFFF is refused. A 255-character name is still accepted.
    const struct Case {
        const char* name;
        Bytes contents;
        int expected;
    } cases[] = {
        {"good", good, 0},
        {"longest name", EncodeArcvHeader(longName), 0},
        {"text file", Text("[APPLICATION]\r\nVERSION=2.8\r\n"), 900},
        {"empty file", {}, 900},
        {"magic only", Text("ARCV"), 900},
        {"cut in the name", Bytes(good.begin(), good.begin() + 16), 900},
        {"cut before the last field", Bytes(good.begin(), good.end() - 1), 900},
        {"wrong magic", with(0, {'A', 'R', 'C', 'X'}), 900},
        {"version 0100", with(4, {0x00, 0x01}), 901},
        {"flags FFFFFFFF", with(8, {0xFF, 0xFF, 0xFF, 0xFF}), 903},
        {"wrong magic wins over version", with(0, {'C', 'H', 'N', 'K'}), 900},
        {"version wins over flags", with(4, {0x00, 0x01, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), 901},
        {"other flag bits", with(8, {0xFF, 0xFF, 0xFF, 0x7F}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses one probe path, and WriteBytes replaces the previous contents.
        const std::string path = dir / "probe";
        WriteBytes(path, c.contents);
        ArcvHeader header;
        EXPECT_EQ(ReadArcvHeader(path.c_str(), header), c.expected);
        // The extractor reads the header from its open file in two steps: same answers.
        const FileHandle file = FileOpen(path.c_str(), kOpenRead);
        ASSERT_NE(file, kInvalidHandle);
        ArcvHeader fromHandle;
        EXPECT_EQ(ReadArcvHeader(file, fromHandle), c.expected);
        if (c.expected == 0) {
            // The contents are exactly one header, so on success the handle must sit at their end,
            // which is where the extractor goes on to read chunks.
            EXPECT_EQ(FileSeek(file, 0, kSeekCur), static_cast<std::int32_t>(c.contents.size()));
            EXPECT_EQ(fromHandle.StoredName, header.StoredName);
        }
        FileClose(file);
    }
    ArcvHeader header;
    // Open failures pass the DOS error through instead of 900, and a missing file and a missing
    // directory give different codes.
    EXPECT_EQ(ReadArcvHeader((dir / "missing").c_str(), header), DosError::kFileNotFound);
    EXPECT_EQ(ReadArcvHeader((dir / "none/missing").c_str(), header), DosError::kPathNotFound);
}

// Only the first six bytes decide, four of magic and two of version. Five bytes are too few and
// six suffice. The continuation value itself is never judged, so even 0xFFFFFFFF passes, and a
// readable archive header is refused.
TEST(IsArcvContinuation, LooksOnlyAtMagicAndVersion) {
    TempDir dir;
    const Bytes emptyChunk = Chunk(0, {});
    const struct Case {
        const char* name;
        Bytes contents;
        bool expected;
    } cases[] = {
        {"continuation 0", Chunk(0, Text("x")), true},
        {"continuation 1", Chunk(1, Text("x")), true},
        {"continuation FFFFFFFF", Chunk(0xFFFFFFFF, {}), true},
        {"header alone", Chunk(3, {}), true},
        {"an archive", ReadBytes(kData + "abc.arv"), false},
        {"version 0100", Concat({Text("CHNK"), {0x00, 0x01}, Bytes(10, 0)}), false},
        // A short read is no failure: magic and version decide.
        {"chunk header cut to 15 bytes", Bytes(emptyChunk.begin(), emptyChunk.begin() + 15), true},
        {"chunk header cut to 12 bytes", Bytes(emptyChunk.begin(), emptyChunk.begin() + 12), true},
        {"magic and version alone", Bytes(emptyChunk.begin(), emptyChunk.begin() + 6), true},
        {"magic and half a version", Bytes(emptyChunk.begin(), emptyChunk.begin() + 5), false},
        {"magic alone", Text("CHNK"), false},
        {"text", Text("CHUNKY BACON AND MORE"), false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir / "probe", c.contents);
        EXPECT_EQ(IsArcvContinuation((dir / "probe").c_str()), c.expected);
    }
    EXPECT_FALSE(IsArcvContinuation((dir / "missing").c_str()));
    EXPECT_FALSE(IsArcvContinuation(dir.path().c_str())); // a directory cannot be read
}

// What an extraction left behind.
struct Outcome {
    int result = 0;
    std::string message; // what a user is told
    bool outputExists = false;
    Bytes output;
};

// The output that an extraction finds in place. A header that is refused leaves it as it was;
// a later failure leaves what was written (the old output gives way) unless kRestore is asked.
const Bytes kOldOutput = {'o', 'l', 'd'};

// Each run starts from the same ground. The output holds kOldOutput, the archive is written to
// in.arv and userData is 0. Afterwards the output shows whether the old file was left, emptied or
// overwritten. Write permission is added before reading because a successful extraction restores
// read-only attributes such as the abc header's.
Outcome Extract(const TempDir& dir, const Bytes& archive, const ArcvCallback& callback = {},
                ArcvFailedOutput failed = ArcvFailedOutput::kKeepWritten) {
    const std::string in = dir / "in.arv";
    const std::string out = dir / "out.bin";
    std::filesystem::remove(out);
    WriteBytes(out, kOldOutput);
    WriteBytes(in, archive);
    Outcome outcome;
    const Status extracted = ExtractArcv(in.c_str(), out.c_str(), callback, 0, failed);
    outcome.result = extracted.code;
    outcome.message = extracted.Message();
    outcome.outputExists = std::filesystem::exists(out);
    if (outcome.outputExists) {
        std::filesystem::permissions(out, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        outcome.output = ReadBytes(out);
    }
    return outcome;
}

TEST(ExtractArcv, StoredAbcRestoresContentsDateTimeAndAttributes) {
    TempDir dir;
    const std::string out = dir / "ABC.TXT";
    // The empty callback means no block or volume calls are made.
    ASSERT_EQ(ExtractArcv((kData + "abc.arv").c_str(), out.c_str(), {}).code, 0);
    struct stat info {};
    ASSERT_EQ(::stat(out.c_str(), &info), 0);
    // The file's modification time, turned back into DOS form, must equal the header's DateTime.
    EXPECT_EQ(DosDateTimeFromHost(info.st_mtime), kAbcDateTime);
    EXPECT_EQ(info.st_mode & S_IWUSR, 0u) << "read-only attribute not restored";
    std::filesystem::permissions(out, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(ReadBytes(out), Text("abc"));
}

TEST(ExtractArcv, ResultCodesAndWhatIsLeftBehind) {
    TempDir dir;
    // One field of the abc header is changed while the correct single chunk is kept, so each case
    // isolates that field.
    auto abcWith = [](const std::function<void(ArcvHeader&)>& change) {
        ArcvHeader header = AbcHeader();
        change(header);
        return Archive(header, Chunk(0, Text("abc")));
    };
    // The case "usual CRC stored" uses 0x352441C2, the bitwise complement of 0xCADBBE3D, which is
    // the ArcvChecksum of "abc". The payload is right but the checksum is not, so all three bytes
    // are written before 902.
    ArcvHeader abc = AbcHeader();
    const Bytes abcHeader = EncodeArcvHeader(abc);
    // Byte 3 is the chunk magic's last letter. Bytes 4 and 5 take the chunk version to 0x0100,
    // just as the header case does.
    Bytes badChunkMagic = Chunk(0, Text("abc"));
    badChunkMagic[3] = 'X';
    Bytes badChunkVersion = Chunk(0, Text("abc"));
    badChunkVersion[4] = 0x00;
    badChunkVersion[5] = 0x01;
    // The last case uses these bytes. Its chunk claims 0xFFFFFFF0 bytes but only these four
    // follow. All four are written, and size and checksum match them, yet the short read still
    // ends in 30.
    const Bytes abcd = Text("abcd");

    // Faults found in the header (901, 903, and 900 before any chunk) leave the old output
    // untouched. Faults found while chunks are read leave what was written: an empty file when no
    // payload came, otherwise "ab" or "abc". Here 902 is a checksum that does not fit the payload,
    // 30 a wrong byte count or a chunk ending short, and 900 a missing or malformed chunk or
    // continuation 0xFFFFFFFF. Continuation 3 ends reading as 0 does, and trailing junk is
    // ignored.
    const struct Case {
        const char* name;
        Bytes archive;
        int expected;
        Bytes output; // the new file, what was written, or the old one when the header failed
    } cases[] = {
        {"stored abc", abcWith([](ArcvHeader&) {}), 0, Text("abc")},
        {"usual CRC stored", abcWith([](ArcvHeader& h) { h.Checksum = 0x352441C2; }), 902,
         Text("abc")},
        {"size 4", abcWith([](ArcvHeader& h) { h.UnpackedSize = 4; }), 30, Text("abc")},
        {"flags FFFFFFFF", abcWith([](ArcvHeader& h) { h.Flags = 0xFFFFFFFF; }), 903, kOldOutput},
        {"version 0100", abcWith([](ArcvHeader& h) { h.Version = 0x0100; }), 901, kOldOutput},
        {"text file", Text("Just some text, long enough for a header of fifty bytes."), 900,
         kOldOutput},
        {"header cut short", Bytes(abcHeader.begin(), abcHeader.begin() + 30), 900, kOldOutput},
        {"no chunk", abcHeader, 900, {}},
        {"chunk magic", Concat({abcHeader, badChunkMagic}), 900, {}},
        {"chunk version", Concat({abcHeader, badChunkVersion}), 900, {}},
        {"invalid chunk", Concat({abcHeader, Chunk(0xFFFFFFFF, Text("abc"))}), 900, {}},
        {"continuation 3 ends", Concat({abcHeader, Chunk(3, Text("abc")), Text("junk")}), 0,
         Text("abc")},
        {"chunks in one file",
         Concat({abcHeader, Chunk(4, Text("a")), Chunk(0x12345678, {}), Chunk(0, Text("bc"))}), 0,
         Text("abc")},
        {"stored payload cut short",
         Concat({abcHeader, EncodeArcvChunkHeader(MakeArcvChunkHeader(0, 3)), Text("ab")}), 902,
         Text("ab")},
        // The checksum fits what is there, but bytes are missing: never a success.
        {"stored payload cut short, checksum of what is there",
         [] {
             ArcvHeader header = StoredHeader("X", Text("ab"));
             header.UnpackedSize = 3;
             return Archive(header,
                            Concat({EncodeArcvChunkHeader(MakeArcvChunkHeader(0, 3)), Text("ab")}));
         }(),
         30, Text("ab")},
        {"stored payload missing, checksum of nothing",
         [] {
             ArcvHeader header = StoredHeader("X", {});
             header.UnpackedSize = 1;
             return Archive(header, EncodeArcvChunkHeader(MakeArcvChunkHeader(0, 1)));
         }(),
         30,
         {}},
        {"later chunk missing", Concat({abcHeader, Chunk(4, Text("abc"))}), 900, Text("abc")},
        {"length beyond the file",
         Archive(StoredHeader("X", abcd),
                 Concat({EncodeArcvChunkHeader(MakeArcvChunkHeader(0, 0xFFFFFFF0)), abcd})),
         30, abcd},
    };
    // Each case runs twice, once with the default kKeepWritten and once with kRestore.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Extract(dir, c.archive);
        EXPECT_EQ(outcome.result, c.expected);
        EXPECT_TRUE(outcome.outputExists);
        EXPECT_EQ(outcome.output, c.output);
        // Asked to, every failure gives the old output back instead.
        const Outcome restored = Extract(dir, c.archive, {}, ArcvFailedOutput::kRestore);
        EXPECT_EQ(restored.result, c.expected);
        EXPECT_TRUE(restored.outputExists);
        // On success kRestore changes nothing, so the new output is compared. On any failure, even
        // one found after bytes were written, the old three bytes must be back.
        EXPECT_EQ(restored.output, c.expected == 0 ? c.output : kOldOutput);
    }
}

// An archive wrong in two ways at once (its payloads do not match the checksum and its byte
// count is not the size) fails on the checksum: 902 is judged before 30, stored or compressed,
// in one volume or across two. Each layout also shows each fault alone, so the table tells the
// two codes apart.
TEST(ExtractArcv, TheChecksumIsJudgedBeforeTheSize) {
    TempDir dir;
    const Bytes data = testutil::SampleData(3000, 5);
    // The compressed layouts carry this stream. The checksum covers the payload as stored, so for
    // them it is taken over the stream, not over `data`.
    const Bytes stream = testutil::CompressedStream(data);
    const auto half = [](const Bytes& bytes, bool first) {
        const auto middle = bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2);
        return first ? Bytes(bytes.begin(), middle) : Bytes(middle, bytes.end());
    };
    struct Layout {
        const char* name;
        bool compressed;
        Bytes payload;              // every chunk's payload, in order
        std::vector<Bytes> volumes; // chunks of each volume file
    };
    // In "compressed, two volumes" the first file holds two chunks. The first carries 10 stream
    // bytes with continuation 4, which the extractor reads on within the same file. The second
    // runs to the half with continuation 1, which sends it to the next volume.
    const std::vector<Layout> layouts = {
        {"stored, one volume", false, data, {Chunk(0, data)}},
        {"stored, two volumes",
         false,
         data,
         {Chunk(1, half(data, true)), Chunk(0, half(data, false))}},
        {"compressed, one volume", true, stream, {Chunk(0, stream)}},
        {"compressed, two volumes",
         true,
         stream,
         {Concat({Chunk(4, Bytes(stream.begin(), stream.begin() + 10)),
                  Chunk(1, Bytes(stream.begin() + 10, stream.begin() + static_cast<std::ptrdiff_t>(
                                                                           stream.size() / 2)))}),
          Chunk(0, half(stream, false))}},
    };
    const struct Fault {
        const char* name;
        bool checksum;
        bool size;
        int expected;
    } faults[] = {
        {"both", true, true, 902},
        {"size only", false, true, 30},
        {"checksum only", true, false, 902},
        {"none", false, false, 0},
    };
    for (const Layout& layout : layouts) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(testing::Message() << layout.name << ", " << fault.name);
            ArcvHeader header = MakeArcvHeader();
            header.StoredName = "DATA.BIN";
            header.Flags = layout.compressed ? kArcvFlagCompressed : 0;
            // The size fault claims one byte more, e.g. 3001 for 3000 written. The checksum fault
            // flips the lowest bit of an otherwise correct checksum.
            header.UnpackedSize = static_cast<std::uint32_t>(data.size()) + (fault.size ? 1 : 0);
            header.Checksum = ArcvChecksum(layout.payload.data(), layout.payload.size()) ^
                              (fault.checksum ? 1U : 0U);
            std::vector<std::string> paths;
            for (std::size_t v = 0; v < layout.volumes.size(); ++v) {
                paths.push_back(dir / ("vol" + std::to_string(v + 1)));
                WriteBytes(paths.back(),
                           v == 0 ? Archive(header, layout.volumes[0]) : layout.volumes[v]);
            }
            // Volume 0 calls are block calls and are simply allowed. For volume n the callback
            // writes paths[n], the (n+1)th file, into the buffer with its terminator.
            const ArcvCallback next = [&paths](char* buffer, std::uint32_t, const ArcvHeader&,
                                               std::uint32_t volume, std::uintptr_t) {
                if (volume > 0) {
                    const std::string& path = paths.at(volume);
                    std::copy(path.begin(), path.end(), buffer);
                    buffer[path.size()] = '\0';
                }
                return 1;
            };
            const std::string out = dir / "out";
            EXPECT_EQ(ExtractArcv(paths[0].c_str(), out.c_str(), next).code, fault.expected);
            // The faults lie only in the header, and the default keeps what was written, so every
            // payload byte still reaches the output.
            EXPECT_EQ(ReadBytes(out), data) << "every byte was written all the same";
            // The shared codec must be idle after each run, failed or not, because every later
            // extraction uses it.
            EXPECT_TRUE(ProgramCodec().IsIdle());
        }
    }
}

TEST(ExtractArcv, OpenAndCreateFailuresPassTheDosCodeThrough) {
    TempDir dir;
    const std::string missing = dir / "missing.arv";
    const Status notThere = ExtractArcv(missing.c_str(), (dir / "out").c_str(), {});
    EXPECT_EQ(notThere.code, DosError::kFileNotFound);
    EXPECT_EQ(notThere.reason, missing) << "the archive that could not be opened is named";
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
    // The output's directory does not exist, so creating the output fails with kPathNotFound.
    EXPECT_EQ(ExtractArcv((kData + "abc.arv").c_str(), (dir / "no/such/dir/out").c_str(), {}).code,
              DosError::kPathNotFound);
}

TEST(ExtractArcv, BlockCallbackSeesEveryPayloadBlockBeforeItIsWritten) {
    TempDir dir;
    const Bytes data = testutil::SampleData(40000);
    const ArcvHeader header = StoredHeader("DATA.BIN", data);
    const Bytes archive =
        Archive(header, Concat({Chunk(4, Bytes(data.begin(), data.begin() + 20000)),
                                Chunk(0, Bytes(data.begin() + 20000, data.end()))}));
    std::vector<std::uint32_t> sizes;
    Bytes seen;
    const Outcome outcome = Extract(dir, archive,
                                    [&](char* buffer, std::uint32_t size, const ArcvHeader& h,
                                        std::uint32_t volume, std::uintptr_t userData) {
                                        // Block calls carry volume 0 and the userData passed to
                                        // ExtractArcv, which Extract sets to 0.
                                        EXPECT_EQ(volume, 0u);
                                        EXPECT_EQ(userData, 0u);
                                        EXPECT_EQ(h.StoredName, "DATA.BIN");
                                        sizes.push_back(size);
                                        seen.insert(seen.end(), buffer, buffer + size);
                                        return 1;
                                    });
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.output, data);
    EXPECT_EQ(seen, data);
    // Each chunk holds 20000 bytes. Blocks are at most 16384 bytes and do not cross a chunk, so
    // each chunk gives 16384 and then 3616 (20000 − 16384).
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{16384, 3616, 16384, 3616}));
}

TEST(ExtractArcv, RefusingTheFirstBlockStopsBeforeAnythingIsWritten) {
    TempDir dir;
    int calls = 0;
    const Outcome outcome =
        Extract(dir, ReadBytes(kData + "abc.arv"),
                [&](char*, std::uint32_t, const ArcvHeader&, std::uint32_t, std::uintptr_t) {
                    ++calls;
                    return 0;
                });
    // A refusal also comes back as -1, and only the message sets it apart from a failed write.
    EXPECT_EQ(outcome.result, -1);
    EXPECT_EQ(outcome.message, "stopped") << "a refusal is no failed read or write";
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(outcome.outputExists);
    // The output was already opened when the first block was refused, so the old three bytes are
    // gone and an empty file remains.
    EXPECT_EQ(outcome.output, Bytes{});
}

// A volume callback that records its calls and answers with the next of `volumes`.
struct VolumeCalls {
    std::vector<std::string> volumes;
    std::vector<std::uint32_t> numbers;
    std::vector<std::string> offered;
    // This counts the volume requests answered over the object's whole life. The count does not
    // restart when one object serves several extractions.
    std::size_t answers = 1000;

    ArcvCallback Callback() {
        return [this](char* buffer, std::uint32_t size, const ArcvHeader&, std::uint32_t volume,
                      std::uintptr_t userData) {
            EXPECT_EQ(userData, 77u);
            if (volume == 0) {
                return 1;
            }
            // Volume calls pass the whole path buffer, so its size is kArcvVolumePathSize.
            EXPECT_EQ(size, kArcvVolumePathSize);
            numbers.push_back(volume);
            // The buffer's content on entry is recorded, which shows which path the extractor
            // offers.
            offered.emplace_back(buffer);
            // The call is refused once more requests have come than `answers` allows, or when no
            // path is listed for that volume.
            if (numbers.size() > answers || volume > volumes.size()) {
                return 0;
            }
            // Volume n takes volumes[n-1], because volume 0 never reaches this line.
            const std::string& next = volumes[volume - 1];
            std::copy(next.begin(), next.end(), buffer);
            buffer[next.size()] = '\0';
            return 1;
        };
    }
};

TEST(ExtractArcv, FollowsVolumesThroughTheCallback) {
    TempDir dir;
    // Volumes are copied under other names, so only the callback can lead to them.
    const std::string first = dir / "disk1/split.arv";
    const std::string second = dir / "disk2/second";
    const std::string third = dir / "disk3/third";
    WriteBytes(first, ReadBytes(kData + "split.arv"));
    WriteBytes(second, ReadBytes(kData + "split.arv.2"));
    WriteBytes(third, ReadBytes(kData + "split.arv.3"));
    const std::string out = dir / "out";

    VolumeCalls calls;
    calls.volumes = {second, third};
    EXPECT_EQ(ExtractArcv(first.c_str(), out.c_str(), calls.Callback(), 77).code, 0);
    EXPECT_EQ(ReadBytes(out), Text("hello, split world"));
    // split.arv needs two volume calls, numbered 1 and 2, for its second and third files.
    EXPECT_EQ(calls.numbers, (std::vector<std::uint32_t>{1, 2}));
    // Every call is offered the first archive's path, not the previous volume's.
    EXPECT_EQ(calls.offered, (std::vector<std::string>{first, first}));
}

TEST(ExtractArcv, TwoVolumesEndAtContinuationZero) {
    TempDir dir;
    const Bytes data = Text("two volumes");
    WriteBytes(dir / "a.arv", Archive(StoredHeader("TWO", data), Chunk(1, Text("two "))));
    // The second file ends with continuation 0, so the trailing "ignored" bytes are never read and
    // no third volume is asked for.
    WriteBytes(dir / "b.arv", Concat({Chunk(0, Text("volumes")), Text("ignored")}));
    VolumeCalls calls;
    calls.volumes = {dir / "b.arv"};
    EXPECT_EQ(
        ExtractArcv((dir / "a.arv").c_str(), (dir / "out").c_str(), calls.Callback(), 77).code, 0);
    EXPECT_EQ(ReadBytes(dir / "out"), data);
    EXPECT_EQ(calls.numbers, (std::vector<std::uint32_t>{1}));
}

TEST(ExtractArcv, VolumeFailures) {
    TempDir dir;
    WriteBytes(dir / "split.arv", ReadBytes(kData + "split.arv"));
    WriteBytes(dir / "split.arv.2", ReadBytes(kData + "split.arv.2"));
    WriteBytes(dir / "split.arv.3", ReadBytes(kData + "split.arv.3"));
    const std::string out = dir / "out";

    {
        SCOPED_TRACE("refused at the second volume");
        VolumeCalls calls;
        calls.volumes = {dir / "split.arv.2", dir / "split.arv.3"};
        // The request for volume 1 makes numbers one long, which is not more than 1, so it is
        // answered. The request for volume 2 makes it two long and is refused, giving -1.
        calls.answers = 1;
        EXPECT_EQ(ExtractArcv((dir / "split.arv").c_str(), out.c_str(), calls.Callback(), 77).code,
                  -1);
        EXPECT_TRUE(std::filesystem::exists(out)) << "the first volume's bytes stay";
        std::filesystem::remove(out);
        // The same object is reused, so numbers already holds two entries and the very first
        // volume request is refused. No output existed before, so kRestore must leave none.
        EXPECT_EQ(ExtractArcv((dir / "split.arv").c_str(), out.c_str(), calls.Callback(), 77,
                              ArcvFailedOutput::kRestore)
                      .code,
                  -1);
        EXPECT_FALSE(std::filesystem::exists(out)) << "a failed extraction left a file";
    }
    {
        SCOPED_TRACE("next volume missing");
        VolumeCalls calls;
        calls.volumes = {dir / "nowhere.arv"};
        // The callback names a file that is not there, and the open error comes back as
        // kFileNotFound.
        EXPECT_EQ(ExtractArcv((dir / "split.arv").c_str(), out.c_str(), calls.Callback(), 77).code,
                  DosError::kFileNotFound);
    }
    {
        SCOPED_TRACE("the path left unchanged reopens the first volume");
        // With no callback the buffer keeps the first archive's path, so split.arv is reopened as
        // the next volume. It starts with an archive header rather than a chunk, hence 900.
        EXPECT_EQ(ExtractArcv((dir / "split.arv").c_str(), out.c_str(), {}).code, 900);
    }
}

} // namespace
} // namespace qs
