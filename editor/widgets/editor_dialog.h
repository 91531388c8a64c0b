// The base of every dialog of the editor: centred over its parent and kept on the screen when
// it is first shown, carries its resource number as the property "HelpID" (F1 opens the
// matching help topic), may take its caption from the program, and keeps a normal-weight
// copy of its font for texts that should not be bold.
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

namespace qs {

class EditorDialog : public QDialog {
    Q_OBJECT
public:
    // resourceId is the dialog's number (200 Background, 220 Disk Labels, ...); 0 or less
    // means an unnumbered dialog, which gets no "HelpID". An empty caption keeps whatever
    // caption the subclass sets.
    EditorDialog(QWidget* parent, int resourceId, const QString& caption = {});
    ~EditorDialog() override;

    int ResourceId() const { return resourceId_; }
    // Title bar with the system menu and a close box; no minimize, maximize or help box.
    static Qt::WindowFlags DialogWindowFlags();
    const QFont& LightFont() const { return lightFont_; }

    // Sets the dynamic property "controlId" that every control of a dialog carries.
    static void SetControlId(QWidget* control, int id);
    // The child of `dialog` whose "controlId" is `id`, or nullptr.
    template <typename T>
    static T* Control(const QWidget* dialog, int id) {
        return qobject_cast<T*>(FindControl(dialog, id));
    }
    static QWidget* FindControl(const QWidget* dialog, int id);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void MakeLightFont();

    int resourceId_;
    QString caption_;
    QFont lightFont_;
    bool centred_ = false;
};

} // namespace qs
