// A UiServices stand-in that records beeps and messages instead of showing anything, plus small
// pixel helpers shared by the control tests.
#pragma once

#include "controls/ui_services.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QString>
#include <vector>

namespace qs::test {

class FakeUi final : public UiServices {
public:
    FakeUi();
    ~FakeUi() override;
    FakeUi(const FakeUi&) = delete;
    FakeUi& operator=(const FakeUi&) = delete;

    MsgAnswer ShowMessage(QWidget* parent, const MessageRequest& request) override;
    QString GetOpenFileName(QWidget* parent, const FileDialogRequest& request) override;
    QString GetSaveFileName(QWidget* parent, const FileDialogRequest& request) override;
    void Beep() override { ++beeps; }
    bool MouseButtonsSwapped() override { return swapped; }

    int beeps = 0;
    bool swapped = false;
    std::vector<MessageRequest> messages;
    std::vector<QWidget*> messageParents;
    // What the focus widget was while each message was shown.
    std::vector<QString> selectedWhileShown;
};

// A palette in which every role the controls read has its own colour, so that a role mixed up
// with another shows as a wrong pixel.
QPalette DistinctPalette();

// The first pixel where the two images differ, as "x,y: got #rrggbb want #rrggbb"; empty when
// they are the same.
QString FirstDifference(const QImage& got, const QImage& want);

} // namespace qs::test
