#include "controls/look3d.h"

#include "controls/look3d_entries.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QWidget>
#include <memory>

namespace qs {

namespace {

struct LookBinding {
    std::unique_ptr<QLibrary> library;
    Orv3dInstanceEntry lookRegister = nullptr;
    Orv3dInstanceEntry lookEnable = nullptr;
    Orv3dInstanceEntry lookUnregister = nullptr;
    Orv3dWindowEntry lookWindow = nullptr;
    Orv3dDialogEntry lookDialog = nullptr;
    Orv3dControlEntry lookControl = nullptr;
};

LookBinding& Binding() {
    static LookBinding binding;
    return binding;
}

QString& OverrideLibrary() {
    static QString name;
    return name;
}

constexpr char kLibraryName[] = "ORV3D";

#ifndef QUILLSET_LOOK_LIBRARY_DIR
#define QUILLSET_LOOK_LIBRARY_DIR "../lib/quillset"
#endif

// Candidates in search order: beside the program (the build folder), the kit's library folder
// relative to the program (an install under any prefix), then the loader's normal search (which
// does not look in the current directory).
QStringList Candidates() {
    if (!OverrideLibrary().isEmpty()) {
        return {OverrideLibrary()};
    }
    QStringList names;
    if (QCoreApplication::instance() != nullptr) {
        const QDir programDir(QCoreApplication::applicationDirPath());
        names << programDir.filePath(QString::fromLatin1(kLibraryName));
        names << QDir::cleanPath(programDir.filePath(QStringLiteral(QUILLSET_LOOK_LIBRARY_DIR "/") +
                                                     QString::fromLatin1(kLibraryName)));
    }
    names << QString::fromLatin1(kLibraryName);
    return names;
}

template <typename Entry>
Entry Resolve(QLibrary& library, const char* name) {
    // QLibrary hands out a plain function address; the entry's type is fixed by its name.
    return reinterpret_cast<Entry>(library.resolve(name));
}

void* InstanceHandle() {
    return QCoreApplication::instance();
}

} // namespace

bool Load3dLook() {
    LookBinding& b = Binding();
    if (b.library) {
        return true;
    }
    for (const QString& name : Candidates()) {
        auto library = std::make_unique<QLibrary>(name);
        if (!library->load()) {
            continue;
        }
        LookBinding candidate;
        candidate.lookRegister = Resolve<Orv3dInstanceEntry>(*library, ORV3D_LOOK_REGISTER);
        candidate.lookEnable = Resolve<Orv3dInstanceEntry>(*library, ORV3D_LOOK_ENABLE);
        candidate.lookUnregister = Resolve<Orv3dInstanceEntry>(*library, ORV3D_LOOK_UNREGISTER);
        candidate.lookWindow = Resolve<Orv3dWindowEntry>(*library, ORV3D_LOOK_WINDOW);
        candidate.lookDialog = Resolve<Orv3dDialogEntry>(*library, ORV3D_LOOK_DIALOG);
        candidate.lookControl = Resolve<Orv3dControlEntry>(*library, ORV3D_LOOK_CONTROL);
        // A library without all six entries is refused as a whole: nothing missing is ever called.
        const bool complete =
            candidate.lookRegister != nullptr && candidate.lookEnable != nullptr &&
            candidate.lookUnregister != nullptr && candidate.lookWindow != nullptr &&
            candidate.lookDialog != nullptr && candidate.lookControl != nullptr;
        if (complete && candidate.lookRegister(InstanceHandle()) != 0 &&
            candidate.lookEnable(InstanceHandle()) != 0) {
            candidate.library = std::move(library);
            b = std::move(candidate);
            return true;
        }
        // Found but refused: the plain look, and the normal search ends here as it would for
        // the one library the loader finds by name.
        library->unload();
        return false;
    }
    return false;
}

void Unload3dLook() {
    LookBinding& b = Binding();
    if (!b.library) {
        return;
    }
    b.lookUnregister(InstanceHandle());
    b.library->unload();
    b = LookBinding{};
}

bool Is3dLookActive() {
    return Binding().library != nullptr;
}

void Set3dLookLibrary(const QString& pathOrName) {
    OverrideLibrary() = pathOrName;
}

QString Loaded3dLookLibrary() {
    const LookBinding& b = Binding();
    return b.library ? b.library->fileName() : QString();
}

void Look3dWindow(QWidget* window) {
    const LookBinding& b = Binding();
    if (b.library && window != nullptr) {
        b.lookWindow(window, 0, 0xFFFF);
    }
}

void Look3dDialog(QWidget* dialog) {
    const LookBinding& b = Binding();
    if (b.library && dialog != nullptr) {
        b.lookDialog(dialog, 0xFFFF);
    }
}

void Look3dControl(QWidget* control) {
    const LookBinding& b = Binding();
    if (b.library && control != nullptr) {
        b.lookControl(control);
    }
}

} // namespace qs
