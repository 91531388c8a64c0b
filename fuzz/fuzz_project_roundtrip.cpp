// Two round trips through the real saver and the real loader (files in a private scratch
// directory, read the way Open and Import read them):
//
//  1. The input as a plain script: what loads is saved and loaded again, and must come back
//     with the same contents (less what a round changes on purpose: see DropWhatIsNotSaved),
//     which must save as the same bytes.
//  2. The input as the makings of a project (every field, with values that can be written):
//     saved and loaded back, it must hold exactly what was built. This half has its own oracle,
//     so a loader that drops or misreads a field (every Overhead as 0, say) cannot agree with
//     itself and pass.
#include "project/project.h"
#include "project/script_io.h"
#include "project/script_values.h"
#include "scratch_files.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <string_view>

namespace {

struct Scratch {
    fuzzfiles::ScratchFolder folder{"fuzz_project_roundtrip"};
    std::string input = folder.File("in.txt");
    std::string saved = folder.File("saved.txt");
    std::string again = folder.File("again.txt");
};

Scratch& Files() {
    static Scratch scratch;
    return scratch;
}

std::string ReadFile(const std::string& path) {
    std::string bytes;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        return bytes;
    }
    char chunk[4096];
    for (std::size_t got = 0; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) {
        bytes.append(chunk, got);
    }
    std::fclose(in);
    return bytes;
}

[[noreturn]] void Fail(const char* what, const std::string& path) {
    std::fprintf(stderr, "%s\n--- saved script ---\n%s\n", what, ReadFile(path).c_str());
    std::abort();
}

// A plain script as the saver writes it: every CR is followed by an LF and every LF follows a
// CR, and no byte is NUL, whatever the keys and values held.
void CheckLineEnds(const std::string& path) {
    const std::string bytes = ReadFile(path);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool stray = bytes[i] == '\0' ||
                           (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) ||
                           (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'));
        if (stray) {
            Fail("a saved script holds a CR, LF or NUL outside a line end", path);
        }
    }
}

// --- 1: the input as a script ----------------------------------------------------------------

// What a save and a load change on purpose: the saver leaves out a Program Manager item without
// a command, an INI item's keyword without a section and its value without a keyword, an icon
// index without an icon file; a directory text loses the blanks at its end with its line, then
// the loader takes one trailing backslash off. Everything else must come back.
void DropWhatIsNotSaved(qs::InstallProject& project) {
    for (std::string& directory : project.Directories) {
        while (!directory.empty() && directory.back() == ' ') {
            directory.pop_back();
        }
        directory = qs::script_values::StripTrailingBackslash(directory);
    }
    for (int i = project.PmItems.Count() - 1; i >= 0; --i) {
        qs::PmItem& item = project.PmItems.At(i);
        if (item.Command.empty()) {
            project.PmItems.RemoveAt(i);
        } else if (item.IconFile.empty()) {
            item.IconIndex = 0;
        }
    }
    for (qs::IniItem& item : project.IniItems) {
        if (item.Section.empty()) {
            item.Keyword.clear();
        }
        if (item.Keyword.empty()) {
            item.Value.clear();
        }
    }
}

void ScriptRoundTrip(std::string_view text) {
    Scratch& files = Files();
    fuzzfiles::WriteFile(files.input, text);
    qs::InstallProject first;
    if (!qs::LoadProject(first, files.input, false).ok()) {
        return; // another version: nothing to save
    }
    // Whatever loads can be saved: a loaded key or value never holds a line end or a NUL.
    if (!qs::SaveProject(first, files.saved, false).ok()) {
        Fail("a script that loads is refused by the saver", files.input);
    }
    CheckLineEnds(files.saved);
    qs::InstallProject second;
    if (!qs::LoadProject(second, files.saved, false).ok()) {
        Fail("a saved script does not load", files.saved);
    }
    DropWhatIsNotSaved(first);
    if (!qs::SameContent(first, second)) {
        Fail("the saved script loads with other contents", files.saved);
    }
    // The same contents save as the same bytes: the reloaded project and the first one with
    // the changes of a round applied.
    if (!qs::SaveProject(second, files.again, false).ok() ||
        !qs::SaveProject(first, files.input, false).ok() ||
        ReadFile(files.again) != ReadFile(files.input)) {
        Fail("the same contents save as other bytes", files.again);
    }
}

// --- 2: the input as a project -----------------------------------------------------------------

// Texts from a small alphabet that holds the characters with a meaning in scripts (blank, quote,
// comma, equals, semicolon, bracket, backslash) and control characters that are not blanks
// (TAB, 01h, 1Ah, DEL), without blanks at either end, which a saved line loses.
std::string Text(FuzzedDataProvider& in, std::size_t maxLength = 24) {
    static constexpr std::string_view kAlphabet = "abzAZ09 .,\\:\"'=;[]-_%\t\t\x01\x1a\x7f";
    std::string text;
    const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, maxLength);
    for (std::size_t i = 0; i < length; ++i) {
        text += kAlphabet[in.ConsumeIntegralInRange<std::size_t>(0, kAlphabet.size() - 1)];
    }
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string NonEmptyText(FuzzedDataProvider& in) {
    std::string text = Text(in);
    return text.empty() ? std::string("x") : text;
}

std::string LowerText(FuzzedDataProvider& in) {
    return qs::script_values::ToLowerAscii(NonEmptyText(in));
}

// A list entry's name is the key of its line, which cannot be quoted.
std::string Key(FuzzedDataProvider& in) {
    std::string key = NonEmptyText(in);
    for (char& c : key) {
        if (c == '=') {
            c = '_';
        }
    }
    if (key.front() == '[' || key.front() == ';') {
        key.front() = 'k';
    }
    return key;
}

