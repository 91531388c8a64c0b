/*
 * Computes and applies the position that centres a window over its owner, or over the screen,
 * while keeping it on that screen. CentreWindow turns Qt geometry into WinRects whose right and
 * bottom edges are left plus width and top plus height. It then passes them to CentrePosition and
 * moves the window's frame to the returned corner.
 */
#include "editor/widgets/centre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace qs {

// Example: owner {100,100,500,400}, w 200, h 100, screen {0,0,640,480}. Then x = 100+(400-200)/2 =
// 200 and y = 100+(300-100)/2 = 200. The upper bounds are 440 and 380, so the result stays
// (200,200).
WinPoint CentrePosition(const std::optional<WinRect>& owner, int w, int h, const WinRect& screen) {
    const int screenW = screen.right - screen.left;
    const int screenH = screen.bottom - screen.top;
    int x = 0;
    int y = 0;
    if (owner) {
        x = owner->left + ((owner->right - owner->left) - w) / 2;
        y = owner->top + ((owner->bottom - owner->top) - h) / 2;
    } else {
        x = screen.left + (screenW - w) / 2;
        y = screen.top + (screenH - h) / 2;
    }
    // The lower bound wins, so a window wider than the screen starts at its left edge.
    x = std::max(screen.left, std::min(x, screen.left + screenW - w));
    // The vertical clamp follows the same rule as the horizontal one: when h exceeds the screen
    // height, the bound 0+480-h is negative and the max brings y back to screen.top.
    y = std::max(screen.top, std::min(y, screen.top + screenH - h));
    return {x, y};
}

void CentreWindow(const QWidget* owner, QWidget* window) {
    if (window == nullptr) {
        return;
    }
    const QWidget* ownerWindow = owner != nullptr ? owner->window() : nullptr;
    QScreen* screen = nullptr;
    if (ownerWindow != nullptr) {
        screen = ownerWindow->screen();
    }
    if (screen == nullptr) {
        screen = window->screen();
    }
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    // Without any screen, a 640 by 480 area at the origin is used.
    const QRect screenRect = screen != nullptr ? screen->geometry() : QRect(0, 0, 640, 480);
    const WinRect screenArea{screenRect.left(), screenRect.top(),
                             screenRect.left() + screenRect.width(),
                             screenRect.top() + screenRect.height()};
    std::optional<WinRect> ownerArea;
    if (ownerWindow != nullptr) {
        // frameGeometry includes the title bar and borders, so centring works on outer sizes on
        // both sides.
        const QRect frame = ownerWindow->frameGeometry();
        ownerArea = WinRect{frame.left(), frame.top(), frame.left() + frame.width(),
                            frame.top() + frame.height()};
    }
    const QRect own = window->frameGeometry();
    const WinPoint at = CentrePosition(ownerArea, own.width(), own.height(), screenArea);
    // move places the frame's top-left corner, which matches the frame sizes used above.
    window->move(at.x, at.y);
}

} // namespace qs
