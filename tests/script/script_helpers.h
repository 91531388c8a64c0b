// Helpers of the script tests: documents from lines, whole files, compressed scripts written in
// pieces.
#pragma once

#include "common/temp_dir.h"
#include "script/container.h"
#include "script/document.h"
#include "util/fileio.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

using Lines = std::vector<std::string>;

inline void Write(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(test::WriteFile(path, bytes));
}

// The document's lines as strings of their own, to compare and to keep beyond the document.
inline Lines LinesOf(const ScriptDocument& doc) {
    return Lines(doc.Lines().begin(), doc.Lines().end());
}

inline ScriptDocument Document(const Lines& lines) {
    ScriptDocument doc;
    for (const auto& line : lines) {
        doc.AppendLine(line);
    }
    return doc;
}

// Writes pieces with WriteCompressedScript into a new file.
inline Status WritePieces(const std::string& path, const std::vector<std::string_view>& pieces) {
    const FileHandle file = FileCreate(path.c_str(), 0);
    EXPECT_NE(file, kInvalidHandle);
    Status result = WriteCompressedScript(file, pieces);
    FileClose(file);
    return result;
}

// How many names a directory holds: a save leaves nothing beside its target.
inline std::size_t EntriesIn(const std::string& directory) {
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(directory)) {
        ++entries;
    }
    return entries;
}

// Text of at least `size` bytes in script lines, ending in CR LF.
inline std::string ScriptText(std::size_t size) {
    std::string text;
    for (int n = 0; text.size() < size; ++n) {
        text += "FILE" + std::to_string(n) + "=README.TXT,0,1,0,," + std::to_string(n * 7) + "\r\n";
    }
    return text;
}

} // namespace qs
