#pragma once
// Window geometry in twips and colours as the old BGR values, converted in one place.
#include <QColor>
#include <QRect>

#include <cstdint>

#include "core/ExamContext.h"

class QWidget;

namespace forms {

constexpr int kTwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel (a half away from zero).
constexpr int twipsToPixels(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// A rectangle given as left, top, width and height in twips.
QRect twipsRect(int left, int top, int width, int height);

// An old colour value 0x00BBGGRR (&H808080, &HC00000 = dark blue, &HFFFF = yellow) as a QColor.
QColor colorFromBgr(std::uint32_t bgr);

// The colour of a mode for the main window and its panels.
QColor modeColor(core::Mode mode);

// Places a window that is not yet shown in the middle of its screen's working area. A dialog with
// an owner would otherwise open centred on its owner.
void centreOnScreen(QWidget* window);

}  // namespace forms
