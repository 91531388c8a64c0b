/*
 * Implements the editor's single main window, which owns the EditorSession and the FileCommands
 * built on it. The constructor lays out the fields, menus and window accelerators, registers the
 * window to receive progress and messages from project loading and saving, and fills the fields
 * from the new session. Menu actions and shortcuts both end in RunCommand, which hands File
 * commands to commands_, runs Scan Disks, help and About itself, and passes every other number to
 * RunSectionCommand. Closing the window, the desktop session ending and a handed-over script all
 * go through the same save prompt, and only user edits raise the modified flag.
 */
#include "editor/main_window.h"

#include "controls/look3d.h"
#include "controls/ui_services.h"
#include "editor/about_dialog.h"
#include "editor/caption.h"
#include "editor/help/help.h"
#include "editor/program_icon.h"
#include "editor/scan/scan_disks_command.h"
#include "editor/section_commands.h"
#include "editor/widgets/centre.h"
#include "editor/widgets/field_edit.h"
#include "editor/widgets/modal_focus.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSessionManager>
#include <QShortcut>

namespace qs {

namespace {

constexpr const char* kInfFilter = "INF Files (*.INF *.inf)";
constexpr const char* kTextFilter = "Text Files (*.TXT *.txt)";
constexpr const char* kAllFilter = "All Files (*)";

// Converts between Qt strings and the session's byte strings with Qt's file name encoding; ToPath
// is the inverse, used for dialogs and captions.
std::string FromPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
QString ToPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Maps the project messages' icons onto the message box's; any value outside the three listed
// cases gets no icon.
MsgIcon ToMsgIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Stop:
        return MsgIcon::Error;
    case MessageIcon::Exclamation:
        return MsgIcon::Warning;
    case MessageIcon::Information:
        return MsgIcon::Information;
    }
    return MsgIcon::None;
}

} // namespace

// session_ is declared before commands_, so it is fully constructed when commands_ receives it;
// the session starts in the process's current directory.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), session_(FromPath(QDir::currentPath())), commands_(session_, *this) {
    setObjectName(QStringLiteral("Quillset_Main"));
    setWindowTitle(QStringLiteral("Quillset for Tarnwell"));
    // CustomizeWindowHint limits the frame to the listed buttons, so there is no maximize button;
    // showEvent then fixes the size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpID", DialogId::kMainWindow);
    setWindowIcon(ProgramIcon());
    BuildFields();
    BuildMenus();
    BuildAccelerators();
    // Project I/O reports its progress captions and messages back to this window through the
    // private ProgressObserver and MessageSink bases.
    ProjectIoHooks hooks;
    hooks.progress = this;
    hooks.messages = this;
    session_.SetHooks(hooks);

    // The new session's settings and name: untitled, and unmodified as the session starts.
    TransferToControls();
    ShowTitle();

    // commitDataRequest comes only from a GUI application; under a plain core application the end
    // of the desktop session is not watched.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, &MainWindow::OnCommitData);
    }
}

MainWindow::~MainWindow() {
    // Also closes the help window when the window is destroyed without going through closeEvent.
    CloseHelpWindow();
}

// Lays out one label and edit per spec, label in column 0 and edit in column 1 on rows 0 to 3,
// with the Run PM box in column 1 of row 4; the ids match Field().
void MainWindow::BuildFields() {
    auto* central = new QWidget(this); // parent-owned
    auto* grid = new QGridLayout(central);
    struct FieldSpec {
        const char* label;
        int id;
        bool lowerCase;
        QLineEdit** slot;
    };
    // Only the directory field is created with lowerCase set; slot points at the member that keeps
    // each edit.
    const FieldSpec specs[] = {
        {"Application &Name:", 100, false, &name_},
        {"Installation &Title:", 110, false, &title_},
        {"Default &Directory:", 120, true, &directory_},
        {"Default PM &Group:", 130, false, &pmGroup_},
    };
    int row = 0;
    for (const FieldSpec& spec : specs) {
        QLineEdit* edit = MakeFieldEdit(central, spec.id, spec.lowerCase);
        edit->setMinimumWidth(240);
        auto* label = new QLabel(QString::fromLatin1(spec.label), central); // parent-owned
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        // Typing (not the program filling the field) marks the project changed.
        connect(edit, &QLineEdit::textEdited, this, [this] { MarkModified(true); });
        *spec.slot = edit;
        ++row;
    }
    // clicked, unlike toggled, fires only on a user click, so setChecked in TransferToControls
    // leaves the project unmodified.
    runPm_ = new QCheckBox(QStringLiteral("R&un PM"), central); // parent-owned
    runPm_->setProperty("controlId", 140);
    connect(runPm_, &QCheckBox::clicked, this, [this] { MarkModified(true); });
    grid->addWidget(runPm_, row, 1);
    setCentralWidget(central);
}

