#pragma once
// Painting laid-out pages onto any QPainter (screen, printer, PDF, image) in twips, with fonts
// whose metrics match the ones the definitions were drawn with, so every object prints where its
// twips put it.
#include "platform/report/Layout.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QTransform>

#include <functional>

class QIODevice;
class QPainter;
class QPaintDevice;
class QPrinter;

namespace report {

// The font that prints a definition's font: Arial as Liberation Sans, Courier New as Liberation
// Mono (both metric-compatible), any other family as named; sized in twips (a point is 20).
QFont printFont(const FontSpec& font);

// The transform from twips to a device's pixels (its logical resolution), scaled by zoom.
QTransform twipsToDevice(const QPaintDevice& device, double zoom = 1.0);

// Paints one page in the painter's current coordinates, which must be twips from the paper's
// corner (see twipsToDevice). Texts print from the top of their box and are clipped at its edges.
void paintPage(QPainter& painter, const Pages& pages, size_t index);

// Told after each page painted, with the count so far and the count to paint; returning false
// stops the painting there.
using PageHook = std::function<bool(size_t done, size_t total)>;

// Writes every page to a PDF file of the pages' paper size; false when the file cannot be written.
bool writePdf(const Pages& pages, const QString& path, const QString& title = {});
// The same onto an open device; false when painting failed or afterPage stopped it.
bool writePdf(const Pages& pages, QIODevice& device, const QString& title = {}, const PageHook& afterPage = {});

// Paints the printer's page range (every page when none is chosen) onto it, full page, in its
// orientation. False when the printer could not start or afterPage stopped it.
bool printPages(const Pages& pages, QPrinter& printer, const PageHook& afterPage = {});

// One page as an image at the given resolution, on white.
QImage renderPage(const Pages& pages, size_t index, int dpi);

}  // namespace report
