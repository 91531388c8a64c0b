/*
 * Builds each editor dialog from its caption over one shared fixture, for tests that treat all
 * dialogs alike. The constructor fills a small settings object, a project and a disk prompt. A
 * static caption-to-maker table then turns a caption into a fresh dialog with no parent that reads
 * those fields, and Names lists the table's keys. Makers take the fixture by reference, so a test
 * may change its fields before calling Make and the dialog will see the change.
 */
#include "dialog_helpers.h"

#include "editor/about_dialog.h"
#include "editor/command_ids.h"
#include "editor/lists/list_dialogs.h"
#include "editor/lists/list_editor_command.h"
#include "editor/scan/scan_dialogs.h"
#include "editor/settings/settings_dialogs.h"

#include <functional>
#include <map>

namespace qs::test {

// Each list gets at least one entry and each settings page gets a file name, so every dialog opens
// with something to show. Each radio pair has one side cleared and the other set.
DialogFixture::DialogFixture() {
    settings.Background = BackgroundSettings{};
    settings.Background.BackgroundDithered = false;
    settings.Background.BackgroundBitmap = true;
    settings.Background.BitmapFile = "splash.bmp";
    settings.ReadMe.FontDefault = false;
    settings.ReadMe.FontAnsi = true;
    settings.ReadMe.ReadMeFile = "readme.txt";
    settings.Branding.BrandIniFile = "app.ini";
    settings.Custom.InstallDll = "setup.dll";
    project.Disks.Append(DiskLabel{"Disk 1"});
    project.Components.Append(ComponentEntry{"Program", 0, false});
    project.Components.Append(ComponentEntry{"Help", 0, false});
    FileEntry file;
    file.Name = "app.exe";
    file.SourceName = "app.ex_";
    file.Size = 1500;
    file.VersionCheck = VersionCheck::IfNewer;
    project.Files.Append(std::move(file));
    project.IniItems.Append(IniItem{"Path", nullptr, "app.ini", "Settings", "Path", "%d"});
    PmItem item;
    item.Name = "App";
    item.Command = "app.exe";
    item.Directory = "%d";
    project.PmItems.Append(std::move(item));
    prompt.offeredLabels = {"Disk 1"};
    prompt.label = "Disk 1";
    prompt.path = "/tmp";
}

namespace {

using Maker = std::function<std::unique_ptr<QDialog>(DialogFixture&)>;

// Built on the first call and kept for the program's life. std::map keeps the captions in QString
// order, which compares code units, so Names gives "About" first and "Scan Disks" before "Scan
// progress".
const std::map<QString, Maker>& Makers() {
    static const std::map<QString, Maker> makers = {
        {"Background",
         [](DialogFixture& f) {
             return MakeSettingsDialog(DialogId::kBackground, nullptr, f.settings);
         }},
        {"ReadMe Viewer",
         [](DialogFixture& f) {
             return MakeSettingsDialog(DialogId::kReadMe, nullptr, f.settings);
         }},
        {"Branding",
         [](DialogFixture& f) {
             return MakeSettingsDialog(DialogId::kBranding, nullptr, f.settings);
         }},
        {"Custom Processing",
         [](DialogFixture& f) {
             return MakeSettingsDialog(DialogId::kCustomProcessing, nullptr, f.settings);
         }},
        {"Disk Labels",
         [](DialogFixture& f) { return MakeListEditor(Command::kDiskLabels, nullptr, f.project); }},
        {"Components",
         [](DialogFixture& f) {
             // Only this maker prepares the project before building its dialog. It runs on every
             // Make, so the editor sees usage worked out from the fixture's project as it stands
             // at that moment.
             ComputeComponentUsage(f.project);
             return MakeListEditor(Command::kComponents, nullptr, f.project);
         }},
        {"Files",
         [](DialogFixture& f) { return MakeListEditor(Command::kFiles, nullptr, f.project); }},
        {"INI Items",
         [](DialogFixture& f) { return MakeListEditor(Command::kIniItems, nullptr, f.project); }},
        {"PM Items",
         [](DialogFixture& f) { return MakeListEditor(Command::kPmItems, nullptr, f.project); }},
        {"Scan Disks",
         [](DialogFixture& f) { return std::make_unique<ScanOptionsDialog>(nullptr, f.options); }},
        {"Insert Disk",
         [](DialogFixture& f) { return std::make_unique<InsertDiskDialog>(nullptr, f.prompt); }},
        {"About",
         [](DialogFixture&) {
             return std::make_unique<AboutDialog>(nullptr, QStringLiteral("About Quillset"),
                                                  QStringLiteral("Quillset - v3.00"), AboutFacts{});
         }},
        {"Scan progress", [](DialogFixture&) { return std::make_unique<ProgressDialog>(nullptr); }},
    };
    return makers;
}

} // namespace

// The captions come out in the table's sorted order, not the order they are written in.
QStringList DialogFixture::Names() {
    QStringList names;
    for (const auto& [name, maker] : Makers()) {
        names << name;
    }
    return names;
}

// Returns a new dialog on each call, owned by the caller and not yet shown. An unknown caption
// finds no maker and yields nullptr.
std::unique_ptr<QDialog> DialogFixture::Make(const QString& name) {
    const auto it = Makers().find(name);
    return it != Makers().end() ? it->second(*this) : nullptr;
}

} // namespace qs::test
