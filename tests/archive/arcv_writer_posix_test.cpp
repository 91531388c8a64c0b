// ARCV writing and extraction onto a full disk: a device node that refuses every write, which
// only a POSIX host can make.
#include "archive/archive_helpers.h"
#include "archive/arcv.h"
#include "archive/arcv_writer.h"
#include "common/full_device.h"
#include "util/fileio.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace qs {
namespace {

using testutil::SampleData;
using testutil::TempDir;

ArcvHeader NamedHeader(const std::string& name) {
    ArcvHeader header = MakeArcvHeader();
    header.StoredName = name;
    return header;
}

TEST(ArcvWriter, AFullDiskIsAFailure) {
    TempDir scratch;
    const std::string full = test::MakeFullDevice(scratch);
    if (full.empty()) {
        GTEST_SKIP() << "a full device node cannot be made here (needs root)";
    }
    const ArcvWriteResult written =
        WriteArcvFromMemory(SampleData(3000), NamedHeader("DATA.BIN"), full, {});
    EXPECT_EQ(written.code, DosError::kDiskFull);
    EXPECT_TRUE(std::filesystem::exists(full));
    // Extraction onto a full disk fails too, instead of reporting a file it could not write.
    for (const bool compress : {false, true}) {
        TempDir dir;
        ArcvWriteOptions options;
        options.compress = compress;
        ASSERT_EQ(
            WriteArcvFromMemory(SampleData(3000), NamedHeader("X"), dir / "x.arv", options).code,
            0);
        const Status extracted = ExtractArcv((dir / "x.arv").c_str(), full.c_str(), {});
        EXPECT_EQ(extracted.code, -1);
        EXPECT_EQ(extracted.Message(), "disk full") << "the failed write travels with the -1";
    }
}

} // namespace
} // namespace qs
