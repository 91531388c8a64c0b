// Every dialog, with and without the 3-D look and at larger fonts: no control's text is cut
// off, spin fields keep readable digits and usable arrows, the focus and the default button
// can be seen on every control the keyboard reaches, and each dialog is fixed in size and fits
// the screen. The same checks run again under QT_SCALE_FACTOR 1.5, and at 2 on screens of
// 1280x1024 and 1920x1080 (see CMakeLists.txt).
#include "controls/focus_style.h"
#include "controls/intspin.h"
#include "controls/look3d.h"
#include "dialog_helpers.h"
#include "editor_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtTest>
#include <memory>

using namespace qs;

namespace {

// An arrow button smaller than this shows no recognisable triangle.
constexpr int kMinArrowSide = 8;

QString Describe(const QWidget* w) {
    QString text = QString::fromLatin1(w->metaObject()->className());
    const QVariant id = w->property("controlId");
    if (id.isValid()) {
        text += QStringLiteral(" %1").arg(id.toInt());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        text += QStringLiteral(" \"%1\"").arg(button->text());
    } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
        text += QStringLiteral(" \"%1\"").arg(label->text());
    } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
        text += QStringLiteral(" \"%1\"").arg(group->title());
    }
    return text;
}

QString SizeText(const QSize& size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Why the control's text or face does not fit its place; empty when it does.
QString Clipping(QWidget* w) {
    const QFontMetrics fm(w->font());
    const QSize size = w->size();
    if (auto* spin = qobject_cast<IntSpin*>(w)) {
        const QLineEdit* edit = spin->Edit();
        if (edit->height() < edit->minimumSizeHint().height()) {
            return QStringLiteral("digits cut: edit %1 high, needs %2")
                .arg(edit->height())
                .arg(edit->minimumSizeHint().height());
        }
        for (const auto part : {SpinButton::kUpper, SpinButton::kLower}) {
            const QRect arrow = spin->ArrowPartRect(part);
            if (arrow.width() < kMinArrowSide || arrow.height() < kMinArrowSide) {
                return QStringLiteral("arrow button only %1").arg(SizeText(arrow.size()));
            }
        }
        return {};
    }
    if (qobject_cast<IntSpinEdit*>(w) != nullptr ||
        (qobject_cast<QLineEdit*>(w) != nullptr &&
         qobject_cast<QComboBox*>(w->parentWidget()) != nullptr)) {
        return {}; // judged with its spin control or combo box
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty()) {
            return {};
        }
        const QRect inside = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                            -label->margin(), -label->margin());
        if (label->wordWrap()) {
            const int need = label->heightForWidth(label->width());
            return need > size.height() ? QStringLiteral("wrapped text needs %1 high, has %2")
                                              .arg(need)
                                              .arg(size.height())
                                        : QString();
        }
        const QSize need = fm.size(Qt::TextShowMnemonic, label->text());
        if (need.width() > inside.width() || need.height() > inside.height()) {
            return QStringLiteral("text needs %1, has %2")
                .arg(SizeText(need), SizeText(inside.size()));
        }
        return {};
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        const int need = fm.size(Qt::TextShowMnemonic, group->title()).width();
        return need > size.width() ? QStringLiteral("title needs %1 wide").arg(need) : QString();
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (size.height() < combo->minimumSizeHint().height()) {
            return QStringLiteral("%1 high, needs %2")
                .arg(size.height())
                .arg(combo->minimumSizeHint().height());
        }
        if (!combo->isEditable()) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = false;
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            const int need = fm.horizontalAdvance(combo->currentText());
            if (need > field.width()) {
                return QStringLiteral("choice needs %1 wide, field has %2")
                    .arg(need)
                    .arg(field.width());
            }
        }
        return {};
    }
    // Buttons, edits, lists: Qt's own measure of the smallest size that shows them whole.
    const QSize minimum = w->minimumSizeHint();
    if (minimum.isValid() && (size.width() < minimum.width() || size.height() < minimum.height())) {
        return QStringLiteral("%1, needs %2").arg(SizeText(size), SizeText(minimum));
    }
    return {};
}

