// Fails the running Qt test, fast, when a modal dialog stays open: a message box that no fake
// answered, or a dialog whose accept was refused, would otherwise block its exec() until the
// test's time limit. The dialog is named in the failure and closed, so the test goes on; later
// dialogs of a test that failed this way are closed without waiting.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace qs::test {

// How long a modal dialog may stay open before the watchdog fails the test. Tests answer their
// dialogs within milliseconds.
inline constexpr int kModalDialogLimitMs = 3000;

inline QString DescribeModal(QWidget* widget) {
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->windowTitle().isEmpty()) {
        text += QStringLiteral(" \"") + widget->windowTitle() + QLatin1Char('"');
    }
    if (const auto* box = qobject_cast<QMessageBox*>(widget)) {
        text += QStringLiteral(" saying \"") + box->text() + QLatin1Char('"');
    }
    return text;
}

// Starts the watchdog for the life of the application. Call once, after QApplication exists
// (modal_watchdog.cpp does that for every test of a Qt test folder).
inline void WatchModalDialogs() {
    struct State {
        QPointer<QWidget> seen;
        QElapsedTimer since;
        QByteArray failedIn; // the test (and row) that already failed: no second wait there
    };
    auto state = std::make_shared<State>();
    // Owned by the application object, as Qt parents own their children.
    auto* timer =
        new QTimer(QCoreApplication::instance()); // NOLINT(cppcoreguidelines-owning-memory)
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, [state] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != state->seen) {
            state->seen = modal;
            state->since.start();
            return;
        }
        const QByteArray current =
            QByteArray(QTest::currentTestFunction()) + '/' + QByteArray(QTest::currentDataTag());
        if (modal == nullptr ||
            (current != state->failedIn && state->since.elapsed() < kModalDialogLimitMs)) {
            return;
        }
        const QByteArray message =
            (QStringLiteral("modal dialog still open after %1 ms: ").arg(kModalDialogLimitMs) +
             DescribeModal(modal))
                .toUtf8();
        state->seen = nullptr;
        state->failedIn = current;
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            // The base class's done(), past any refusal of the dialog's own accept or done.
            dialog->QDialog::done(QDialog::Rejected);
        } else {
            modal->close();
        }
    });
    timer->start();
}

} // namespace qs::test
