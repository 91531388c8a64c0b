// The five list editors of the Section menu: Disk Labels (220), Components (230), Files (240),
// INI Items (250) and PM Items (260). Each edits its list of the project in place.
#pragma once

#include "editor/lists/list_editor_dialog.h"
#include "project/project.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;

namespace qs {

class IntSpin;

// A spin field that knows whether the user changed it since it was last given a value, so
// that a stored value it cannot show (outside its range) is kept while the user leaves it alone.
struct ShownSpin {
    IntSpin* spin = nullptr;
    bool touched = false;

    void Attach(IntSpin* control);
    void Show(std::int32_t value);
    // The spin's value once the user changed it, otherwise `stored`.
    std::int32_t Take(std::int32_t stored) const;
};

// A disk's line shows its label.
QString LineText(const DiskLabel& disk);

// Disks come from Scan Disks only: no Insert.
class DiskLabelsDialog final : public TypedListEditor<DiskLabel> {
    Q_OBJECT
public:
    DiskLabelsDialog(QWidget* parent, InstallProject& project);

protected:
    void StoreFields(DiskLabel& disk) override;
    void LoadFields(const DiskLabel& disk) override;
};

class ComponentsDialog final : public TypedListEditor<ComponentEntry> {
    Q_OBJECT
public:
    static constexpr int kSize = 100;
    // Expects ComputeComponentUsage to have run.
    ComponentsDialog(QWidget* parent, InstallProject& project);

protected:
    void StoreFields(ComponentEntry& component) override;
    void LoadFields(const ComponentEntry& component) override;
    bool MayInsert() override;
    bool MayDelete(const ComponentEntry& component) override;
    void Forget(const ComponentEntry& component) override;

private:
    InstallProject& project_;
    QLabel* size_ = nullptr;
};

// Files come from Scan Disks only: no Insert.
class FilesDialog final : public TypedListEditor<FileEntry> {
    Q_OBJECT
public:
    static constexpr int kSource = 100;
    static constexpr int kDisk = 105;
    static constexpr int kSize = 110;
    static constexpr int kOverhead = 120;
    static constexpr int kComponent = 130;
    static constexpr int kFileTypeFirst = 200; // 200, 210, ... 240
    static constexpr int kArchive = 300;
    static constexpr int kCopyRuleFirst = 400; // 400, 410, ... 450
    static constexpr int kBackup = 460;
    FilesDialog(QWidget* parent, InstallProject& project);

protected:
    bool FieldsAcceptable() override;
    void StoreFields(FileEntry& file) override;
    void LoadFields(const FileEntry& file) override;

private:
    InstallProject& project_;
    QLabel* source_ = nullptr;
    QLabel* disk_ = nullptr;
    ShownSpin size_;
    ShownSpin overhead_;
    QCheckBox* archive_ = nullptr;
    QComboBox* component_ = nullptr;
    QButtonGroup* fileType_ = nullptr;
    QButtonGroup* copyRule_ = nullptr;
    QCheckBox* backup_ = nullptr;
};

class IniItemsDialog final : public TypedListEditor<IniItem> {
    Q_OBJECT
public:
    static constexpr int kComponent = 100;
    static constexpr int kIniFile = 110;
    static constexpr int kSection = 120;
    static constexpr int kKeyword = 130;
    static constexpr int kValue = 140;
    IniItemsDialog(QWidget* parent, InstallProject& project);

protected:
    void StoreFields(IniItem& item) override;
    void LoadFields(const IniItem& item) override;

private:
    InstallProject& project_;
    QComboBox* component_ = nullptr;
    QLineEdit* iniFile_ = nullptr;
    QLineEdit* section_ = nullptr;
    QLineEdit* keyword_ = nullptr;
    QLineEdit* value_ = nullptr;
};

class PmItemsDialog final : public TypedListEditor<PmItem> {
    Q_OBJECT
public:
    static constexpr int kComponent = 100;
    static constexpr int kCommand = 110;
    static constexpr int kDirectory = 120;
    static constexpr int kIconFile = 130;
    static constexpr int kIconIndex = 140;
    PmItemsDialog(QWidget* parent, InstallProject& project);

protected:
    bool FieldsAcceptable() override;
    void StoreFields(PmItem& item) override;
    // A new item takes the index as the spin shows it.
    void StoreNewFields(PmItem& item) override;
    void LoadFields(const PmItem& item) override;
    bool MayInsert() override;

private:
    void Store(PmItem& item, std::int32_t iconIndex);

    InstallProject& project_;
    QComboBox* component_ = nullptr;
    QLineEdit* command_ = nullptr;
    QLineEdit* directory_ = nullptr;
    QLineEdit* iconFile_ = nullptr;
    ShownSpin iconIndex_;
};

} // namespace qs