// The widget that shows the focus of `focus`: the spin control of its edit, the combo box of
// its edit field.
QWidget* FocusOwner(QWidget* focus) {
    QWidget* parent = focus->parentWidget();
    if (qobject_cast<IntSpin*>(parent) != nullptr || qobject_cast<QComboBox*>(parent) != nullptr) {
        return parent;
    }
    return focus;
}

// Text fields show the focus by their caret, which blinks: they are not compared.
bool ShowsFocusByCaret(const QWidget* owner) {
    if (qobject_cast<const QLineEdit*>(owner) != nullptr ||
        qobject_cast<const IntSpin*>(owner) != nullptr) {
        return true;
    }
    const auto* combo = qobject_cast<const QComboBox*>(owner);
    return combo != nullptr && combo->isEditable();
}

void AddRows(bool withScale) {
    QTest::addColumn<bool>("look");
    QTest::addColumn<double>("fontScale");
    QTest::addColumn<QString>("dialog");
    for (const bool look : {false, true}) {
        for (const double scale : withScale ? QList<double>{1.0, 1.5, 2.0} : QList<double>{1.0}) {
            for (const QString& name : test::DialogFixture::Names()) {
                QTest::addRow("%s %.1fx %s", look ? "3-D" : "plain", scale, qPrintable(name))
                    << look << scale << name;
            }
        }
    }
}

} // namespace

class LegibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Set3dLookLibrary(QStringLiteral(ORV3D_LIBRARY));
        baseFont_ = QApplication::font();
    }

    void cleanupTestCase() {
        Unload3dLook();
        QApplication::setFont(baseFont_);
    }

    void init() { ui_ = std::make_unique<test::FakeUi>(); }
    void cleanup() {
        ui_.reset();
        QApplication::setFont(baseFont_);
    }

    void noTextIsCut_data() { AddRows(true); }
    void noTextIsCut() {
        QFETCH(bool, look);
        QFETCH(double, fontScale);
        QFETCH(QString, dialog);
        QVERIFY(SetLook(look));
        QFont font = baseFont_;
        font.setPointSizeF(baseFont_.pointSizeF() * fontScale);
        QApplication::setFont(font);

        test::DialogFixture fixture;
        const std::unique_ptr<QDialog> shown = fixture.Make(dialog);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        QStringList faults;
        for (QWidget* w : shown->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(shown.get()) || !shown->rect().intersects(w->geometry())) {
                continue; // hidden, or placed outside on purpose (the unseen default button)
            }
            const QString why = Clipping(w);
            if (!why.isEmpty()) {
                faults << Describe(w) + QStringLiteral(": ") + why;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n   "))));
    }

    // Fixed-size dialogs without minimize or maximize boxes, each small enough for the smaller
    // screens people run at this scale factor (1280x1024 and 1920x1080), with the title bar and
    // a panel still on the screen.
    void dialogsAreFixedAndFitTheScreen_data() { AddRows(false); }
    void dialogsAreFixedAndFitTheScreen() {
        QFETCH(bool, look);
        QFETCH(QString, dialog);
        QVERIFY(SetLook(look));
        test::DialogFixture fixture;
        const std::unique_ptr<QDialog> shown = fixture.Make(dialog);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        const Qt::WindowFlags flags = shown->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(shown->minimumSize(), shown->maximumSize());
        QCOMPARE(shown->size(), shown->minimumSize());

        // Within the screen, with room for the title bar above it (both in logical pixels:
        // the scale factor multiplies them alike).
        constexpr int kTitleBar = 32;
        const QRect screen = shown->screen()->availableGeometry();
        QVERIFY2(shown->width() <= screen.width() && shown->height() + kTitleBar <= screen.height(),
                 qPrintable(QStringLiteral("%1 on a screen of %2 at scale %3")
                                .arg(SizeText(shown->size()), SizeText(screen.size()))
                                .arg(shown->devicePixelRatioF())));
        // Every control the keyboard reaches is in sight once it has the focus.
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));
        if (QApplication::focusWidget() == nullptr) {
            QTest::keyClick(shown.get(), Qt::Key_Tab);
        }
        QWidget* first = QApplication::focusWidget();
        QVERIFY(first != nullptr);
        for (int stop = 0; stop < 60; ++stop) {
            QWidget* focus = QApplication::focusWidget();
            QWidget* owner = FocusOwner(focus);
            const QRect at(owner->mapTo(shown.get(), QPoint(0, 0)), owner->size());
            QVERIFY2(shown->rect().contains(at),
                     qPrintable(Describe(owner) +
                                QStringLiteral(" out of sight at %1,%2").arg(at.x()).arg(at.y())));
            // Shown within whatever scrolls it, too.
            for (QWidget* p = owner->parentWidget(); p != nullptr && p != shown.get();
                 p = p->parentWidget()) {
                const QRect inParent(owner->mapTo(p, QPoint(0, 0)), owner->size());
                QVERIFY2(p->rect().contains(inParent),
                         qPrintable(Describe(owner) + QStringLiteral(" hidden in ") + Describe(p)));
            }
            QTest::keyClick(focus, Qt::Key_Tab);
            if (QApplication::focusWidget() == first) {
                break;
            }
        }
    }

    // Each Tab stop looks different while it has the focus; the default button looks different
    // from a plain one.
    void focusAndDefaultAreSeen_data() { AddRows(false); }
    void focusAndDefaultAreSeen() {
        QFETCH(bool, look);
        QFETCH(QString, dialog);
        QVERIFY(SetLook(look));
        test::DialogFixture fixture;
        const std::unique_ptr<QDialog> shown = fixture.Make(dialog);
        shown->show();
        QApplication::setActiveWindow(shown.get());
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));
        if (QApplication::focusWidget() == nullptr) {
            QTest::keyClick(shown.get(), Qt::Key_Tab);
        }
        QWidget* first = QApplication::focusWidget();
        QVERIFY(first != nullptr);
        QStringList unseen;
        for (int stop = 0; stop < 40; ++stop) {
            QWidget* focus = QApplication::focusWidget();
            QWidget* owner = FocusOwner(focus);
            if (!ShowsFocusByCaret(owner)) {
                const QImage focused = owner->grab().toImage();
                focus->clearFocus();
                if (owner->grab().toImage() == focused) {
                    unseen << Describe(owner);
                }
                focus->setFocus(Qt::TabFocusReason);
            }
            QTest::keyClick(focus, Qt::Key_Tab);
            if (QApplication::focusWidget() == first) {
                break;
            }
        }
        QVERIFY2(unseen.isEmpty(), qPrintable(QStringLiteral("focus not shown on: ") +
                                              unseen.join(QStringLiteral(", "))));

        for (QPushButton* button : shown->findChildren<QPushButton*>()) {
            if (!button->isDefault() || !shown->rect().intersects(button->geometry())) {
                continue;
            }
            // Away from every push button, so only the default frame can differ.
            QWidget* away = shown->findChild<QLineEdit*>();
            if (away == nullptr) {
                continue;
            }
            away->setFocus(Qt::TabFocusReason);
            const QImage asDefault = button->grab().toImage();
            button->setDefault(false);
            const QImage plain = button->grab().toImage();
            button->setDefault(true);
            QVERIFY2(asDefault != plain, qPrintable(Describe(button) + " shows no default frame"));
        }
    }

private:
    // As the editor starts: the 3-D look when its library loads, else the plain look.
    bool SetLook(bool on) {
        if (on != Is3dLookActive()) {
            if (on) {
                Load3dLook();
            } else {
                Unload3dLook();
            }
        }
        if (!on) {
            UsePlainFocusStyle();
        }
        return Is3dLookActive() == on;
    }

    QFont baseFont_;
    std::unique_ptr<test::FakeUi> ui_;
};

QTEST_MAIN(LegibilityTest)
#include "legibility_test.moc"
