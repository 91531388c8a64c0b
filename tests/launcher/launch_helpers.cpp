#include "launcher/launch_helpers.h"

#include "archive/arcv.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern "C" {
extern char** environ;
}

namespace qs::test {

int StartProcess(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::string& errorsPath) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<std::string> envText(environment);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        const bool overridden =
            std::any_of(environment.begin(), environment.end(),
                        [&](const std::string& e) { return e.substr(0, e.find('=')) == name; });
        if (!overridden) {
            envText.push_back(text);
        }
    }
    std::vector<char*> envp;
    envp.reserve(envText.size() + 1);
    for (const std::string& entry : envText) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = -1;
    const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return err != 0 ? -1 : pid;
}

int WaitProcess(int pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ProcessResult RunProcess(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
    ProcessResult result;
    TempDir scratch;
    const std::string errorsPath = scratch / "stderr";
    const int pid = StartProcess(arguments, environment, errorsPath);
    if (pid < 0) {
        result.errors = "cannot start " + arguments[0];
        return result;
    }
    result.exitCode = WaitProcess(pid);
    result.errors = ReadFile(errorsPath);
    return result;
}

void WriteText(const std::string& path, const std::string& text, unsigned mode) {
    WriteFile(path, text);
    chmod(path.c_str(), mode);
}

void CopyFile(const std::string& from, const std::string& to) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> ListNames(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ignored)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

unsigned ModeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

void WriteStoredArchive(const std::string& path, const std::string& contents,
                        const StoredArchive& options) {
    const std::vector<std::uint8_t> data(contents.begin(), contents.end());
    ArcvHeader header = MakeArcvHeader();
    header.StoredName = options.storedName;
    header.UnpackedSize = static_cast<std::uint32_t>(data.size());
    header.Attributes = options.attributes;
    header.DateTime = (14u << 25) | (6u << 21) | (17u << 16); // 17 June 1994
    header.Checksum = ArcvChecksum(data.data(), data.size());
    if (options.corruptChecksum) {
        header.Checksum ^= 0x00010000u;
    }
    std::vector<std::uint8_t> bytes = EncodeArcvHeader(header);
    const std::vector<std::uint8_t> chunk = EncodeArcvChunkHeader(
        MakeArcvChunkHeader(options.continuation, static_cast<std::uint32_t>(data.size())));
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

bool WaitForFile(const std::string& path) {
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
