// The six C entries of the 3-D look library, named after their ordinals (see look3d_entries.h).
#include "controls/look3d_entries.h"
#include "controls/orv3d/orv3d_style.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#define ORV3D_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct LookState {
    QApplication* application = nullptr;
    QString previousStyle; // the style to restore at unregistering
    QPointer<QStyle> style;
};

LookState& State() {
    static LookState state;
    return state;
}

QApplication* AsApplication(void* instance) {
    if (instance == nullptr || instance != QCoreApplication::instance()) {
        return nullptr;
    }
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

QWidget* AsWidget(void* handle) {
    if (handle == nullptr) {
        return nullptr;
    }
    // Only widgets that really exist are touched.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* w : widgets) {
        if (w == handle) {
            return w;
        }
    }
    return nullptr;
}

// Dialogs and main windows get the light-grey face of the look.
void GiveLook(QWidget* widget) {
    widget->setProperty("orv3dLook", true);
    widget->setPalette(qs::orv3d::LookPalette());
    widget->setAutoFillBackground(true);
}

} // namespace

// LookRegister(instance)
ORV3D_EXPORT uint16_t ORV3D_12(void* instance) {
    QApplication* app = AsApplication(instance);
    if (app == nullptr) {
        return 0;
    }
    State().application = app;
    return 1;
}

// LookEnable(instance): every window of the application takes the look from now on.
ORV3D_EXPORT uint16_t ORV3D_16(void* instance) {
    LookState& s = State();
    if (s.application == nullptr || AsApplication(instance) != s.application) {
        return 0;
    }
    if (s.style.isNull()) {
        QStyle* current = QApplication::style();
        s.previousStyle = current != nullptr ? current->name() : QString();
        s.style = new qs::orv3d::Orv3dStyle(); // owned by the application from here on
        QApplication::setStyle(s.style.data());
        QApplication::setPalette(qs::orv3d::LookPalette());
    }
    return 1;
}

// LookUnregister(instance): puts the previous style back while this library's code is still
// loaded, so nothing of it is used after it is freed.
ORV3D_EXPORT uint16_t ORV3D_13(void* instance) {
    LookState& s = State();
    if (s.application == nullptr || AsApplication(instance) != s.application) {
        s = LookState{};
        return 0;
    }
    if (!s.style.isNull() && QApplication::style() == s.style.data()) {
        QStyle* base = QStyleFactory::create(s.previousStyle.isEmpty() ? QStringLiteral("Fusion")
                                                                       : s.previousStyle);
        if (base == nullptr) {
            base = QStyleFactory::create(QStringLiteral("Fusion"));
        }
        QApplication::setStyle(base); // deletes this library's style
        QApplication::setPalette(base->standardPalette());
    }
    // Null once the application deleted the style it owned; otherwise nothing else owns it.
    delete s.style.data(); // NOLINT(cppcoreguidelines-owning-memory)
    s = LookState{};
    return 1;
}

// LookWindow(window, 0, 0xFFFF)
ORV3D_EXPORT uint16_t ORV3D_21(void* window, uint16_t /*first*/, uint16_t /*second*/) {
    QWidget* w = AsWidget(window);
    if (w == nullptr || State().style.isNull()) {
        return 0;
    }
    GiveLook(w);
    return 1;
}

// LookDialog(dialog, 0xFFFF)
ORV3D_EXPORT uint16_t ORV3D_2(void* dialog, uint16_t /*flags*/) {
    QWidget* w = AsWidget(dialog);
    if (w == nullptr || State().style.isNull()) {
        return 0;
    }
    GiveLook(w);
    return 1;
}

// LookControl(control): the control is framed by the look's sunken frame.
ORV3D_EXPORT uint16_t ORV3D_3(void* control) {
    QWidget* w = AsWidget(control);
    if (w == nullptr || State().style.isNull()) {
        return 0;
    }
    // The application style already frames it; the mark lets the style tell it apart.
    w->setProperty("orv3dLook", true);
    w->update();
    return 1;
}
