// An installation script held as an ordered list of lines: bracketed section headers and
// key=value entries, read by key or by position. Lives for one load or one save.
#pragma once

#include "util/read_whole.h"
#include "util/status.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

class ScriptDocument {
public:
    ScriptDocument() = default;
    ScriptDocument(ScriptDocument&&) noexcept = default;
    ScriptDocument& operator=(ScriptDocument&&) noexcept = default;
    // A copy holds copies of the lines.
    ScriptDocument(const ScriptDocument& other);
    ScriptDocument& operator=(const ScriptDocument& other);
    ~ScriptDocument() = default;

    // Failure code of a text the document refuses (a zero byte, a byte-order mark at its start):
    // DOS "invalid data". Its reason says where, and how to put it right.
    static constexpr int kTextRefused = 13;

    // Appends the file's kept lines (trimmed, no blank or ';' lines). Fails with the DOS code
    // when the file cannot be read, and refuses a text holding a NUL byte (the rest of the text
    // would be lost unseen); the reason says why in words when the code does not. `compressed`
    // selects the INF2 container instead of plain text. CR LF, a lone CR and a lone LF each end
    // a line; long lines are kept whole. On failure the document is left as it was.
    [[nodiscard]] Status Load(const std::string& path, bool compressed);
    // Appends the kept lines of a script text already in memory, by the same rules. A text
    // holding a NUL byte is refused, naming its offset, and nothing is appended. The first form
    // copies the text, the second keeps the block itself.
    [[nodiscard]] Status LoadText(std::string_view text);
    [[nodiscard]] Status LoadText(ByteBlock text);
    // Fails with the DOS error code, and with a reason where the code alone does not say it (a
    // text too long for the container). An empty document writes nothing and counts as saved.
    // Written by the kit's replacement policy (util/replace.h): a regular target is replaced only
    // once everything is written, so a failed save leaves the previous file as it was; a link keeps
    // pointing at the saved file; a read-only target or a missing directory fails before anything
    // is written.
    [[nodiscard]] Status Save(const std::string& path, bool compressed) const;

    int FindSection(std::string_view name) const;
    int CountEntries(std::string_view name) const;
    // The body lines of a section (empty when it is missing); for callers that walk a whole
    // section once instead of asking by position.
    std::span<const std::string_view> SectionBody(std::string_view name) const;

    std::string GetKeyValue(std::string_view section, std::string_view key,
                            std::string_view defaultText) const;
    std::string GetNthValue(std::string_view section, int n, std::string_view defaultText) const;
    std::string GetNthKey(std::string_view section, int n) const;
    void SetKeyValue(std::string_view section, std::string_view key, std::string_view value);
    void AddEntry(std::string_view section, std::string_view key, std::string_view value);

    // The lines, as views into the texts the document read and its own copies of the lines
    // added since; valid while the document lives and its lines are not changed.
    const std::vector<std::string_view>& Lines() const { return lines_; }
    void AppendLine(std::string_view line) { lines_.push_back(store_.Keep(line)); }
    // Inserts a line before position `at` (at the end when `at` is the line count).
    void InsertLine(std::size_t at, std::string_view line) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), store_.Keep(line));
    }
    // Inserts key + "=" + value before position `at`, built in place.
    void InsertEntry(std::size_t at, std::string_view key, std::string_view value) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                      store_.Keep(key, "=", value));
    }

    // The exact bytes the plain form writes: each line trimmed and ended with CR LF, with an
    // empty line before every section header but the first line.
    std::string Serialise() const;
    // Serialise().size(), without building the text.
    std::size_t SerialisedSize() const;

private:
    // Owns the bytes the lines view: whole texts read by Load and blocks that the lines added
    // by the saver are copied into, one after the other (no allocation of a line's own). Blocks
    // never move, so the views stay valid when the document is moved; a copy copies its lines.
    class LineStore {
    public:
        LineStore() = default;
        LineStore(LineStore&& other) noexcept;
        LineStore& operator=(LineStore&& other) noexcept;
        LineStore(const LineStore&) = delete;
        LineStore& operator=(const LineStore&) = delete;
        ~LineStore() = default;

        // A view of `block`'s bytes, which the store keeps from now on.
        std::string_view Adopt(ByteBlock block);
        // A copy of the pieces, one after the other.
        std::string_view Keep(std::string_view a, std::string_view b = {}, std::string_view c = {});

    private:
        std::vector<std::unique_ptr<char[]>> blocks_;
        char* free_ = nullptr; // where the next kept line goes
        std::size_t left_ = 0; // bytes free there
    };

    LineStore store_;
    std::vector<std::string_view> lines_;
};

} // namespace qs
