// Loads arbitrary bytes as a plain script and walks the arguments of every line, as the
// project loader does with list entries. Nothing may crash, every kept line must be one the
// splitting rule can produce, and the lines must write and read back unchanged.
#include "scratch_files.h"
#include "script/document.h"
#include "util/args.h"
#include "util/text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct Scratch {
    fuzzfiles::ScratchFolder folder{"fuzz_document_split"};
    std::string input = folder.File("in.txt");
    std::string again = folder.File("again.txt");
};

Scratch& Files() {
    static Scratch scratch;
    return scratch;
}

// Every argument lies inside the line, each starts after the one before, and the walk ends.
// Whether the first line a load keeps (CR, LF or CR LF end lines; blank and ';' lines are not
// kept) begins with a UTF-8 byte-order mark: such a text is refused.
bool FirstKeptLineIsMarked(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = qs::TrimmedBlanks(text.substr(0, end));
        if (!line.empty() && line.front() != ';') {
            return line.starts_with("\xEF\xBB\xBF");
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return false;
}

void WalkArguments(std::string_view line) {
    qs::ArgWalker walker(line);
    const char* previous = nullptr;
    int count = 0;
    while (const auto arg = walker.Next()) {
        if (arg->data() < line.data() || arg->data() + arg->size() > line.data() + line.size() ||
            (previous != nullptr && arg->data() <= previous) ||
            static_cast<std::size_t>(++count) > line.size()) {
            std::abort();
        }
        previous = arg->data();
    }
    qs::ArgList list;
    const bool any = qs::MakeArgList(line, list);
    if (qs::CountArgs(line) != count || list.Count() != count || any != (count > 0)) {
        std::abort();
    }
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Text(i).size() > line.size()) {
            std::abort();
        }
    }

    // The fields of an entry value, split on blanks and commas.
    qs::FieldWalker fields(line);
    std::size_t total = 0;
    int fieldCount = 0;
    while (const auto field = fields.Next(fieldCount % 2 == 0 ? ',' : ' ')) {
        total += field->size();
        if (total > line.size() || static_cast<std::size_t>(++fieldCount) > line.size() + 1) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Scratch& files = Files();
    fuzzfiles::WriteFile(files.input, std::string_view(reinterpret_cast<const char*>(data), size));
    qs::ScriptDocument document;
    // A readable file is refused only for a byte-order mark at its start or a zero byte, and
    // then with the reason.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto zero = input.find('\0');
    // A zero byte is seen first.
    const bool marked = zero == std::string_view::npos && FirstKeptLineIsMarked(input);
    if (const qs::Status loaded = document.Load(files.input, false); !loaded.ok()) {
        if (marked) {
            if (loaded.reason.find("byte-order mark") == std::string::npos ||
                !document.Lines().empty()) {
                std::abort();
            }
            return 0;
        }
        if (zero == std::string_view::npos ||
            loaded.reason.find("offset " + std::to_string(zero) + ";") == std::string::npos ||
            !document.Lines().empty()) {
            std::abort();
        }
        return 0;
    }
    if (marked || zero != std::string_view::npos) {
        std::abort();
    }
    for (const std::string_view line : document.Lines()) {
        if (line.empty() || line.front() == ';' || line.front() == ' ' || line.back() == ' ' ||
            line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos ||
            line.size() > size) {
            std::abort();
        }
        WalkArguments(line);
        const auto equals = line.find('=');
        if (equals != std::string_view::npos) {
            WalkArguments(line.substr(equals + 1));
        }
    }

    // Section lookups over whatever came out.
    for (const std::string_view line : document.Lines()) {
        if (line.size() < 2 || line.front() != '[' || line.back() != ']') {
            continue;
        }
        const std::string_view name = line.substr(1, line.size() - 2);
        if (document.FindSection(name) < 0) {
            std::abort();
        }
        const int entries = document.CountEntries(name);
        for (int n = 0; n < entries; ++n) {
            const std::string key = document.GetNthKey(name, n);
            const std::string value = document.GetNthValue(name, n, "");
            (void)document.GetKeyValue(name, key, "");
            WalkArguments(value);
        }
    }

    // The kept lines write out and read back unchanged.
    const std::string text = document.Serialise();
    fuzzfiles::WriteFile(files.again, text);
    qs::ScriptDocument again;
    if (!again.Load(files.again, false).ok() || again.Lines() != document.Lines()) {
        std::abort();
    }

    // The lines view the text the document read: they stay valid, and the same, while lines
    // are added, when the document is moved, and in a copy that outlives it.
    const std::vector<std::string> before(document.Lines().begin(), document.Lines().end());
    const std::vector<std::string_view> views = document.Lines();
    const std::string_view first =
        document.Lines().empty() ? std::string_view{} : document.Lines().front();
    for (int n = 0; n < 64; ++n) {
        document.AddEntry("FUZZ", "K" + std::to_string(n), first);
    }
    document.SetKeyValue("FUZZ", "K0", first);
    qs::ScriptDocument moved = std::move(document);
    std::unique_ptr<qs::ScriptDocument> copy;
    {
        const qs::ScriptDocument held = moved;
        copy = std::make_unique<qs::ScriptDocument>(held);
    }
    const auto& lines = copy->Lines();
    if (lines.size() < before.size() + 1 ||
        !std::equal(before.begin(), before.end(), views.begin(), views.end()) ||
        !std::equal(moved.Lines().begin(), moved.Lines().end(), lines.begin(), lines.end())) {
        std::abort();
    }
    return 0;
}
