// The four settings dialogs of the Section menu. Each shows one record of the project's
// settings and writes it back only when closed with OK.
#pragma once

#include "editor/command_ids.h"
#include "editor/widgets/editor_dialog.h"

#include <memory>

class QAbstractButton;
class QLineEdit;
class QRadioButton;
class QCheckBox;

namespace qs {

struct BackgroundSettings;
struct ReadMeSettings;
struct BrandingSettings;
struct CustomSettings;
struct ApplicationSettings;

// Common shape: the controls are made by the subclass; OK (button 1) stores them into the
// record, Cancel (button 2) leaves it alone.
class SettingsDialog : public EditorDialog {
    Q_OBJECT
public:
    using EditorDialog::EditorDialog;

    void accept() override;

protected:
    // Adds the OK and Cancel buttons below `body`'s layout; call at the end of construction.
    void FinishLayout(QLayout* body);
    virtual void StoreRecord() = 0;
};

class BackgroundDialog : public SettingsDialog {
    Q_OBJECT
public:
    BackgroundDialog(QWidget* parent, BackgroundSettings& record);

protected:
    void StoreRecord() override;

private:
    BackgroundSettings& record_;
    QRadioButton* none_;
    QRadioButton* bitmap_;
    QRadioButton* dithered_;
    QRadioButton* tiled_;
    QLineEdit* file_;
};

class ReadMeDialog : public SettingsDialog {
    Q_OBJECT
public:
    ReadMeDialog(QWidget* parent, ReadMeSettings& record);

protected:
    void StoreRecord() override;

private:
    ReadMeSettings& record_;
    QLineEdit* file_;
    QRadioButton* fontDefault_;
    QRadioButton* fontSystem_;
    QRadioButton* fontAnsi_;
    QRadioButton* fontOem_;
    QCheckBox* resizable_;
    QCheckBox* atStart_;
};

class BrandingDialog : public SettingsDialog {
    Q_OBJECT
public:
    BrandingDialog(QWidget* parent, BrandingSettings& record);

protected:
    void StoreRecord() override;

private:
    BrandingSettings& record_;
    QCheckBox* sourceDisk_;
    QCheckBox* destinationIni_;
    QLineEdit* iniFile_;
    QLineEdit* section_;
};

class CustomProcessingDialog : public SettingsDialog {
    Q_OBJECT
public:
    CustomProcessingDialog(QWidget* parent, CustomSettings& record);

protected:
    void StoreRecord() override;

private:
    CustomSettings& record_;
    QLineEdit* dll_;
    QCheckBox* compressed_;
    QLineEdit* endProgram_;
};

// The settings dialog of a Section command (200, 210, 270, 290), or null for another number.
std::unique_ptr<SettingsDialog> MakeSettingsDialog(int commandId, QWidget* parent,
                                                   ApplicationSettings& settings);

// Runs the settings dialog of a Section command (200, 210, 270, 290) modally. True when it
// was closed with OK (the record then holds the dialog's values).
bool RunSettingsDialog(int commandId, QWidget* parent, ApplicationSettings& settings);

} // namespace qs
