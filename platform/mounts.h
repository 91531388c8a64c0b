// The file systems a host without drive letters has mounted, read from its mount table (the
// kernel's mountinfo form: one mount a line).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qs::platform {

struct HostMount {
    unsigned major = 0; // the device, for a block device
    unsigned minor = 0;
    std::string root;       // the directory of the file system that is mounted ("/" unless bound)
    std::string mountPoint; // where it is mounted
    std::string fsType;
    std::string source;
    bool removable = false; // the block device reports removable media
};

// Answers whether the block device major:minor holds removable media.
using RemovableProbe = std::function<bool(unsigned major, unsigned minor)>;

// The mounts a mountinfo text lists, in its order, with the octal escapes of its fields undone;
// lines that cannot be read are skipped. `removable` is asked for each block device.
std::vector<HostMount> ParseMountInfo(std::string_view text, const RemovableProbe& removable = {});
// The running host's mounts; empty where the host names none (drive letters) or cannot say.
std::vector<HostMount> HostMounts();

} // namespace qs::platform
