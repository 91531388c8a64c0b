// The editor's help window: the HTML help document in a browser, opened at a topic.
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace qs {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the topic with that anchor ("context-57", "contents", "using-help").
    void ShowTopic(const QString& anchor);
    QString CurrentAnchor() const { return anchor_; }
    bool HasDocument() const { return loaded_; }
    QTextBrowser* Browser() const { return browser_; }

    // Where the help document is: beside the program (the build folder), or in the kit's help
    // folder relative to the program (an install); empty when it is in neither.
    static QString FindHelpDocument();
    static QString AnchorForContext(int context);

private:
    QTextBrowser* browser_;
    QString anchor_;
    bool loaded_ = false;
};

} // namespace qs
