/*
 * Keeps the window-class name as a member, the object name and a property, and keeps the
 * identifier only as a property that ControlId reads back.
 */
#include "controls/custom_control.h"

namespace qs {

CustomControl::CustomControl(QWidget* parent, int controlId, const char* windowClass)
    : QWidget(parent), windowClass_(QString::fromLatin1(windowClass)) {
    setObjectName(windowClass_);
    setProperty("controlId", controlId);
    setProperty("windowClass", windowClass_);
    setCursor(Qt::ArrowCursor);
}

int CustomControl::ControlId() const {
    return property("controlId").toInt();
}

QString CustomControl::WindowClass() const {
    return windowClass_;
}

} // namespace qs
