// Runs the built quill in a private scratch directory and collects what it did: exit status,
// standard output and standard error, with standard input taken from a file when asked.
#pragma once

#include "common/temp_dir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include "common/windows_process.h"
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ; // NOLINT(readability-redundant-declaration)
#endif

namespace quilltest {

#ifdef _WIN32
inline const std::string kQuill = QUILLSET_BINARY_DIR "/tools/quill.exe";
#else
inline const std::string kQuill = QUILLSET_BINARY_DIR "/tools/quill";
#endif
inline const std::string kTestData = QUILLSET_TEST_DATA;
inline const std::string kSourceDir = QUILLSET_TEST_DATA "/../..";
// The sample script every command can take, and a small archive of one file.
inline const std::string kExample = kSourceDir + "/examples/example.txt";
inline const std::string kAbc = kTestData + "/archive/abc.arv";

// Whole-file helpers under the names these tests use; the shared ones avoid the code under test.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
    qs::test::WriteFile(path, bytes);
}

inline std::string ReadBytes(const std::string& path) {
    return qs::test::ReadFile(path);
}

// True for anything under the name, a dangling link included.
inline bool Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

inline std::string Hex(const std::string& bytes) {
    static const char* const kDigits = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (!text.empty()) {
            text += ' ';
        }
        text += kDigits[b >> 4];
        text += kDigits[b & 0xF];
    }
    return text;
}

// How quill names the command of a call in its messages: with the subcommand for the commands
// that have them ("arcv info"), else the command alone.
inline std::string CommandWords(const std::vector<std::string>& args) {
    for (const char* withSub : {"arcv", "lzhuf", "inf2"}) {
        if (args.size() > 1 && args[0] == withSub) {
            return args[0] + " " + args[1];
        }
    }
    return args.empty() ? std::string() : args[0];
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

struct Outcome {
    int status = -1; // exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs the built quill with `args`, keeping its standard output and error in files in `dir` (a
// scratch directory); standard input is the file `stdinPath`, or an empty file. `whileRunning`
// is called once quill has started, before it is waited for (to feed a FIFO). No shell is
// involved, so arguments need no quoting.
inline Outcome RunQuill(const std::string& dir, const std::vector<std::string>& args,
                        const std::optional<std::string>& stdinPath = std::nullopt,
                        const std::function<void()>& whileRunning = {}) {
    static int runs = 0;
    const std::string tag = std::to_string(++runs);
    const std::string in = stdinPath ? *stdinPath : dir + "/empty-in." + tag;
    if (!stdinPath) {
        WriteBytes(in, "");
    }
    const std::string outPath = dir + "/stdout." + tag;
    const std::string errPath = dir + "/stderr." + tag;

    std::vector<std::string> words{kQuill};
    words.insert(words.end(), args.begin(), args.end());
    Outcome run;
#ifdef _WIN32
    const HANDLE process = qs::test::win32::Start(words, in, outPath, errPath);
    if (process == nullptr) {
        return run;
    }
    if (whileRunning) {
        whileRunning();
    }
    run.status = qs::test::win32::Wait(process);
#else
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, kQuill.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return run;
    }
    if (whileRunning) {
        whileRunning();
    }
    int raw = 0;
    if (::waitpid(pid, &raw, 0) == pid && WIFEXITED(raw)) {
        run.status = WEXITSTATUS(raw);
    }
#endif
    run.out = ReadBytes(outPath);
    run.err = ReadBytes(errPath);
    return run;
}

// A scratch directory per test, removed with everything in it.
class Scratch {
public:
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    bool Ok() const { return !dir_.path().empty(); }
    std::string operator/(const std::string& name) const { return dir_ / name; }

    // RunQuill with this directory.
    Outcome Quill(const std::vector<std::string>& args,
                  const std::optional<std::string>& stdinPath = std::nullopt,
                  const std::function<void()>& whileRunning = {}) {
        return RunQuill(dir_.path(), args, stdinPath, whileRunning);
    }

    // Names in the directory, or in its `folder`, other than `known` and the runs' own standard
    // stream files: what a command left behind (a scratch file of an output, say).
    std::vector<std::string> Strays(const std::vector<std::string>& known,
                                    const std::string& folder = "") const {
        std::vector<std::string> strays;
        const std::string listed = folder.empty() ? dir_.path() : dir_ / folder;
        for (const auto& entry : std::filesystem::directory_iterator(listed)) {
            const std::string name = entry.path().filename().string();
            const bool own = name.rfind("stdout.", 0) == 0 || name.rfind("stderr.", 0) == 0 ||
                             name.rfind("empty-in.", 0) == 0;
            if (!own && std::find(known.begin(), known.end(), name) == known.end()) {
                strays.push_back(name);
            }
        }
        return strays;
    }

private:
    qs::test::TempDir dir_;
};

using qs::test::MakeReadOnly;

// The plain fixture of quill's tests: skipped when quill is not built, a scratch directory each.
class QuillTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Exists(kQuill)) {
            GTEST_SKIP() << "quill is not built";
        }
        ASSERT_TRUE(dir_.Ok());
    }
    Scratch dir_;
};

} // namespace quilltest
