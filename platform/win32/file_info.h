// File facts from what Win32 reports, in the host-neutral form of platform/file.h.
#pragma once

#include "platform/file.h"

#include <string>
#include <windows.h>

namespace qs::platform {

std::time_t TimeFromFileTime(const FILETIME& time);
FILETIME FileTimeFromTime(std::time_t time);
// What the attributes make an entry: a reparse point is a link, else a directory or a file.
EntryType TypeOfAttributes(DWORD attributes);
// The read-only attribute stands for a missing write permission; there are no other modes.
void FillInfo(DWORD attributes, std::uint64_t size, const FILETIME& written, HostFileInfo& info);
// Facts of an open handle, with its identity (volume serial and file index).
bool FillInfoFromHandle(HANDLE handle, HostFileInfo& info);
// A handle of the kit's descriptor.
HANDLE HandleOf(int fd);
// Opens `path` for its facts only (no data access), following links unless told otherwise.
HANDLE OpenForFacts(const std::wstring& path, bool followLinks);
// A name the kit's path strings can join: '/' is taken as the separator as well.
bool IsSeparator(wchar_t c);

} // namespace qs::platform
