// A UiServices stand-in for widget tests, installed for its lifetime: it records message boxes
// (with their parent and, for a text field, what was selected in it while the box was up),
// file dialogs and beeps instead of showing anything. Message boxes take the queued answers in
// order (Ok when none is left); file dialogs take the queued paths in order (an empty path, or
// none left, cancels).
#pragma once

#include "controls/ui_services.h"

#include <QLineEdit>
#include <QList>
#include <QString>
#include <QStringList>

namespace qs::test {

struct ShownMessage : MessageRequest {
    QWidget* parent = nullptr;
    QString selectedWhileShown; // the selection of the parent text field while it was shown
};

struct ShownFileDialog {
    FileDialogRequest request;
    bool open = false;
};

class FakeUi : public UiServices {
public:
    FakeUi() { SetUiServices(this); }
    ~FakeUi() override { SetUiServices(nullptr); }
    FakeUi(const FakeUi&) = delete;
    FakeUi& operator=(const FakeUi&) = delete;

    MsgAnswer ShowMessage(QWidget* parent, const MessageRequest& request) override {
        ShownMessage shown;
        static_cast<MessageRequest&>(shown) = request;
        shown.parent = parent;
        if (const auto* edit = qobject_cast<QLineEdit*>(parent)) {
            shown.selectedWhileShown = edit->selectedText();
        }
        messages.append(shown);
        return answers.isEmpty() ? MsgAnswer::Ok : answers.takeFirst();
    }
    QString GetOpenFileName(QWidget* /*parent*/, const FileDialogRequest& request) override {
        return NextPath(request, true);
    }
    QString GetSaveFileName(QWidget* /*parent*/, const FileDialogRequest& request) override {
        return NextPath(request, false);
    }
    void Beep() override { ++beeps; }
    bool MouseButtonsSwapped() override { return swapped; }

    QStringList MessageTexts() const {
        QStringList texts;
        for (const ShownMessage& message : messages) {
            texts.append(message.text);
        }
        return texts;
    }

    QList<MsgAnswer> answers;
    QStringList paths;
    QList<ShownMessage> messages;
    QList<ShownFileDialog> fileDialogs;
    int beeps = 0;
    bool swapped = false;

private:
    QString NextPath(const FileDialogRequest& request, bool open) {
        fileDialogs.append({request, open});
        return paths.isEmpty() ? QString() : paths.takeFirst();
    }
};

} // namespace qs::test
