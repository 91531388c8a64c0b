// The editor's main window: shows the session of the run (the general settings of its script
// in four fields and a check box, its file name in the caption) and routes the commands of its
// menus and accelerators to the File commands, the section dialogs and Scan Disks.
#pragma once

#include "editor/command_ids.h"
#include "editor/editor_session.h"
#include "editor/file_commands.h"
#include "editor/section_host.h"
#include "project/observer.h"

#include <QElapsedTimer>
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
                   private SectionHost,
                   private ProgressObserver,
                   private MessageSink {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    EditorSession& Session() { return session_; }
    const EditorSession& Session() const { return session_; }
    // Shorthands for the session's parts.
    InstallProject& Project() { return session_.Project(); }
    const std::string& CurrentFileName() const { return session_.FileName(); }
    bool IsModified() const { return session_.Modified(); }
    void MarkModified(bool modified) { session_.SetModified(modified); }
    const std::string& ScanPath() const { return session_.ScanPath(); }
    void SetScanPath(const std::string& path) { session_.SetScanPath(path); }

    // Runs a menu or accelerator command by its number.
    void RunCommand(int command);
    // The menu item of a command, or nullptr.
    QAction* MenuAction(int command) const;
    // Enables (or grays) the menu item of a command.
    void EnableMenuCommand(int command, bool enable);
    // Grays "&Disk Labels...", "&Files..." and "&Save" when they have nothing to work on;
    // runs whenever a menu is about to open.
    void UpdateMenus();

    // Names the session's file (a compressed script, as after Open or Save As) and shows it
    // in the caption.
    void SetTitle(const std::string& path);

    // Loads the script named on the command line (plain text), as at start.
    void OpenCommandLineScript(const std::string& path, bool eitherForm = false);
    // Loads a script that a later start named, after the question whether to save changes.
    void OpenHandedOverScript(const std::string& path, bool eitherForm);

    // Whether the window may close: asks to save pending changes. Every way of closing runs it.
    bool CloseQuery();

    // The desktop session is ending: the session decides, with the close query as its
    // question (EditorSession::MayEndSession).
    bool SessionMayEnd(bool interactionAllowed);

    // The session's general settings into the fields. Only typing marks the project changed:
    // this never touches the modified flag.
    void TransferToControls() override;

    // The fields, by control identifier (100, 110, 120, 130), and the check box 140.
    QLineEdit* Field(int controlId) const;
    QCheckBox* RunPmBox() const { return runPm_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildFields();
    void BuildMenus();
    void BuildAccelerators();
    QAction* AddItem(QMenu* menu, const char* text, int command);
    void OnCommitData(QSessionManager& manager);

    // FileCommandHost
    SavePromptAnswer AskToSave() override;
    std::optional<std::string> ChooseFile(const FileChoice& choice) override;
    bool MayReplace(const std::string& path) override;
    void ShowFileMessage(const std::string& text) override;
    void TransferFromControls() override;
    void ShowTitle() override;
    void FocusFirstField() override;
    void BeginBusy() override;
    void EndBusy() override;

    // SectionHost
    QWidget* DialogParent() override { return this; }
    void TakeFieldsIntoSettings() override { TransferFromControls(); }

    // ProgressObserver
    void SetCaption(std::string_view text) override;
    void RestoreCaption() override;

    // MessageSink
    void ShowMessage(std::string_view text, MessageIcon icon) override;

    EditorSession session_;
    bool centred_ = false;
    // Since the last caption of one entry being loaded or saved; invalid before the first.
    QElapsedTimer entryCaption_;
    FileCommands commands_;

    QLineEdit* name_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* directory_ = nullptr;
    QLineEdit* pmGroup_ = nullptr;
    QCheckBox* runPm_ = nullptr;
    std::map<int, QAction*> actions_;
};

} // namespace qs