// Records the action in actions_ under its command number, replacing any earlier action for the
// same number, so that MenuAction and EnableMenuCommand can find it.
QAction* MainWindow::AddItem(QMenu* menu, const char* text, int command) {
    // The text after the tab only shows the accelerator; the keys themselves are the window's
    // accelerators, which keep working whatever state the menu item was left in.
    QAction* action = menu->addAction(QString::fromLatin1(text));
    action->setProperty("commandId", command);
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    actions_[command] = action;
    return action;
}

void MainWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    AddItem(file, "&New\tCtrl+N", Command::kNew);
    AddItem(file, "&Open...\tCtrl+O", Command::kOpen);
    AddItem(file, "&Save\tCtrl+S", Command::kSave);
    AddItem(file, "Save &as...", Command::kSaveAs);
    file->addSeparator();
    AddItem(file, "Scan &Disks...", Command::kScanDisks);
    file->addSeparator();
    AddItem(file, "&Import...", Command::kImport);
    AddItem(file, "&Export...", Command::kExport);
    file->addSeparator();
    // Alt+F4 has no shortcut here: the window system closes the window, which reaches closeEvent
    // just as File > Exit does.
    AddItem(file, "E&xit\tAlt+F4", Command::kExit);

    QMenu* section = menuBar()->addMenu(QStringLiteral("&Section"));
    AddItem(section, "&Background...", Command::kBackground);
    AddItem(section, "&ReadMe Viewer...", Command::kReadMe);
    section->addSeparator();
    AddItem(section, "&Disk Labels...", Command::kDiskLabels);
    AddItem(section, "&Components...", Command::kComponents);
    AddItem(section, "&Files...", Command::kFiles);
    section->addSeparator();
    AddItem(section, "&INI Items...", Command::kIniItems);
    AddItem(section, "&PM Items...", Command::kPmItems);
    section->addSeparator();
    AddItem(section, "Bra&nding...", Command::kBranding);
    section->addSeparator();
    AddItem(section, "C&ustom Processing...", Command::kCustomProcessing);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    AddItem(help, "&Help\tF1", Command::kHelp);
    AddItem(help, "&Contents\tShift+F1", Command::kHelpContents);
    AddItem(help, "&Using help", Command::kHelpOnHelp);
    help->addSeparator();
    AddItem(help, "&About Quillset...", Command::kAbout);

    // Updates the grayed items just before any of the three menus opens, so their state follows
    // the current project.
    for (QMenu* menu : {file, section, help}) {
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::UpdateMenus);
    }
}

// These shortcuts fire while any widget in this window has focus; Shift+F1 and F1 are separate
// sequences, so each reaches its own command.
void MainWindow::BuildAccelerators() {
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), Command::kNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), Command::kOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), Command::kSave},
        {QKeySequence(Qt::SHIFT | Qt::Key_F1), Command::kHelpContents},
        {QKeySequence(Qt::Key_F1), Command::kHelp},
    };
    for (const auto& [sequence, command] : keys) {
        auto* shortcut = new QShortcut(sequence, this); // parent-owned
        shortcut->setContext(Qt::WindowShortcut);
        // The binding is copied into cmd because C++17 lambdas cannot capture a structured binding
        // by name.
        connect(shortcut, &QShortcut::activated, this, [this, cmd = command] { RunCommand(cmd); });
    }
}

