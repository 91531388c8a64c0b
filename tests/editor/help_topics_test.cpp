// Each dialog's help topic read against the dialog itself: every control it names in bold is
// one of the dialog's, every labelled control and button of the dialog is named, and only
// lists that can be reordered are said to be.
#include "dialog_helpers.h"
#include "editor/help/help.h"
#include "editor/help/help_window.h"
#include "editor/lists/list_editor_dialog.h"
#include "editor/widgets/editor_dialog.h"
#include "editor_helpers.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <memory>

using namespace qs;

namespace {

// "Disk &Label:" as the help names it: "Disk Label".
QString Plain(QString text) {
    // Removes every ampersand, one trailing colon after trimming, and runs of inner whitespace, so
    // mnemonic markers and layout spacing never cause a mismatch with the help text.
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':'))) {
        text.chop(1);
    }
    return text.simplified();
}

// The topic's text from its heading to the next heading.
QString Topic(int helpId) {
    QFile file(HelpWindow::FindHelpDocument());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString html = QString::fromUtf8(file.readAll());
    // The slice starts at the id attribute, not at the heading tag, and ends before the next h2,
    // or at the end of the file when no heading follows; an empty result means the document could
    // not be opened or has no such id.
    const QString anchor = HelpWindow::AnchorForContext(HelpContextForDialog(helpId));
    const qsizetype from = html.indexOf(QStringLiteral("id=\"%1\"").arg(anchor));
    if (from < 0) {
        return {};
    }
    qsizetype to = html.indexOf(QStringLiteral("<h2"), from);
    return html.mid(from, to < 0 ? -1 : to - from);
}

QSet<QString> BoldTerms(const QString& topic) {
    QSet<QString> terms;
    // Non-greedy so that each bold run is its own match, and dot-all so that a run broken over
    // lines is still caught; simplified folds that line break into one space to match Plain's
    // output.
    static const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (const QRegularExpressionMatch& m : bold.globalMatch(topic)) {
        terms.insert(m.captured(1).simplified());
    }
    return terms;
}

struct Names {
    QSet<QString> all;      // every control text of the dialog
    QSet<QString> required; // those the topic must name
};

// Builds two sets: all holds every text the topic may name, required only those it must name.
// Labels are required only with a buddy, group boxes only with a mnemonic, and buttons unless they
// are radio buttons or lie outside the dialog's rectangle.
Names ControlNames(const QDialog& dialog) {
    Names names;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->buddy() != nullptr) {
            names.all.insert(Plain(label->text()));
            names.required.insert(Plain(label->text()));
        } else if (!label->text().isEmpty()) {
            names.all.insert(Plain(label->text()));
        }
    }
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        names.all.insert(Plain(group->title()));
        if (group->title().contains(QLatin1Char('&'))) {
            names.required.insert(Plain(group->title()));
        }
    }
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        names.all.insert(Plain(button->text()));
        // Comparing the button geometry with the dialog's rect relies on the dialog having been
        // shown, which topicMatchesItsDialog waits for.
        const bool unseen = !dialog.rect().intersects(button->geometry());
        if (qobject_cast<const QRadioButton*>(button) == nullptr && !unseen) {
            names.required.insert(Plain(button->text()));
        }
    }
    return names;
}

} // namespace

class HelpTopicsTest : public QObject {
    Q_OBJECT

private slots:
    // A new FakeUi before each test run, released afterwards, keeps state from one dialog out of
    // the next.
    void init() { ui_ = std::make_unique<test::FakeUi>(); }
    void cleanup() { ui_.reset(); }

    void topicMatchesItsDialog_data() {
        QTest::addColumn<QString>("dialog");
        for (const QString& name : test::DialogFixture::Names()) {
            // These two dialogs are left out of the rows.
            if (name != QLatin1String("About") && name != QLatin1String("Scan progress")) {
                QTest::newRow(qPrintable(name)) << name;
            }
        }
    }

    void topicMatchesItsDialog() {
        QFETCH(QString, dialog);
        test::DialogFixture fixture;
        const std::unique_ptr<QDialog> shown = fixture.Make(dialog);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        // The help id is read from the dialog's HelpID property and mapped to the same anchor the
        // help window uses.
        const int helpId = shown->property("HelpID").toInt();
        const QString topic = Topic(helpId);
        QVERIFY2(!topic.isEmpty(), "the dialog has a topic");
        const Names names = ControlNames(*shown);
        const QSet<QString> named = BoldTerms(topic);

        QStringList foreign;
        for (const QString& term : named) {
            if (!names.all.contains(term)) {
                foreign << term;
            }
        }
        foreign.sort();
        QVERIFY2(foreign.isEmpty(), qPrintable(QStringLiteral("named but not in the dialog: ") +
                                               foreign.join(QStringLiteral(", "))));
        QStringList missing;
        for (const QString& name : names.required) {
            if (!named.contains(name)) {
                missing << name;
            }
        }
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not named in the topic: ") +
                                               missing.join(QStringLiteral(", "))));

        // A list that can be reordered says how; one that cannot says nothing of dragging.
        if (auto* editor = qobject_cast<ListEditorDialog*>(shown.get())) {
            // simplified is needed for the first phrase because it may wrap across lines in the
            // HTML; both phrases must be present exactly when the list allows reordering, and both
            // absent otherwise.
            const bool reorder = editor->List()->ReorderEnabled();
            QCOMPARE(topic.simplified().contains(QStringLiteral("Shift and press the arrow keys")),
                     reorder);
            QCOMPARE(topic.contains(QStringLiteral("Drag")), reorder);
        }
    }

private:
    std::unique_ptr<test::FakeUi> ui_;
};

QTEST_MAIN(HelpTopicsTest)
#include "help_topics_test.moc"
