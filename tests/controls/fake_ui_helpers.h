// The shared UiServices stand-in (common/fake_ui.h), plus small pixel helpers shared by the
// control tests.
#pragma once

#include "common/fake_ui.h"
#include "controls/ui_services.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QString>
#include <vector>

namespace qs::test {

// A palette in which every role the controls read has its own colour, so that a role mixed up
// with another shows as a wrong pixel.
QPalette DistinctPalette();

// The first pixel where the two images differ, as "x,y: got #rrggbb want #rrggbb"; empty when
// they are the same.
QString FirstDifference(const QImage& got, const QImage& want);

} // namespace qs::test
