/*
 * Tests two parts of the drive code. ClassifyDrive is checked against a decision table of drive
 * facts, one row per outcome or per tie between rules. MountTable::Parse is checked against the
 * sample mountinfo text, using a callback that marks one device number as removable. The first
 * test needs no fixture. The second rebuilds its table through SampleTable on each run.
 */
#include "util/drives.h"
#include "util/drives_sample.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {
namespace {

using namespace DriveKinds;

// The rows fix the order of the rules. The CD-ROM flag beats the remote flag (row 0). A drive that
// is neither remote nor a block device gives kNoDrive (row 3). An own drive that differs from the
// block's drive is an alias even with one FAT (row 5). Two matching drives with one FAT give a RAM
// disk even with media and cluster values that name a floppy elsewhere (row 7). The floppy kinds
// need two FATs, a matching media byte and a highest cluster within a range: 714 and 1423 both
// give 720K, while 2847 against 2848 falls outside.
TEST(ClassifyDrive, DecisionTable) {
    // cdRom, remote, block, own drive, block's drive, FATs, media, highest cluster
    const struct {
        DriveFacts facts;
        DriveKind kind;
    } cases[] = {
        {{true, true, true, 3, 3, 2, 0xF8, 0}, kCdRom}, // served over the CD-ROM extension
        {{false, true, true, 3, 3, 2, 0xF8, 0}, kNetwork},
        {{false, true, false, 3, 0, 0, 0, 0}, kNetwork},
        {{false, false, false, 25, 0, 0, 0, 0}, kNoDrive},
        {{false, false, true, 5, 2, 2, 0xF8, 0}, kSubstituted},
        {{false, false, true, 5, 2, 1, 0xF8, 0}, kSubstituted}, // alias before RAM disk
        {{false, false, true, 4, 4, 1, 0xF8, 0}, kRamDisk},
        {{false, false, true, 4, 4, 1, 0xF0, 2848}, kRamDisk},
        {{false, false, true, 2, 2, 2, 0xF8, 30000}, kFixed},
        {{false, false, true, 0, 0, 2, 0xFD, 355}, kFloppy360K},
        {{false, false, true, 0, 0, 2, 0xF9, 714}, kFloppy720K},
        {{false, false, true, 0, 0, 2, 0xF9, 1423}, kFloppy720K},
        {{false, false, true, 1, 1, 2, 0xF9, 2372}, kFloppy1200K},
        {{false, false, true, 1, 1, 2, 0xF0, 2848}, kFloppy1440K},
        {{false, false, true, 1, 1, 2, 0xF9, 2848}, kOtherFloppy},
        {{false, false, true, 1, 1, 2, 0xFF, 0}, kOtherFloppy},
        {{false, false, true, 1, 1, 2, 0xF0, 2847}, kUnrecognised},
        {{false, false, true, 1, 1, 2, 0xF7, 355}, kUnrecognised},
        {{false, false, true, 1, 1, 0, 0x00, 0}, kUnrecognised},
    };
    // Counts from 0, so a failed expectation names the index of its row in cases.
    int row = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyDrive(c.facts), c.kind) << "row " << row;
        ++row;
    }
}

// The sample has 15 lines and "not a mount line" is dropped, leaving 14 entries. The octal escape
// \040 in the mount point becomes a space, so Find takes the decoded path.
TEST(MountTable, ParsesFieldsAndSkipsBadLines) {
    const MountTable table = SampleTable();
    ASSERT_EQ(table.Entries().size(), 14u);
    const MountEntry* usb = table.Find("/media/usb stick");
    ASSERT_NE(usb, nullptr);
    EXPECT_EQ(usb->fsType, "vfat");
    EXPECT_EQ(usb->source, "/dev/sdb1");
    EXPECT_EQ(usb->major, 8u);
    EXPECT_EQ(usb->minor, 17u);
    // Only device 8:17 satisfies the callback in SampleTable, so /boot/efi on 8:1 stays not
    // removable.
    EXPECT_TRUE(usb->removable);
    EXPECT_FALSE(table.Find("/boot/efi")->removable);
    // The fourth mountinfo field is kept as root, so a bind of /srv/data mounted on /data keeps
    // its source subtree.
    EXPECT_EQ(table.Find("/data")->root, "/srv/data");
    EXPECT_EQ(table.Find("/over")->fsType, "tmpfs"); // the mount stacked last is the one seen
    EXPECT_EQ(table.Find("/nowhere"), nullptr);
}

} // namespace
} // namespace qs