qs::ComponentEntry* AnyComponent(FuzzedDataProvider& in, qs::InstallProject& project) {
    return qs::ComponentByNumber(project,
                                 in.ConsumeIntegralInRange<int>(0, project.Components.Count()));
}

void BuildSettings(FuzzedDataProvider& in, qs::ApplicationSettings& settings) {
    qs::GeneralSettings& general = settings.General;
    general.Name = Text(in);
    general.Title = Text(in);
    general.Directory = Text(in);
    general.PmGroup = Text(in);
    general.RunPm = in.ConsumeBool();

    qs::BackgroundSettings& background = settings.Background;
    const int backgroundChoice = in.ConsumeIntegralInRange(0, 3);
    background.BackgroundNone = backgroundChoice == 0;
    background.BackgroundBitmap = backgroundChoice == 1;
    background.BackgroundDithered = backgroundChoice == 2;
    background.BackgroundTiled = backgroundChoice == 3;
    background.BitmapFile = Text(in);

    qs::ReadMeSettings& readMe = settings.ReadMe;
    readMe.ReadMeFile = Text(in);
    const int fontChoice = in.ConsumeIntegralInRange(0, 3);
    readMe.FontDefault = fontChoice == 0;
    readMe.FontSystem = fontChoice == 1;
    readMe.FontAnsi = fontChoice == 2;
    readMe.FontOem = fontChoice == 3;
    readMe.ResizeReadMe = in.ConsumeBool();
    readMe.ReadMeAtStart = in.ConsumeBool();

    // The .INI file and section belong to branding into an .INI file; without it they are not
    // part of the script.
    qs::BrandingSettings& brand = settings.Branding;
    brand.BrandSourceDisk = in.ConsumeBool();
    brand.BrandDestinationIni = in.ConsumeBool();
    if (brand.BrandDestinationIni) {
        brand.BrandIniFile = Text(in);
        brand.BrandSection = Text(in);
    }

    qs::CustomSettings& custom = settings.Custom;
    custom.InstallDll = Text(in);
    custom.InstallDllCompressed = !custom.InstallDll.empty() && in.ConsumeBool();
    custom.EndProgram = Text(in);
}

void BuildProject(FuzzedDataProvider& in, qs::InstallProject& project) {
    BuildSettings(in, project.Settings);
    for (int n = in.ConsumeIntegralInRange(0, 4); n > 0; --n) {
        project.Disks.Append(qs::DiskLabel{Text(in)});
    }
    for (int n = in.ConsumeIntegralInRange(0, 5); n > 0; --n) {
        project.Components.Append(qs::ComponentEntry{Text(in), 0, false});
    }
    for (int n = in.ConsumeIntegralInRange(0, 4); n > 0; --n) {
        std::string directory = LowerText(in);
        while (!directory.empty() && (directory.back() == '\\' || directory.back() == ' ')) {
            directory.pop_back();
        }
        project.Directories.push_back(directory.empty() ? std::string("d") : directory);
    }
    for (int n = in.ConsumeIntegralInRange(0, 6); n > 0; --n) {
        qs::FileEntry file;
        file.Name = Key(in);
        file.SourceName = LowerText(in);
        file.Size = in.ConsumeIntegral<std::int32_t>();
        file.Overhead = in.ConsumeIntegral<std::int32_t>();
        file.FileType =
            static_cast<qs::FileType>(in.ConsumeIntegralInRange<int>(0, qs::kFileTypeCount - 1));
        file.Component = AnyComponent(in, project);
        file.Disk = in.ConsumeIntegral<std::uint16_t>();
        file.Directory = in.ConsumeIntegral<std::uint16_t>();
        file.Archive = in.ConsumeBool();
        file.VersionCheck = qs::MakeVersionCheck(
            in.ConsumeIntegralInRange<int>(0, qs::kCopyRuleCount - 1), in.ConsumeBool());
        project.Files.Append(std::move(file));
    }
    for (int n = in.ConsumeIntegralInRange(0, 4); n > 0; --n) {
        // Each value is written only when the one before it is there.
        qs::IniItem item;
        item.Name = Key(in);
        item.Component = AnyComponent(in, project);
        item.IniFile = Text(in);
        item.Section = Text(in);
        item.Keyword = item.Section.empty() ? std::string() : Text(in);
        item.Value = item.Keyword.empty() ? std::string() : Text(in);
        project.IniItems.Append(std::move(item));
    }
    for (int n = in.ConsumeIntegralInRange(0, 4); n > 0; --n) {
        // An item without a command is not written; the icon index goes with an icon file.
        qs::PmItem item;
        item.Name = Key(in);
        item.Component = AnyComponent(in, project);
        item.Command = NonEmptyText(in);
        item.Directory = Text(in);
        item.IconFile = Text(in);
        item.IconIndex = item.IconFile.empty() ? 0 : in.ConsumeIntegral<std::int16_t>();
        project.PmItems.Append(std::move(item));
    }
}

void ProjectRoundTrip(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const bool compressed = in.ConsumeBool();
    qs::InstallProject built;
    qs::ClearProject(built);
    BuildProject(in, built);
    Scratch& files = Files();
    if (!qs::SaveProject(built, files.saved, compressed).ok()) {
        Fail("a project of writable values was not saved", files.saved);
    }
    if (!compressed) {
        CheckLineEnds(files.saved);
    }
    qs::InstallProject loaded;
    if (!qs::LoadProject(loaded, files.saved, compressed).ok()) {
        Fail("a saved project does not load", files.saved);
    }
    if (!qs::SameContent(built, loaded)) {
        Fail("the saved project loads with other contents", files.saved);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScriptRoundTrip(std::string_view(reinterpret_cast<const char*>(data), size));
    ProjectRoundTrip(data, size);
    return 0;
}
