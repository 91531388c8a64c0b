/*
 * A top-level window that shows one HTML help document in a text browser. It looks for the
 * document beside the program, then in the install's help folder, and shows a short built-in page
 * when neither exists. ShowTopic remembers the asking window, places the help beside it, raises it
 * and scrolls to the topic's anchor. Escape hides the help and reactivates that window. The root
 * frame keeps a bottom margin as tall as the viewport, so any anchor, including the last, can
 * scroll to the top.
 */
#include "editor/help/help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace qs {

#ifndef QUILLSET_HELP_DIR
#define QUILLSET_HELP_DIR "../share/quillset/help"
#endif

namespace {
constexpr const char* kHelpFileName = "quillset-help.html";
constexpr int kGap = 8;
} // namespace

// Tries right of the asker, then left, each with an 8-pixel gap, and otherwise goes flush against
// the screen edge on the side with more room; the result is then clamped onto the screen. Example:
// asker spans 100..499, screen 0..1919, help 560 wide. Room on the right is 1919-499-8 = 1412, so
// x = 499+1+8 = 508.
QPoint HelpPlacement(const QRect& asker, const QSize& help, const QRect& screen) {
    const int roomRight = screen.right() - asker.right() - kGap;
    const int roomLeft = asker.left() - screen.left() - kGap;
    int x = 0;
    if (roomRight >= help.width()) {
        x = asker.right() + 1 + kGap;
    } else if (roomLeft >= help.width()) {
        x = asker.left() - kGap - help.width();
    } else if (roomRight >= roomLeft) {
        x = screen.right() + 1 - help.width();
    } else {
        x = screen.left();
    }
    x = std::max(screen.left(), std::min(x, screen.right() + 1 - help.width()));
    // The top lines up with the asker's top, is pulled up so the bottom stays on screen, and is
    // never above the screen's top.
    const int y =
        std::max(screen.top(), std::min(asker.top(), screen.bottom() + 1 - help.height()));
    return {x, y};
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
        // Only a real document has anchors, so ShowTopic scrolls only when this is set.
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

void HelpWindow::KeepRoomBelowTheEnd() {
    QTextFrame* root = browser_->document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    const int room = browser_->viewport()->height();
    if (format.bottomMargin() != room) {
        format.setBottomMargin(room);
        root->setFrameFormat(format);
    }
}

void HelpWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    KeepRoomBelowTheEnd();
}

void HelpWindow::PlaceBeside(const QWidget* asker) {
    if (asker == nullptr) {
        return;
    }
    const QRect askerFrame = asker->frameGeometry();
    // A visible window that does not overlap the asker stays put; a hidden one, or one covering
    // the asker, is moved.
    if (isVisible() && !frameGeometry().intersects(askerFrame)) {
        return; // where the user left it, and the asking window is in sight
    }
    const QScreen* screen = asker->screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    // The frame is only known once the window has been shown; before, the window's own size.
    QSize frame = frameGeometry().size();
    // Before the first show, the frame can be reported smaller than the widget. The widget's size
    // is then used, so the decoration comes out as zero.
    if (frame.width() < width() || frame.height() < height()) {
        frame = size();
    }
    const QSize decoration = frame - size();
    // Narrower when the screen has no room at either side of the asking window.
    const int widest =
        std::max(askerFrame.left() - area.left(), area.right() - askerFrame.right()) - kGap;
    if (frame.width() > widest && widest >= minimumSizeHint().width() + decoration.width()) {
        resize(widest - decoration.width(), height());
        frame.setWidth(widest);
    }
    move(HelpPlacement(askerFrame, frame, area));
}

void HelpWindow::ShowTopic(const QString& anchor, QWidget* returnTo) {
    // The asker's top-level window is remembered, not the widget, so Escape reactivates the whole
    // dialog.
    returnTo_ = returnTo != nullptr ? returnTo->window() : nullptr;
    anchor_ = anchor;
    PlaceBeside(returnTo_.data());
    show();
    raise();
    activateWindow();
    if (loaded_) {
        // Every topic from its start: the room below the end lets the last ones reach the top.
        if (QLayout* box = layout()) {
            // The layout is activated first so the browser has its final viewport height before
            // the margin is taken from it, even on the first show.
            box->activate();
        }
        KeepRoomBelowTheEnd();
        browser_->scrollToAnchor(anchor);
    }
}

} // namespace qs
