#include "script/document.h"

#include "script/container.h"
#include "util/fileio.h"
#include "util/read_whole.h"
#include "util/replace.h"
#include "util/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qs {

namespace {

// Header line "[name]" without building it, so names of any length are safe.
bool IsHeaderFor(std::string_view line, std::string_view name) {
    return line.size() == name.size() + 2 && line.front() == '[' && line.back() == ']' &&
           EqualsIgnoreCase(line.substr(1, name.size()), name);
}

// Where the next line end lies. One search per kind of end character, each kept until the
// scan passes it, so the text is searched about twice in all however its lines end (a search
// for both characters at once would test every byte against a set).
class LineEnds {
public:
    explicit LineEnds(std::string_view text) : text_(text) {}

    // The first CR or LF at or after `from`, or the text's size.
    std::size_t From(std::size_t from) {
        if (!lfSearched_ || lf_ < from) {
            lf_ = Find('\n', from);
            lfSearched_ = true;
        }
        if (!crSearched_ || cr_ < from) {
            cr_ = Find('\r', from);
            crSearched_ = true;
        }
        return std::min(lf_, cr_);
    }

private:
    std::size_t Find(char c, std::size_t from) const {
        if (from >= text_.size()) {
            return text_.size();
        }
        const void* hit = std::memchr(text_.data() + from, c, text_.size() - from);
        return hit == nullptr
                   ? text_.size()
                   : static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data());
    }

    std::string_view text_;
    std::size_t lf_ = 0;
    std::size_t cr_ = 0;
    bool lfSearched_ = false;
    bool crSearched_ = false;
};

// An upper bound of the lines `text` holds when they end in LF or CR LF, for reserving the list.
std::size_t CountLineFeeds(std::string_view text) {
    std::size_t count = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const void* hit = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        if (hit == nullptr) {
            break;
        }
        ++count;
        at = static_cast<const char*>(hit) + 1;
    }
    return count + 1;
}

// DOS "invalid data": the text is not a script.
constexpr int kDosInvalidData = ScriptDocument::kTextRefused;

// A NUL byte would end the text unseen, so a script holding one is refused with its offset.
Status CheckPlainText(std::string_view text) {
    const void* nul = std::memchr(text.data(), '\0', text.size());
    if (nul == nullptr) {
        return Success();
    }
    const auto offset = static_cast<std::size_t>(static_cast<const char*>(nul) - text.data());
    return FailedWith(kDosInvalidData, "holds a zero byte at offset " + std::to_string(offset) +
                                           "; a plain-text script holds none");
}

// Appends the kept lines of `text` as views into it: CR LF, a lone CR and a lone LF each end a
// line; blanks are trimmed; empty and ';' lines are dropped. Lines are kept whole.
void SplitInto(std::string_view text, std::vector<std::string_view>& lines) {
    lines.reserve(lines.size() + CountLineFeeds(text));
    LineEnds ends(text);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = ends.From(start);
        const auto line = TrimmedBlanks(text.substr(start, end - start));
        if (!line.empty() && line.front() != ';') {
            lines.push_back(line);
        }
        if (end == text.size()) {
            break;
        }
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
}

// A UTF-8 byte-order mark (Notepad writes one) would become part of the first section's name, so
// the installer would not find that section. The first kept line is the one checked, since it is
// what a save writes first: a text whose leading blank or comment lines hide the mark would
// otherwise load and then save as a text that does not.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Splits `text` onto `lines`, or leaves `lines` as they were when the first line it adds begins
// with a byte-order mark.
Status SplitRefusingMark(std::string_view text, std::vector<std::string_view>& lines) {
    const std::size_t before = lines.size();
    SplitInto(text, lines);
    if (lines.size() > before && lines[before].starts_with(kByteOrderMark)) {
        lines.resize(before);
        return FailedWith(kDosInvalidData,
                          "saved as UTF-8 with a byte-order mark; save it as ANSI text");
    }
    return Success();
}

// Far beyond any script; it only stops an endless source (a device, a pipe that never ends)
// from eating all memory.
constexpr std::size_t kMaxScriptFile = std::size_t{16} << 20;
constexpr std::uint16_t kDosNotEnoughMemory = 8;

