// The editor's numbers in one place: the commands of the menus and accelerators, and the
// resource numbers of its windows and dialogs (which are also their "HelpID"). A Section
// command has the number of the dialog it opens.
#pragma once

namespace qs {

// Resource numbers of the windows and dialogs.
namespace DialogId {
inline constexpr int kMainWindow = 100;
inline constexpr int kBackground = 200;
inline constexpr int kReadMe = 210;
inline constexpr int kDiskLabels = 220;
inline constexpr int kComponents = 230;
inline constexpr int kFiles = 240;
inline constexpr int kIniItems = 250;
inline constexpr int kPmItems = 260;
inline constexpr int kBranding = 270;
inline constexpr int kCustomProcessing = 290;
inline constexpr int kScanOptions = 300;
inline constexpr int kScanProgress = 310;
inline constexpr int kInsertDisk = 320;
} // namespace DialogId

// Menu and accelerator command numbers.
namespace Command {
inline constexpr int kNew = 100;
inline constexpr int kOpen = 110;
inline constexpr int kSave = 120;
inline constexpr int kSaveAs = 130;
inline constexpr int kScanDisks = 140;
inline constexpr int kImport = 150;
inline constexpr int kExport = 160;
inline constexpr int kExit = 24340;
inline constexpr int kBackground = DialogId::kBackground;
inline constexpr int kReadMe = DialogId::kReadMe;
inline constexpr int kDiskLabels = DialogId::kDiskLabels;
inline constexpr int kComponents = DialogId::kComponents;
inline constexpr int kFiles = DialogId::kFiles;
inline constexpr int kIniItems = DialogId::kIniItems;
inline constexpr int kPmItems = DialogId::kPmItems;
inline constexpr int kBranding = DialogId::kBranding;
inline constexpr int kCustomProcessing = DialogId::kCustomProcessing;
inline constexpr int kHelpContents = 900;
inline constexpr int kHelpOnHelp = 910;
inline constexpr int kHelp = 920;
inline constexpr int kAbout = 999;
} // namespace Command

} // namespace qs
