// The editor's help window: the HTML help document in a browser, opened at a topic.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace qs {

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

private:
    QTextBrowser* browser_;
    QPointer<QWidget> returnTo_;
    QString anchor_;
    bool loaded_ = false;
};

} // namespace qs
