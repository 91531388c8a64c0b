// Helpers for tests that run the launchers as real processes, on every host
// (launch_posix_helpers.cpp and launch_windows_helpers.cpp start programs).
#pragma once

#include "common/temp_dir.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qs::test {

// What the name of a program file ends in on this host, and what ends a line of the
// launchers' messages (their standard error is text, in the host's own line ends).
#ifdef _WIN32
inline const std::string kProgramSuffix = ".exe";
inline const std::string kLineEnd = "\r\n";
#else
inline const std::string kProgramSuffix;
inline const std::string kLineEnd = "\n";
#endif

// The environment settings that send a program's temporary files to `path` on this host.
inline std::vector<std::string> TemporaryPlaceSettings(const std::string& path) {
#ifdef _WIN32
    return {"TMP=" + path, "TEMP=" + path};
#else
    return {"TMPDIR=" + path};
#endif
}

// `path` with the host's own separators, as a program names the files it finds itself.
std::string HostSpelling(const std::string& path);

struct ProcessResult {
    int exitCode = -1;  // -1 when the program did not end normally
    std::string errors; // what it wrote to standard error
};

// Runs `arguments` (arguments[0] is the program's path) with `environment` entries
// ("NAME=value") added to this process's environment, and waits for it.
ProcessResult RunProcess(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {});

// The same in two steps, for tests that act while the program runs: starts it with its
// standard error going to `errorsPath` and returns its process id (-1 when it could not
// start); WaitProcess waits for its end and returns the exit code (-1 when a signal ended it or
// it cannot be waited for).
int StartProcess(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::string& errorsPath);
int WaitProcess(int pid);

// Replaces the file with `text` and gives it `mode`.
void WriteText(const std::string& path, const std::string& text, unsigned mode = 0644);
void CopyFile(const std::string& from, const std::string& to);
std::vector<std::string> ReadLines(const std::string& path);
bool Exists(const std::string& path);
// Names in a directory, without "." and "..", sorted.
std::vector<std::string> ListNames(const std::string& directory);
unsigned ModeOf(const std::string& path);

struct StoredArchive {
    std::string storedName = "INSTALL.EXE";
    std::uint32_t continuation = 0; // 1 marks the archive as continued on another volume
    bool corruptChecksum = false;
    std::uint32_t attributes = 0x20;
};
// Writes a single-chunk, uncompressed ARCV archive holding `contents`.
void WriteStoredArchive(const std::string& path, const std::string& contents,
                        const StoredArchive& options = {});

// Waits up to a few seconds for a file to appear (for programs started without waiting).
bool WaitForFile(const std::string& path);

} // namespace qs::test
