// Facts about the running host: processor, memory, descriptors, the mount table and its
// devices, the program's own file and the user. Everything the kit knows about the machine
// comes through here; the texts built from these facts are util's business.
#pragma once

#include <cstdint>
#include <string>

namespace qs::platform {

// The processor's model name, or its architecture when the host gives no name.
std::string HostProcessorName();
// Memory available to programs without swapping, and all physical memory, in bytes (0 when
// the host does not say).
std::uint64_t HostAvailableMemory();
std::uint64_t HostTotalMemory();

struct DescriptorUse {
    std::uint64_t open = 0;  // descriptors this process holds
    std::uint64_t limit = 0; // how many it may hold; 0 when unlimited or unknown
};
DescriptorUse HostDescriptorUse();

// The mount table, one mount a line in the host kernel's mountinfo form; empty when unknown.
std::string HostMountTable();
// True when the block device (major, minor), or the disk it is a partition of, is removable.
bool HostBlockDeviceRemovable(unsigned major, unsigned minor);
// The directory whose entries are named after volume labels and lead to their devices.
std::string HostVolumeLabelDirectory();

// The absolute path of the running program's file; `argv0` is the fallback.
std::string HostProgramPath(const char* argv0);
// True where the program's own file is the one place it was started from (Windows: the
// module); false where a program is also started through symbolic links, whose folder is the
// one the user meant (argv[0] and PATH tell it).
bool HostProgramFileIsStartPath();
// A number for the user running the program.
std::uint64_t HostUserId();

} // namespace qs::platform