// Reads the whole file, however long, through the DOS-style wrappers.
Status ReadWholeScript(const std::string& path, ByteBlock& text) {
    WholeBlock whole = ReadWholeBlock(path, kMaxScriptFile);
    if (!whole.ok()) {
        return FailedWith(whole.tooLarge ? kDosNotEnoughMemory : whole.error);
    }
    text = std::move(whole.bytes);
    return Success();
}

} // namespace

ScriptDocument::LineStore::LineStore(LineStore&& other) noexcept
    : blocks_(std::move(other.blocks_)), free_(std::exchange(other.free_, nullptr)),
      left_(std::exchange(other.left_, 0)) {}

ScriptDocument::LineStore& ScriptDocument::LineStore::operator=(LineStore&& other) noexcept {
    blocks_ = std::move(other.blocks_);
    free_ = std::exchange(other.free_, nullptr);
    left_ = std::exchange(other.left_, 0);
    return *this;
}

std::string_view ScriptDocument::LineStore::Adopt(ByteBlock block) {
    const std::size_t size = block.size();
    blocks_.push_back(block.Release());
    return {blocks_.back().get(), size};
}

std::string_view ScriptDocument::LineStore::Keep(std::string_view a, std::string_view b,
                                                 std::string_view c) {
    // Lines come a few dozen bytes at a time: blocks of this size hold a thousand or so.
    constexpr std::size_t kBlock = std::size_t{64} << 10;
    const std::size_t size = a.size() + b.size() + c.size();
    if (size > left_) {
        const std::size_t length = std::max(size, kBlock);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(length));
        free_ = blocks_.back().get();
        left_ = length;
    }
    char* const at = free_;
    char* out = std::copy(a.begin(), a.end(), at);
    out = std::copy(b.begin(), b.end(), out);
    std::copy(c.begin(), c.end(), out);
    free_ += size;
    left_ -= size;
    return {at, size};
}

ScriptDocument::ScriptDocument(const ScriptDocument& other) {
    lines_.reserve(other.lines_.size());
    for (const std::string_view line : other.lines_) {
        lines_.push_back(store_.Keep(line));
    }
}

ScriptDocument& ScriptDocument::operator=(const ScriptDocument& other) {
    if (this != &other) {
        ScriptDocument copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Status ScriptDocument::Load(const std::string& path, bool compressed) {
    if (compressed) {
        Expected<std::string> text = ReadCompressedScript(path);
        if (!text.ok()) {
            return std::move(text).status();
        }
        return LoadText(*text);
    }
    ByteBlock text;
    if (Status read = ReadWholeScript(path, text); !read.ok()) {
        return read;
    }
    return LoadText(std::move(text));
}

Status ScriptDocument::LoadText(std::string_view text) {
    if (Status clean = CheckPlainText(text); !clean.ok()) {
        return clean;
    }
    return SplitRefusingMark(store_.Keep(text), lines_);
}

Status ScriptDocument::LoadText(ByteBlock text) {
    if (Status clean = CheckPlainText(text.view()); !clean.ok()) {
        return clean;
    }
    return SplitRefusingMark(store_.Adopt(std::move(text)), lines_);
}

std::string ScriptDocument::Serialise() const {
    std::string out;
    std::size_t total = 0;
    for (const auto& line : lines_) {
        total += line.size() + 4;
    }
    out.reserve(total);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto& line = lines_[i];
        if (i > 0 && !line.empty() && line.front() == '[') {
            out += "\r\n";
        }
        out += TrimmedBlanks(line);
        out += "\r\n";
    }
    return out;
}

std::size_t ScriptDocument::SerialisedSize() const {
    std::size_t size = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view line = lines_[i];
        if (i > 0 && !line.empty() && line.front() == '[') {
            size += 2;
        }
        size += TrimmedBlanks(line).size() + 2;
    }
    return size;
}

