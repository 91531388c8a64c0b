// The volume label a FAT file system carries, read from the device (or image file) that holds
// it: what a host without drive letters has for a mounted floppy when no label link names it.
#pragma once

#include <string>

namespace qs {

// The label of the FAT volume on `device`: its root directory's volume-label entry, else the
// boot sector's label; empty when it has none, or `device` is neither a regular file nor a
// block device, or holds no FAT file system.
std::string FatVolumeLabel(const std::string& device);

} // namespace qs
