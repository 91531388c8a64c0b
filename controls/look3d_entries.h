// The C interface of the optional 3-D look library (libORV3D.so on Linux). The library exports
// six functions named after their ordinals; the program looks them up by these names.
//
// "instance" is the program's application object (a QApplication*), "window", "dialog" and
// "control" are QWidget pointers; the library must be built against the same Qt as the program.
// Every entry answers a 16-bit value; only LookRegister and LookEnable are tested (non-zero).
#pragma once

#include <stdint.h> // NOLINT: also read by C sources

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t (*Orv3dInstanceEntry)(void* instance);
typedef uint16_t (*Orv3dWindowEntry)(void* window, uint16_t first, uint16_t second);
typedef uint16_t (*Orv3dDialogEntry)(void* dialog, uint16_t flags);
typedef uint16_t (*Orv3dControlEntry)(void* control);

#ifdef __cplusplus
}
#endif

#define ORV3D_LOOK_REGISTER "ORV3D_12"   /* LookRegister(instance) */
#define ORV3D_LOOK_ENABLE "ORV3D_16"     /* LookEnable(instance) */
#define ORV3D_LOOK_UNREGISTER "ORV3D_13" /* LookUnregister(instance) */
#define ORV3D_LOOK_WINDOW "ORV3D_21"     /* LookWindow(window, 0, 0xFFFF) */
#define ORV3D_LOOK_DIALOG "ORV3D_2"      /* LookDialog(dialog, 0xFFFF) */
#define ORV3D_LOOK_CONTROL "ORV3D_3"     /* LookControl(control) */
