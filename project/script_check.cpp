// What a save refuses: keys that would not read back and keys or values holding a byte that
// ends a line or the text.
#include "project/script_io.h"
#include "project/script_sections.h"
#include "project/script_values.h"

#include <string_view>
#include <vector>

namespace qs {

namespace sv = script_values;
using namespace script_sections;

// A name reads back only when KeyProblem finds nothing to object to.
bool KeyReadsBack(std::string_view name) {
    return KeyProblem(name) == nullptr;
}

const char* KeyProblem(std::string_view name) {
    // The tests run in this order and the first that fails gives the reason, so "[a=b" is reported
    // for its "[" and not for its "=".
    if (name.empty()) {
        return "the name is empty";
    }
    if (name.find_first_of("\r\n") != std::string_view::npos) {
        return "the name holds a line end";
    }
    if (name.find('\0') != std::string_view::npos) {
        return "the name holds a zero byte";
    }
    if (name.front() == '[') {
        return "the name begins with \"[\", which would end the section";
    }
    if (name.front() == ';') {
        return "the name begins with \";\", which would make the line a comment";
    }
    if (name.front() == ' ') {
        return "the name begins with a blank";
    }
    // The key ends at the first "=", so an "=" inside the name would move the rest of the name
    // into the value.
    if (name.find('=') != std::string_view::npos) {
        return "the name holds \"=\"";
    }
    return nullptr;
}

// Walks every text a save would write and lists each one that could not be written as one line,
// with its section, 1-based entry number and key. An empty result means the project can be saved.
// The entry number counts entries in the project's list, not lines in the script.
std::vector<LoadProblem> FindUnwritableEntries(const InstallProject& project) {
    // Counts this walk in the tally that ProjectWalks returns.
    ++ProjectWalks().checked;
    std::vector<LoadProblem> problems;
    const auto report = [&problems](LoadProblemKind kind, std::string_view section, int entry,
                                    std::string_view key, std::string detail) {
        problems.push_back(
            LoadProblem{kind, std::string(section), entry, std::string(key), std::move(detail)});
    };
    // A value as written: nothing that ends its line or the text.
    const auto value = [&report](std::string_view section, int entry, std::string_view key,
                                 const char* what, std::string_view text) {
        // The report carries the offending text and the byte that LineBreakingByte names.
        if (const char* byte = sv::LineBreakingByte(text); byte != nullptr) {
            report(LoadProblemKind::LineBreakingByte, section, entry, key,
                   std::string(what) + " \"" + std::string(text) + "\" holds " + byte);
        }
    };
    // A list entry's name, written as the key of its line.
    const auto name = [&report](std::string_view section, int entry, std::string_view key) {
        if (const char* why = KeyProblem(key); why != nullptr) {
            // A key holding a line-breaking byte is filed under that kind, with KeyProblem's
            // reason as the detail; any other key problem is KeyNotReadable.
            report(sv::LineBreakingByte(key) != nullptr ? LoadProblemKind::LineBreakingByte
                                                        : LoadProblemKind::KeyNotReadable,
                   section, entry, key, why);
        }
    };

    const ApplicationSettings& settings = project.Settings;
    value(kApplication, 0, "NAME", "the value", settings.General.Name);
    value(kApplication, 0, "TITLE", "the value", settings.General.Title);
    value(kApplication, 0, "DIRECTORY", "the value", settings.General.Directory);
    value(kApplication, 0, "PM GROUP", "the value", settings.General.PmGroup);
    value(kApplication, 0, "BITMAP FILE", "the value", settings.Background.BitmapFile);
    value(kApplication, 0, "README FILE", "the value", settings.ReadMe.ReadMeFile);
    const BrandingSettings& brand = settings.Branding;
    // The branding texts are checked only when a flag is set, because only then is a BRANDING line
    // written.
    if (brand.BrandSourceDisk || brand.BrandDestinationIni) {
        value(kApplication, 0, "BRANDING", "the .INI file", brand.BrandIniFile);
        value(kApplication, 0, "BRANDING", "the section", brand.BrandSection);
    }
    value(kApplication, 0, "INSTALL DLL", "the value", settings.Custom.InstallDll);
    value(kApplication, 0, "END PROGRAM", "the value", settings.Custom.EndProgram);

    for (int i = 0; i < project.Disks.Count(); ++i) {
        // Disk keys count from 0 while the entry number counts from 1, so disk key "0" is entry 1.
        value(kDisks, i + 1, std::to_string(i), "the label", project.Disks.At(i).Label);
    }
    for (int i = 0; i < project.Components.Count(); ++i) {
        // Component and directory keys are numbers from 1 and always read back, so only their
        // texts are checked.
        value(kComponents, i + 1, std::to_string(i + 1), "the name", project.Components.At(i).Name);
    }
    for (std::size_t i = 0; i < project.Directories.size(); ++i) {
        const int entry = static_cast<int>(i) + 1;
        value(kDirectories, entry, std::to_string(entry), "the text", project.Directories[i]);
    }
    int entry = 0;
    for (const FileEntry& file : project.Files) {
        ++entry;
        name(kFiles, entry, file.Name);
        value(kFiles, entry, file.Name, "the source name", file.SourceName);
    }
    entry = 0;
    for (const IniItem& item : project.IniItems) {
        ++entry;
        name(kIniItems, entry, item.Name);
        value(kIniItems, entry, item.Name, "the .INI file", item.IniFile);
        // Mirrors the writer, which stops at the first empty section or keyword, so texts that are
        // never written are never checked.
        if (!item.Section.empty()) {
            value(kIniItems, entry, item.Name, "the section", item.Section);
            if (!item.Keyword.empty()) {
                value(kIniItems, entry, item.Name, "the keyword", item.Keyword);
                value(kIniItems, entry, item.Name, "the value", item.Value);
            }
        }
    }
    entry = 0;
    for (const PmItem& item : project.PmItems) {
        ++entry;
        // Items without a command are left out of the saved script, so their name and texts cannot
        // stop a save.
        if (item.Command.empty()) {
            continue; // not written
        }
        name(kPmItems, entry, item.Name);
        value(kPmItems, entry, item.Name, "the command", item.Command);
        value(kPmItems, entry, item.Name, "the directory", item.Directory);
        value(kPmItems, entry, item.Name, "the icon file", item.IconFile);
    }
    return problems;
}

} // namespace qs
