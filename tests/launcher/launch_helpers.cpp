// The launcher tests' file helpers, the same on every host.
#include "launcher/launch_helpers.h"

#include "archive/arcv.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

namespace qs::test {

// Only starting and waiting differ between hosts (launch_posix_helpers.cpp and
// launch_windows_helpers.cpp).
ProcessResult RunProcess(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
    ProcessResult result;
    // Standard error goes to a file in a scratch folder of its own and is read back only after the
    // program has ended, so `errors` holds everything it wrote.
    TempDir scratch;
    const std::string errorsPath = scratch / "stderr";
    const int pid = StartProcess(arguments, environment, errorsPath);
    // When the program cannot start, `exitCode` keeps its default of -1 and `errors` carries this
    // message instead of program output.
    if (pid < 0) {
        result.errors = "cannot start " + arguments[0];
        return result;
    }
    result.exitCode = WaitProcess(pid);
    result.errors = ReadFile(errorsPath);
    return result;
}

void WriteText(const std::string& path, const std::string& text, unsigned mode) {
    // Permissions are set after the write, so the file ends with exactly `mode` (0644 by default)
    // whatever the process's umask left on it.
    WriteFile(path, text);
    std::filesystem::permissions(path, static_cast<std::filesystem::perms>(mode));
}

void CopyFile(const std::string& from, const std::string& to) {
    // Overwriting lets a test put a file under a name that already exists.
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    // getline drops each '\n', so a final line without one still counts and a blank line gives an
    // empty string; a missing file gives no lines.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string HostSpelling(const std::string& path) {
    return std::filesystem::path(path).make_preferred().string();
}

bool Exists(const std::string& path) {
    std::error_code ignored;
    // symlink_status does not follow links, so a dangling link counts as existing; any error reads
    // as absent.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

std::vector<std::string> ListNames(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code ignored;
    // The error_code overload turns a missing directory into an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(directory, ignored)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

unsigned ModeOf(const std::string& path) {
    std::error_code error;
    const auto permissions = std::filesystem::status(path, error).permissions();
    // 07777 keeps the setuid, setgid and sticky bits along with rwx; a failed status gives 0.
    return error ? 0 : static_cast<unsigned>(permissions) & 07777U;
}

void WriteStoredArchive(const std::string& path, const std::string& contents,
                        const StoredArchive& options) {
    const std::vector<std::uint8_t> data(contents.begin(), contents.end());
    ArcvHeader header = MakeArcvHeader();
    header.StoredName = options.storedName;
    header.UnpackedSize = static_cast<std::uint32_t>(data.size());
    header.Attributes = options.attributes;
    // DOS packing: years since 1980 from bit 25, month from bit 21, day from bit 16; the time bits
    // stay zero.
    header.DateTime = (14u << 25) | (6u << 21) | (17u << 16); // 17 June 1994
    header.Checksum = ArcvChecksum(data.data(), data.size());
    if (options.corruptChecksum) {
        // Flipping any bit guarantees a mismatch with the data's real checksum.
        header.Checksum ^= 0x00010000u;
    }
    // Layout: archive header, one chunk header sized for all the data, then the data itself.
    std::vector<std::uint8_t> bytes = EncodeArcvHeader(header);
    const std::vector<std::uint8_t> chunk = EncodeArcvChunkHeader(
        MakeArcvChunkHeader(options.continuation, static_cast<std::uint32_t>(data.size())));
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

bool WaitForFile(const std::string& path) {
    // 500 tries of 10 ms each give the file at least five seconds to appear.
    for (int i = 0; i < 500; ++i) {
        if (Exists(path)) {
            // Give the writer a moment to finish its line.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace qs::test
