// The editor's help window: the HTML help document in a browser, opened at a topic.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace qs {

// Where the help window goes so that it leaves the window that asked for help in sight: to its
// right when there is room on the screen, else to its left, else the side with more room, its
// top level with the asking window's, and always within the screen. Sizes are frame sizes.
QPoint HelpPlacement(const QRect& asker, const QSize& help, const QRect& screen);

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the topic with that anchor ("context-57", "contents", "using-help"). Escape closes
    // the window and gives the keyboard back to `returnTo` (the dialog that asked), if any.
    void ShowTopic(const QString& anchor, QWidget* returnTo = nullptr);
    // Hides the window and activates the one that asked for help.
    void CloseAndReturn();
    QString CurrentAnchor() const { return anchor_; }
    bool HasDocument() const { return loaded_; }
    QTextBrowser* Browser() const { return browser_; }

    // Where the help document is: beside the program (the build folder), or in the kit's help
    // folder relative to the program (an install); empty when it is in neither.
    static QString FindHelpDocument();
    static QString AnchorForContext(int context);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Room below the document's end, so that the last topics too can be shown from their start.
    void KeepRoomBelowTheEnd();
    // Beside `asker` unless the window is already up somewhere that leaves it in sight.
    void PlaceBeside(const QWidget* asker);

    QTextBrowser* browser_;
    QPointer<QWidget> returnTo_;
    QString anchor_;
    bool loaded_ = false;
};

} // namespace qs
