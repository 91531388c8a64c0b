// Renders the main window, the settings dialogs and the help window into PNG files, for the
// documentation. Run offscreen: QT_QPA_PLATFORM=offscreen quillset-screenshots DIR [SCRIPT]
#include "controls/focus_style.h"
#include "controls/look3d.h"
#include "editor/help/help.h"
#include "editor/help/help_window.h"
#include "editor/main_window.h"
#include "editor/message_pump.h"
#include "editor/program_icon.h"
#include "editor/settings/settings_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {

// Showing the widget and processing pending events lets layout and painting finish before grab. On
// success the file's path is printed to stdout. On failure the error goes to stderr and false is
// returned, so the caller can carry on with the remaining shots.
bool Save(QWidget& widget, const QDir& dir, const QString& name) {
    widget.show();
    QCoreApplication::processEvents();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "quillset-screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    // A missing DIR argument exits with 2, while every other failure exits with 1.
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: quillset-screenshots DIR [SCRIPT]\n");
        return 2;
    }
    QDir dir(args.at(1));
    // mkpath(".") creates DIR and any missing parents, and it also succeeds when DIR already
    // exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "quillset-screenshots: cannot make %s\n", qPrintable(args.at(1)));
        return 1;
    }
    qs::InstallEditorMessagePump();
    // The look users get: the 3-D look library beside this program, when it is there.
    if (!qs::Load3dLook()) {
        qs::UsePlainFocusStyle();
    }
    QApplication::setWindowIcon(qs::ProgramIcon());
    bool ok = true;
    {
        qs::MainWindow window;
        if (args.size() > 2) {
            window.OpenCommandLineScript(QFile::encodeName(args.at(2)).toStdString());
        }
        // Save is evaluated before `&& ok`, so each later screenshot is still attempted after an
        // earlier one failed.
        ok = Save(window, dir, QStringLiteral("main_window")) && ok;
        const std::pair<int, const char*> dialogs[] = {
            {qs::DialogId::kBackground, "background"},
            {qs::DialogId::kReadMe, "readme_viewer"},
            {qs::DialogId::kBranding, "branding"},
            {qs::DialogId::kCustomProcessing, "custom_processing"},
        };
        for (const auto& [id, name] : dialogs) {
            // Each dialog edits the window's own project settings, so its controls show whatever
            // the script loaded.
            std::unique_ptr<qs::SettingsDialog> dialog =
                qs::MakeSettingsDialog(id, &window, window.Project().Settings);
            ok = Save(*dialog, dir, QString::fromLatin1(name)) && ok;
            // reject closes without StoreRecord, leaving the settings unchanged.
            dialog->reject();
        }
        // The help window is saved only if opening topic 18 actually left a current help window.
        qs::ShowHelp(&window, qs::HelpCommand::Context, 18);
        if (qs::HelpWindow* help = qs::CurrentHelpWindow()) {
            ok = Save(*help, dir, QStringLiteral("help_window")) && ok;
        }
        qs::CloseHelpWindow();
        window.MarkModified(false);
    }
    // The exit status is 0 only when every attempted save succeeded.
    return ok ? 0 : 1;
}
