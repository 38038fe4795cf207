/*
 * Converts twips and BGR colours to Qt's types and centres windows.
 */
#include "platform/forms/Twips.h"

#include "core/Modes.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace forms {

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QColor colorFromBgr(std::uint32_t bgr) {
    // Red is the lowest byte: 0xC00000 gives red 0, green 0, blue 192.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>(bgr >> 8 & 0xFF), static_cast<int>(bgr >> 16 & 0xFF));
}

QColor modeColor(core::Mode mode) { return colorFromBgr(core::modeFacts(mode).colorBgr); }

void centreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // The window's middle is taken off the screen's, which leaves the top left corner that move
    // expects.
    if (screen)
        window->move(screen->availableGeometry().center() - window->rect().center());
}

}  // namespace forms
