// The window's side of the commands that open dialogs of their own (the Section menu and
// Scan Disks): they work on the editor session and reach the window only through this.
#pragma once

class QWidget;

namespace qs {

class SectionHost {
public:
    virtual ~SectionHost() = default;
    // The parent of the commands' dialogs.
    virtual QWidget* DialogParent() = 0;
    // Copies the window's fields into the general settings (a scan reads the settings).
    virtual void TakeFieldsIntoSettings() = 0;
};

} // namespace qs
