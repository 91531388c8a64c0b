#include "editor/widgets/editor_dialog.h"

#include "editor/help/help.h"
#include "editor/widgets/centre.h"
#include "editor/widgets/modal_focus.h"

#include <QKeyEvent>
#include <QLayout>
#include <QShowEvent>
#include <QTimer>

namespace qs {

EditorDialog::EditorDialog(QWidget* parent, int resourceId, const QString& caption)
    : QDialog(parent), resourceId_(resourceId), caption_(caption) {
    // A title with a close box and nothing else: a dialog cannot be minimized (which would take
    // the window it belongs to away with it) or enlarged.
    setWindowFlags(DialogWindowFlags());
    // Modal to the main window only, so the help window stays usable while a dialog is open.
    if (parent != nullptr) {
        setWindowModality(Qt::WindowModal);
    }
    if (resourceId_ > 0) {
        setProperty("HelpID", resourceId_);
    }
    if (!caption_.isEmpty()) {
        setWindowTitle(caption_);
    }
    MakeLightFont();
}

void EditorDialog::MakeLightFont() {
    lightFont_ = font();
    lightFont_.setWeight(QFont::Normal);
}

EditorDialog::~EditorDialog() = default;

Qt::WindowFlags EditorDialog::DialogWindowFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}

void EditorDialog::SetControlId(QWidget* control, int id) {
    if (control != nullptr) {
        control->setProperty("controlId", id);
    }
}

QWidget* EditorDialog::FindControl(const QWidget* dialog, int id) {
    if (dialog == nullptr) {
        return nullptr;
    }
    const auto children = dialog->findChildren<QWidget*>();
    for (QWidget* child : children) {
        const QVariant value = child->property("controlId");
        if (value.isValid() && value.toInt() == id) {
            return child;
        }
    }
    return nullptr;
}

void EditorDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!centred_) {
        // Centre once, when the size is final; later shows keep where the user moved it.
        centred_ = true;
        // Set-up: the font is final now, so the light copy follows whatever the dialog chose.
        MakeLightFont();
        adjustSize();
        // Fixed at the size its controls need, also when they change (a longer label).
        if (layout() != nullptr) {
            layout()->setSizeConstraint(QLayout::SetFixedSize);
            layout()->activate();
        } else {
            setFixedSize(size());
        }
        CentreWindow(parentWidget(), this);
    }
    if (!caption_.isEmpty() && windowTitle() != caption_) {
        setWindowTitle(caption_);
    }
    if (isModal()) {
        // A modal dialog takes the keyboard as it comes up. Window managers do not always
        // hand it over on their own: while Scan Disks runs, the window the prompts belong to
        // is disabled and the progress window appeared just before.
        raise();
        activateWindow();
    }
}

void EditorDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The focus is shown from the start, not only after the first Tab, as keyboard users
        // of these dialogs expect; Qt clears this mark whenever the window is activated.
        setAttribute(Qt::WA_KeyboardFocusChange);
        // A dialog under another modal one (the Scan Disks progress window under a prompt)
        // takes no keys.
        PassActivationToModal(this);
    }
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        // A window manager that offers minimize for every window takes the dialog's owner
        // away with it, with no task bar to bring either back: stay up instead.
        QTimer::singleShot(0, this, [this] {
            if (isMinimized()) {
                setWindowState(windowState() & ~Qt::WindowMinimized);
                if (QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
                    owner != nullptr && owner->isMinimized()) {
                    owner->showNormal();
                }
                raise();
                activateWindow();
            }
        });
    }
}

void EditorDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowDialogHelp(this);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace qs
