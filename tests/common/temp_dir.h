// A private scratch directory per test, removed with everything in it, whole-file reads and
// writes, and a read-only mark. Plain stdio and std::filesystem on purpose: the helpers must
// not depend on the code under test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace qs::test {

class TempDir {
public:
    // Throws when no directory can be made: an empty path would send the tests' files to "/".
    TempDir() {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, "%08x", random());
            const std::filesystem::path candidate = base / ("quillset-test-" + std::string(suffix));
            std::error_code error;
            // create_directory is false for a name that exists: draw again.
            if (std::filesystem::create_directory(candidate, error)) {
                std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::replace, error);
                path_ = candidate.generic_string();
            } else if (error) {
                break;
            }
        }
        if (path_.empty()) {
            throw std::runtime_error("cannot make a temporary directory under " + base.string());
        }
    }
    ~TempDir() {
        std::error_code ignored;
        // Read-only entries, and directories a test made unreadable, must not keep the
        // directory alive; each is opened up before the walk descends into it.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

namespace detail {
using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
inline File Open(const std::string& path, const char* mode) {
    return {std::fopen(path.c_str(), mode), &std::fclose};
}
} // namespace detail

// Replaces the file with `bytes`; false when it cannot be opened or not everything was stored.
inline bool WriteFile(const std::string& path, std::string_view bytes) {
    detail::File out = detail::Open(path, "wb");
    if (!out) {
        return false;
    }
    // An empty view may have no data pointer at all, which fwrite must not be given.
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size();
    return std::fclose(out.release()) == 0 && written;
}

// The whole file; empty when it cannot be opened.
inline std::string ReadFile(const std::string& path) {
    std::string bytes;
    const detail::File in = detail::Open(path, "rb");
    if (!in) {
        return bytes;
    }
    char chunk[4096];
    for (std::size_t got = 0; (got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0;) {
        bytes.append(chunk, got);
    }
    return bytes;
}

// Takes every write permission away: a read-only file on every host.
inline void MakeReadOnly(const std::string& path) {
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
}

} // namespace qs::test
