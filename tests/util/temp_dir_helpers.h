// A private scratch directory per test, removed with everything in it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace qs::test {

// Copying is deleted, so no two objects can remove the same directory.
class TempDir {
public:
    // mkdtemp rewrites the XXXXXX in the pattern's own buffer. If it fails, path_ stays empty and
    // the destructor does nothing.
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillset-util-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempDir() {
        if (path_.empty()) {
            return;
        }
        // Every filesystem error is collected here and dropped, so the destructor never throws.
        std::error_code ignored;
        // Read-only entries inside must not keep the directory alive.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            // Adding owner rwx to each entry leaves its other bits alone. For a directory this
            // happens before increment descends into it, so even a mode-0 directory can be listed
            // in time.
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
        // The root gets the same treatment in case a test locked it.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Plain stdio on purpose: the helpers must not depend on the code under test.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    // When the file cannot be opened, nothing is written and nothing is reported, so the caller
    // only sees the missing contents.
    if (out == nullptr) {
        return;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

inline std::string ReadBytes(const std::string& path) {
    std::string bytes;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    if (in == nullptr) {
        return bytes;
    }
    char chunk[4096];
    std::size_t got = 0;
    // The file is read in 4096-byte chunks until fread returns 0.
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        bytes.append(chunk, got);
    }
    std::fclose(in);
    return bytes;
}

} // namespace qs::test
