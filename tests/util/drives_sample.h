// A sample mount table for the drive tests: one mount of each kind the kit tells apart.
#pragma once

#include "util/drives.h"

namespace qs {

// A mount table as the kernel shows it in /proc/self/mountinfo.
inline constexpr const char* kMountInfo =
    "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
    "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
    "22 27 0:21 / /sys rw,relatime - sysfs sysfs rw\n"
    "25 27 0:23 / /dev/shm rw,relatime - tmpfs tmpfs rw,size=1024k\n"
    "40 27 8:17 / /media/usb\\040stick rw shared:5 - vfat /dev/sdb1 rw\n"
    "41 27 8:1 / /boot/efi rw - vfat /dev/sda1 rw\n"
    "42 27 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n"
    "43 27 0:50 / /net/share rw - nfs4 server:/export rw\n"
    "44 27 0:51 / /net/smb rw - cifs //host/share rw\n"
    "45 27 254:0 /srv/data /data rw - ext4 /dev/vda rw\n"
    "46 27 0:60 / /ram rw - ramfs ramfs rw\n"
    "47 27 0:61 / /fused rw - fuse.sshfs user@host: rw\n"
    "not a mount line\n"
    "48 27 0:62 / /over rw - overlay overlay rw\n"
    "49 27 0:63 / /over rw - tmpfs tmpfs rw\n";

inline MountTable SampleTable() {
    return MountTable::Parse(kMountInfo, [](unsigned major, unsigned minor) {
        return major == 8 && minor == 17; // only the USB stick is removable
    });
}

} // namespace qs