// The text goes through the kit's replacement policy: a regular target is replaced by rename
// only once every byte is stored, so a failed save never costs the previous file.
Status ScriptDocument::Save(const std::string& path, bool compressed) const {
    if (lines_.empty()) {
        return Success();
    }
    const std::string text = Serialise();
    // A text the container cannot hold is refused before the target is touched.
    if (compressed) {
        if (std::string refusal = CompressedScriptRefusal(text.size()); !refusal.empty()) {
            return FailedWith(kScriptTooLongError, std::move(refusal));
        }
    }
    FileReplacement out;
    if (Status opened = out.Open(path); !opened.ok()) {
        return opened;
    }
    if (compressed) {
        const std::vector<std::string_view> pieces{text};
        if (Status written = WriteCompressedScript(out.handle(), pieces); !written.ok()) {
            return written; // the replacement is dropped unused
        }
    } else if (FileWrite(out.handle(), text.data(), static_cast<std::uint32_t>(text.size())) < 0) {
        return FailedWith(LastFileError != 0 ? LastFileError : DosError::kDiskFull);
    }
    return out.Commit();
}

int ScriptDocument::FindSection(std::string_view name) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (IsHeaderFor(lines_[i], name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::span<const std::string_view> ScriptDocument::SectionBody(std::string_view name) const {
    const int header = FindSection(name);
    if (header < 0) {
        return {};
    }
    const auto first = static_cast<std::size_t>(header) + 1;
    std::size_t end = first;
    while (end < lines_.size() && (lines_[end].empty() || lines_[end].front() != '[')) {
        ++end;
    }
    return std::span<const std::string_view>(lines_).subspan(first, end - first);
}

int ScriptDocument::CountEntries(std::string_view name) const {
    return static_cast<int>(SectionBody(name).size());
}

std::string ScriptDocument::GetKeyValue(std::string_view section, std::string_view key,
                                        std::string_view defaultText) const {
    const int header = FindSection(section);
    if (header < 0) {
        return std::string(defaultText);
    }
    // The scan runs past the body on purpose: it stops at the first line without a key,
    // which a following header always is.
    for (auto i = static_cast<std::size_t>(header) + 1; i < lines_.size(); ++i) {
        const std::string_view line = lines_[i];
        const auto equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            break;
        }
        if (EqualsIgnoreCase(line.substr(0, equals), key)) {
            return std::string(line.substr(equals + 1));
        }
    }
    return std::string(defaultText);
}

std::string ScriptDocument::GetNthValue(std::string_view section, int n,
                                        std::string_view defaultText) const {
    const auto body = SectionBody(section);
    if (n < 0 || static_cast<std::size_t>(n) >= body.size()) {
        return std::string(defaultText);
    }
    const std::string_view line = body[static_cast<std::size_t>(n)];
    const auto equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        return std::string(defaultText);
    }
    return std::string(line.substr(equals + 1));
}

std::string ScriptDocument::GetNthKey(std::string_view section, int n) const {
    const auto body = SectionBody(section);
    if (n < 0 || static_cast<std::size_t>(n) >= body.size()) {
        return {};
    }
    const std::string_view line = body[static_cast<std::size_t>(n)];
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    return std::string(line.substr(0, equals));
}

void ScriptDocument::SetKeyValue(std::string_view section, std::string_view key,
                                 std::string_view value) {
    int header = FindSection(section);
    if (header < 0) {
        lines_.push_back(store_.Keep("[", section, "]"));
        header = static_cast<int>(lines_.size()) - 1;
    }
    const auto bodyStart = static_cast<std::size_t>(header) + 1;
    const auto body = SectionBody(section);
    std::size_t place = body.size();
    for (std::size_t i = 0; i < body.size(); ++i) {
        const std::string_view line = body[i];
        const auto equals = line.find('=');
        const std::string_view lineKey =
            equals == std::string_view::npos ? std::string_view{} : line.substr(0, equals);
        if (EqualsIgnoreCase(lineKey, key)) {
            place = i;
            break;
        }
    }
    const std::string_view entry = store_.Keep(key, "=", value);
    const auto at = lines_.begin() + static_cast<std::ptrdiff_t>(bodyStart + place);
    if (place < body.size()) {
        *at = entry;
    } else {
        lines_.insert(at, entry);
    }
}

void ScriptDocument::AddEntry(std::string_view section, std::string_view key,
                              std::string_view value) {
    int header = FindSection(section);
    if (header < 0) {
        lines_.push_back(store_.Keep("[", section, "]"));
        header = static_cast<int>(lines_.size()) - 1;
    }
    const auto end = static_cast<std::size_t>(header) + 1 + SectionBody(section).size();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(end), store_.Keep(key, "=", value));
}

} // namespace qs
