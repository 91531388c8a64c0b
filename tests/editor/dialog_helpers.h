// Every dialog of the editor by its caption, made over a small project in which every field has
// something to show; for the tests that go through all dialogs alike.
#pragma once

#include "project/project.h"
#include "scan/scan.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

namespace qs::test {

struct DialogFixture {
    DialogFixture();

    // The captions Make knows.
    static QStringList Names();
    // The dialog with that caption, not shown; nullptr for an unknown name.
    std::unique_ptr<QDialog> Make(const QString& name);

    // Settings: Bitmap (110) and the ANSI font (130) are the checked radio buttons. One disk,
    // two components, one file whose copy rule is "Copy if newer" (420), one INI and one PM
    // item.
    ApplicationSettings settings;
    InstallProject project;
    ScanOptions options;
    DiskPrompt prompt;
};

} // namespace qs::test
