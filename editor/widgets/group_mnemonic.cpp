#include "editor/widgets/group_mnemonic.h"

#include <QEvent>
#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>

namespace qs {

namespace {

QWidget* CheckedRadioOf(const QGroupBox& group) {
    const QList<QRadioButton*> radios = group.findChildren<QRadioButton*>();
    for (QRadioButton* radio : radios) {
        if (radio->isChecked()) {
            return radio;
        }
    }
    return radios.isEmpty() ? nullptr : radios.front();
}

class MnemonicTarget final : public QObject {
public:
    // A null target means the group's checked radio button.
    MnemonicTarget(QGroupBox* group, QWidget* target) : QObject(group), target_(target) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Shortcut) {
            const auto* group = qobject_cast<const QGroupBox*>(watched);
            QWidget* target = target_.data();
            if (target == nullptr && group != nullptr) {
                target = CheckedRadioOf(*group);
            }
            if (target != nullptr && target->isEnabled()) {
                target->setFocus(Qt::ShortcutFocusReason);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> target_;
};

// Only the checked button (the first one while none is checked) is a Tab stop; the arrow keys
// still move within the group.
void KeepTabStopOnChecked(const QGroupBox& group) {
    const QList<QRadioButton*> radios = group.findChildren<QRadioButton*>();
    const QWidget* stop = CheckedRadioOf(group);
    for (QRadioButton* radio : radios) {
        radio->setFocusPolicy(radio == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

} // namespace

void LeadGroupMnemonicTo(QGroupBox* group, QWidget* target) {
    group->installEventFilter(new MnemonicTarget(group, target)); // owned by group
}

void KeepFocusOnCheckedRadio(QGroupBox* group) {
    group->installEventFilter(new MnemonicTarget(group, nullptr)); // owned by group
    KeepTabStopOnChecked(*group);
    for (QRadioButton* radio : group->findChildren<QRadioButton*>()) {
        QObject::connect(radio, &QRadioButton::toggled, group,
                         [group] { KeepTabStopOnChecked(*group); });
    }
}

} // namespace qs
