// A scratch tree for the directory walk's tests, and the walk as a list of visits.
#pragma once

#include "common/temp_dir.h"
#include "util/fileio.h"
#include "util/search.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace qs {

inline constexpr std::uint8_t kFiles = FileAttr::kReadOnly | FileAttr::kHidden | FileAttr::kSystem |
                                       FileAttr::kArchive; // what Scan Disks asks for
inline constexpr std::uint8_t kFilesAndDirs = kFiles | FileAttr::kDirectory;

class SearchTree : public ::testing::Test {
protected:
    void SetUp() override { root_ = scratch_.path(); }
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
    void MakeDir(const std::string& relative) const {
        ASSERT_TRUE(std::filesystem::create_directory(Path(relative))) << relative;
    }
    void MakeFile(const std::string& relative, const std::string& contents = "x") const {
        std::ofstream out(Path(relative), std::ios::binary);
        out << contents;
    }
    // root: A.INF, b.txt, empty/, sub/ (deeper/ (y.txt), x.dat), .hidden
    void MakeSampleTree() const {
        MakeFile("b.txt", "bee");
        MakeFile("A.INF", "script");
        MakeFile(".hidden");
        MakeDir("sub");
        MakeFile("sub/x.dat", "12345");
        MakeDir("sub/deeper");
        MakeFile("sub/deeper/y.txt");
        MakeDir("empty");
    }

    using Visit = std::pair<std::string, std::string>; // directory relative to root, name
    std::vector<Visit> Walk(const std::string& pattern, std::uint8_t attributes, bool recurse,
                            bool parentsFirst, int* result = nullptr) const {
        std::vector<Visit> visits;
        const int code = SearchFiles(Path(pattern).c_str(), attributes, recurse, parentsFirst,
                                     [&](const std::string& directory, const DirEntry& entry) {
                                         visits.emplace_back(Relative(directory), entry.name);
                                         return true;
                                     })
                             .code;
        if (result != nullptr) {
            *result = code;
        }
        return visits;
    }
    // The walk names directories in the host's spelling; compared in '/' spelling.
    std::string Relative(const std::string& directory) const {
        const std::string generic = std::filesystem::path(directory).generic_string();
        if (generic == root_) {
            return ".";
        }
        return generic.substr(root_.size() + 1);
    }

    test::TempDir scratch_; // removed with everything in it, locked directories included
    std::string root_;
};

} // namespace qs
