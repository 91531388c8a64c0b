// The editor's main window: the general settings of the script in four fields and a check
// box, the menus that reach every other command, and the one project of the run with its
// file name and modified flag.
#pragma once

#include "editor/command_ids.h"
#include "editor/file_commands.h"
#include "project/observer.h"
#include "project/project.h"

#include <QMainWindow>
#include <map>
#include <string>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QSessionManager;

namespace qs {

class MainWindow : public QMainWindow,
                   private FileCommandHost,
                   private ProgressObserver,
                   private MessageSink {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    InstallProject& Project() { return project_; }
    const std::string& CurrentFileName() const { return fileName_; }
    bool IsModified() const { return modified_; }
    void MarkModified(bool modified) {
        modified_ = modified;
        ++changes_;
    }
    // The directory Scan Disks offers first.
    const std::string& ScanPath() const { return scanPath_; }
    void SetScanPath(const std::string& path) { scanPath_ = path; }
    // Copies the four fields and the check box into the general settings, as a save does.
    void TakeFieldsIntoSettings() { TransferFromControls(); }

    // Runs a menu or accelerator command by its number.
    void RunCommand(int command);
    // The menu item of a command, or nullptr.
    QAction* MenuAction(int command) const;
    // Enables (or grays) the menu item of a command.
    void EnableMenuCommand(int command, bool enable);
    // Grays "&Disk Labels...", "&Files..." and "&Save" when they have nothing to work on;
    // runs whenever a menu is about to open.
    void UpdateMenus();

    // FileName := path (kept as given, so the file can be found again on case-sensitive
    // hosts) and the caption from it.
    void SetTitle(const std::string& path) override;
    void ClearProject();
    bool LoadProject(const std::string& path, bool compressed);
    bool SaveProject(const std::string& path, bool compressed);

    // Loads the script named on the command line (plain text), as at start.
    void OpenCommandLineScript(const std::string& path);

    // Whether the window may close: asks to save pending changes. Every way of closing runs it.
    bool CloseQuery();

    // The session is ending: the close query when the session lets the program ask, else
    // a refusal while there are unsaved changes. True when the session may end; the window
    // then closes without asking again unless something changes first.
    bool SessionMayEnd(bool interactionAllowed);

    // The fields, by control identifier (100, 110, 120, 130), and the check box 140.
    QLineEdit* Field(int controlId) const;
    QCheckBox* RunPmBox() const { return runPm_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildFields();
    void BuildMenus();
    void BuildAccelerators();
    QAction* AddItem(QMenu* menu, const char* text, int command);
    void RunSectionCommand(int command);
    void OnCommitData(QSessionManager& manager);

    // FileCommandHost
    SavePromptAnswer AskToSave() override;
    std::optional<std::string> ChooseFile(FileDialogKind kind) override;
    void ShowFileMessage(const char* text) override;
    void ClearProjectData() override;
    void TransferToControls() override;
    void TransferFromControls() override;
    bool LoadFile(const std::string& path, bool compressed) override;
    bool SaveFile(const std::string& path, bool compressed) override;
    const std::string& FileName() const override { return fileName_; }
    bool Modified() const override { return modified_; }
    void SetModified(bool modified) override { MarkModified(modified); }
    void FocusFirstField() override;
    void BeginBusy() override;
    void EndBusy() override;

    // ProgressObserver
    void SetCaption(std::string_view text) override;
    void RestoreCaption() override;

    // MessageSink
    void ShowMessage(std::string_view text, MessageIcon icon) override;

    InstallProject project_;
    std::string fileName_;
    std::string scanPath_;
    bool modified_ = false;
    // Set when the session's shutdown question was answered yes; good only while changes_
    // still equals approvedChange_.
    bool closeApproved_ = false;
    unsigned changes_ = 0;
    unsigned approvedChange_ = 0;
    bool centred_ = false;
    FileCommands commands_;

    QLineEdit* name_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* directory_ = nullptr;
    QLineEdit* pmGroup_ = nullptr;
    QCheckBox* runPm_ = nullptr;
    std::map<int, QAction*> actions_;
};

} // namespace qs