QAction* MainWindow::MenuAction(int command) const {
    const auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::EnableMenuCommand(int command, bool enable) {
    if (QAction* action = MenuAction(command)) {
        action->setEnabled(enable);
    }
}

void MainWindow::UpdateMenus() {
    // Disk Labels needs at least one disk, Files at least one file, and Save a file name; an
    // untitled session must go through Save As.
    EnableMenuCommand(Command::kDiskLabels, !Project().Disks.empty());
    EnableMenuCommand(Command::kFiles, !Project().Files.empty());
    EnableMenuCommand(Command::kSave, !CurrentFileName().empty());
}

// Control ids are those given in BuildFields; the check box 140 and any other id give nullptr.
QLineEdit* MainWindow::Field(int controlId) const {
    switch (controlId) {
    case 100:
        return name_;
    case 110:
        return title_;
    case 120:
        return directory_;
    case 130:
        return pmGroup_;
    default:
        return nullptr;
    }
}

// Exit calls close() rather than quitting, so the close query in closeEvent decides; numbers not
// listed here go to the section commands.
void MainWindow::RunCommand(int command) {
    switch (command) {
    case Command::kNew:
        commands_.New();
        break;
    case Command::kOpen:
        commands_.Open();
        break;
    case Command::kSave:
        commands_.Save();
        break;
    case Command::kSaveAs:
        commands_.SaveAs();
        break;
    case Command::kImport:
        commands_.Import();
        break;
    case Command::kExport:
        commands_.Export();
        break;
    case Command::kExit:
        close();
        break;
    case Command::kScanDisks:
        RunScanDisks(session_, *this);
        break;
    case Command::kHelp:
        ShowHelp(this, HelpCommand::Context, HelpContextForDialog(DialogId::kMainWindow));
        break;
    case Command::kHelpContents:
        ShowHelp(this, HelpCommand::Contents);
        break;
    case Command::kHelpOnHelp:
        ShowHelp(this, HelpCommand::HelpOnHelp);
        break;
    case Command::kAbout:
        RunAboutBox(this);
        break;
    default:
        qs::RunSectionCommand(command, session_, *this);
        break;
    }
}

// Always records the file as the compressed form, whatever form it was read in, then refreshes the
// caption.
void MainWindow::SetTitle(const std::string& path) {
    session_.SetFile(path, ScriptForm::Compressed);
    ShowTitle();
}

void MainWindow::ShowTitle() {
    setWindowTitle(ToPath(MainCaption(CurrentFileName())));
}

void MainWindow::OpenCommandLineScript(const std::string& path, bool eitherForm) {
    commands_.OpenCommandLine(path, eitherForm);
}

// A cancelled save prompt leaves the current session and its file untouched, and the named script
// is not loaded.
void MainWindow::OpenHandedOverScript(const std::string& path, bool eitherForm) {
    if (commands_.SavePrompt()) {
        commands_.OpenCommandLine(path, eitherForm);
    }
}

bool MainWindow::CloseQuery() {
    return commands_.SavePrompt();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The session's question, when it was asked, counts as this close's query as long as
    // nothing changed since; otherwise ask now.
    if (session_.MayClose([this] { return CloseQuery(); })) {
        // The help window closes only when the close is accepted; a refused close keeps it open.
        CloseHelpWindow();
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Enter in a field does nothing: a window that is the whole program must not end on the
    // key that finishes a line. Escape leaves as File > Exit does, through the close query.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // With KeypadModifier masked off, the keypad's Enter counts as unmodified; any other modifier
    // lets every key through to QMainWindow.
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            return;
        case Qt::Key_Escape:
            event->accept();
            RunCommand(Command::kExit);
            return;
        default:
            break;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only on the first show: fixing the size to the size hint makes the window unresizable, then
    // it is centred with no owner and given the 3D look when that is active; later shows keep its
    // position.
    if (!centred_) {
        centred_ = true;
        setFixedSize(sizeHint());
        CentreWindow(nullptr, this);
        if (Is3dLookActive()) {
            Look3dWindow(this);
        }
    }
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Made active under a modal dialog by a click, or by Qt passing on the activation of a
        // window it blocks (the Scan Disks progress window, activated just as the next prompt
        // comes up): the keys belong to the dialog.
        PassActivationToModal(this);
    }
}

bool MainWindow::SessionMayEnd(bool interactionAllowed) {
    // The same query as every other way of closing.
    return session_.MayEndSession(interactionAllowed, [this] { return CloseQuery(); });
}

void MainWindow::OnCommitData(QSessionManager& manager) {
    // allowsInteraction() is called only when there are unsaved changes, so an unmodified editor
    // never asks the session manager for interaction; when interaction was granted, release()
    // hands it back after the question.
    const bool interaction = IsModified() && manager.allowsInteraction();
    const bool mayEnd = SessionMayEnd(interaction);
    if (interaction) {
        manager.release();
    }
    if (!mayEnd) {
        // When the session refuses, the whole desktop shutdown is cancelled.
        manager.cancel();
    }
}

SavePromptAnswer MainWindow::AskToSave() {
    MessageRequest request;
    request.text = QString::fromLatin1(FileMessage::kSavePrompt);
    request.caption = QString::fromLatin1(kAppName);
    request.icon = MsgIcon::Question;
    request.buttons = MsgButtons::YesNoCancel;
    // Cancel is the default, and any answer other than Yes or No, such as closing the box, counts
    // as Cancel.
    request.defaultButton = MsgAnswer::Cancel;
    switch (Ui().ShowMessage(this, request)) {
    case MsgAnswer::Yes:
        return SavePromptAnswer::Yes;
    case MsgAnswer::No:
        return SavePromptAnswer::No;
    default:
        return SavePromptAnswer::Cancel;
    }
}

std::optional<std::string> MainWindow::ChooseFile(const FileChoice& choice) {
    const FileDialogInfo info = DialogInfo(choice.kind);
    FileDialogRequest request;
    request.title = QString::fromLatin1(info.title);
    // The same list for every command, in this order; each command starts on its own filter.
    request.filters = {QString::fromLatin1(kInfFilter), QString::fromLatin1(kTextFilter),
                       QString::fromLatin1(kAllFilter)};
    // filterIndex counts from 1 while selectedFilter counts from 0, so index 2 starts the dialog
    // on Text Files.
    request.selectedFilter = info.filterIndex - 1;
    request.directory = ToPath(choice.folder);
    request.fileName = ToPath(choice.proposedName);
    // The commands ask about replacing a file themselves, with one question for every case.
    request.confirmOverwrite = false;
    const QString path =
        info.open ? Ui().GetOpenFileName(this, request) : Ui().GetSaveFileName(this, request);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return FromPath(path);
}

bool MainWindow::MayReplace(const std::string& path) {
    const QFileInfo file(ToPath(path));
    // A path with no existing file may be written without asking; for an existing file the default
    // answer is No.
    if (!file.exists()) {
        return true;
    }
    MessageRequest request;
    request.text = QString::fromLatin1(FileMessage::kReplacePrompt).arg(file.fileName());
    request.caption = QString::fromLatin1(kAppName);
    request.icon = MsgIcon::Warning;
    request.buttons = MsgButtons::YesNo;
    request.defaultButton = MsgAnswer::No;
    return Ui().ShowMessage(this, request) == MsgAnswer::Yes;
}

void MainWindow::ShowFileMessage(const std::string& text) {
    MessageRequest request;
    request.text = TextToQt(text);
    request.caption = QString::fromLatin1(kAppName);
    request.icon = MsgIcon::Information;
    request.buttons = MsgButtons::Ok;
    Ui().ShowMessage(this, request);
}

// setText emits textChanged but not textEdited, and setChecked does not emit clicked, so none of
// the connections made in BuildFields fire here.
void MainWindow::TransferToControls() {
    const GeneralSettings& general = Project().Settings.General;
    name_->setText(TextToQt(general.Name));
    title_->setText(TextToQt(general.Title));
    directory_->setText(TextToQt(general.Directory));
    pmGroup_->setText(TextToQt(general.PmGroup));
    runPm_->setChecked(general.RunPm);
}

void MainWindow::TransferFromControls() {
    GeneralSettings& general = Project().Settings.General;
    SetField(general.Name, TextFromQt(name_->text()));
    SetField(general.Title, TextFromQt(title_->text()));
    SetField(general.Directory, TextFromQt(directory_->text()));
    SetField(general.PmGroup, TextFromQt(pmGroup_->text()));
    general.RunPm = runPm_->isChecked();
}

void MainWindow::FocusFirstField() {
    name_->setFocus();
}

void MainWindow::BeginBusy() {
    // The closed file dialog may have uncovered the window: paint it before the work starts.
    repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void MainWindow::EndBusy() {
    // Override cursors stack, so each BeginBusy needs exactly one EndBusy to bring the normal
    // cursor back.
    QApplication::restoreOverrideCursor();
}

void MainWindow::SetCaption(std::string_view text) {
    // "Loading - name" and "Saving - name" come once per entry: tens of thousands of caption
    // changes would keep the window manager busy long after the work is done, so an entry is
    // shown only when the last one has been up a while. Every other caption is shown.
    constexpr qint64 kEntryCaptionMs = 50;
    // Example: with entry captions every 10 ms, the first is shown, those at 10 to 40 ms are
    // skipped, and the one at 50 ms is shown and restarts the timer; a caption without " - "
    // invalidates the timer, so the next entry shows at once.
    const bool entry = text.find(" - ") != std::string_view::npos;
    if (entry && entryCaption_.isValid() && entryCaption_.elapsed() < kEntryCaptionMs) {
        return;
    }
    if (entry) {
        entryCaption_.start();
    } else {
        entryCaption_.invalidate();
    }
    setWindowTitle(TextToQt(std::string(text)));
}

void MainWindow::RestoreCaption() {
    // After loading or saving, the caption goes back to the file name, replacing whatever entry
    // caption was shown last.
    ShowTitle();
}

void MainWindow::ShowMessage(std::string_view text, MessageIcon icon) {
    MessageRequest request;
    request.text = TextToQt(std::string(text));
    // Unlike the file messages, no caption is set, and the icon comes through ToMsgIcon.
    request.icon = ToMsgIcon(icon);
    request.buttons = MsgButtons::Ok;
    Ui().ShowMessage(this, request);
}

} // namespace qs
