#include "editor/help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace qs {

#ifndef QUILLSET_HELP_DIR
#define QUILLSET_HELP_DIR "../share/quillset/help"
#endif

namespace {
constexpr const char* kHelpFileName = "quillset-help.html";
}

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setObjectName("Quillset_Help");
    setWindowTitle("Quillset Help");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    browser_->setOpenExternalLinks(true);
    resize(560, 480);
    // Escape closes help, as it closes a dialog, so the next keys reach the dialog again.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this); // parent-owned
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &HelpWindow::CloseAndReturn);
    const QString path = FindHelpDocument();
    if (!path.isEmpty()) {
        browser_->setSource(QUrl::fromLocalFile(path));
        loaded_ = true;
    } else {
        browser_->setHtml(
            "<h1>Quillset Help</h1><p>The help document (quillset-help.html) was not found "
            "beside the program.</p>");
    }
}

QString HelpWindow::FindHelpDocument() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    // Beside the program in the build folder; in the kit's help folder of an install.
    const QString candidates[] = {
        programDir.filePath(QString::fromLatin1(kHelpFileName)),
        QDir::cleanPath(programDir.filePath(QStringLiteral(QUILLSET_HELP_DIR "/") +
                                            QString::fromLatin1(kHelpFileName))),
    };
    for (const QString& path : candidates) {
        if (QFileInfo::exists(path)) {
            return path;
        }
    }
    return {};
}

QString HelpWindow::AnchorForContext(int context) {
    return QStringLiteral("context-%1").arg(context);
}

void HelpWindow::CloseAndReturn() {
    hide();
    if (QWidget* back = returnTo_.data(); back != nullptr && back->isVisible()) {
        back->raise();
        back->activateWindow();
    }
}

void HelpWindow::ShowTopic(const QString& anchor, QWidget* returnTo) {
    returnTo_ = returnTo != nullptr ? returnTo->window() : nullptr;
    anchor_ = anchor;
    show();
    raise();
    activateWindow();
    // Scroll once the window is laid out, so the topic lands at the top.
    if (loaded_) {
        browser_->scrollToAnchor(anchor);
    }
}

} // namespace qs
