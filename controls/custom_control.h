// Base of the controls the program paints itself (IntSpin, MeterBar): a plain widget that
// carries its window-class name as object name and its control identifier as the dynamic
// property "controlId". The font is the dialog's, by Qt's font inheritance.
#pragma once

#include <QWidget>

namespace qs {

class CustomControl : public QWidget {
    Q_OBJECT
public:
    CustomControl(QWidget* parent, int controlId, const char* windowClass);

    int ControlId() const;
    // "ORV_INTSPIN", "ORV_METERBAR".
    QString WindowClass() const;

private:
    QString windowClass_;
};

} // namespace qs
