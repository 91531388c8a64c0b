// Where a window goes when it is centred over its owner (or the screen) and kept on the
// screen. The arithmetic is a pure function so it can be checked without any window.
#pragma once

#include <optional>

class QWidget;

namespace qs {

struct WinRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct WinPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const WinPoint&, const WinPoint&) = default;
};

// Top-left corner for a window of width w and height h: centred over `owner` (or over
// `screen` when there is none), halves truncated towards zero, then pulled inside `screen`
// as far as the size allows; a window larger than the screen goes to the screen's corner.
WinPoint CentrePosition(const std::optional<WinRect>& owner, int w, int h, const WinRect& screen);

// Moves `window` (keeping its size) centred over `owner`'s frame, or over the screen when
// `owner` is null. Does not raise, activate or repaint.
void CentreWindow(const QWidget* owner, QWidget* window);

} // namespace qs
