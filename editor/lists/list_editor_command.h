// The Section menu's list editors, made for a command number and run modally on a project.
#pragma once

#include "editor/command_ids.h"

#include <memory>

class QWidget;

namespace qs {

class ListEditorDialog;
struct InstallProject;

// The list editor of a Section menu command (220 Disk Labels ... 260 PM Items) on `project`;
// null for any other number.
std::unique_ptr<ListEditorDialog> MakeListEditor(int commandId, QWidget* parent,
                                                 InstallProject& project);

// Runs the list editor of `commandId` (220 Disk Labels, 230 Components, 240 Files, 250 INI
// Items, 260 PM Items) modally on `parent`'s project. True when the dialog ran (the lists
// may have changed however it was closed); false when it could not be shown.
bool RunListEditor(int commandId, QWidget* parent, InstallProject& project);

} // namespace qs
