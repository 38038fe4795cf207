/*
 * Draws laid-out pages with QPainter and sends them to a PDF writer, a printer or an image. The
 * PDF and print functions set up their device and hand a page range to paintAll, which starts the
 * painter, asks for a new page between pages, sets the twips transform and calls paintPage. The
 * image path does this itself for one page. paintPage relies on that transform being set first.
 */
#include "platform/report/Painter.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <vector>

namespace report {

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPoint = 20;

// Zero margins put the origin at the paper's corner, where the items' twips start. QPageLayout
// swaps the sides of A4 for Landscape.
QPageLayout pageLayout(const Pages& pages) {
    return QPageLayout(QPageSize(QPageSize::A4),
                       pages.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

Qt::Alignment qtAlign(Align a) {
    switch (a) {
    case Align::Right: return Qt::AlignRight;
    case Align::Center: return Qt::AlignHCenter;
    case Align::Left:
    case Align::Auto: break;
    }
    return Qt::AlignLeft;
}

// Paints pages one after another on a device that takes a new page through newPage.
template <class NewPage>
bool paintAll(QPaintDevice& device, const Pages& pages, size_t first, size_t last, NewPage newPage,
              const PageHook& afterPage = {}) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // begin has already opened the first page, so newPage is called only before the later ones.
    // The second test cuts off a last beyond the final page.
    for (size_t i = first; i <= last && i < pages.pages.size(); ++i) {
        if (i != first && !newPage())
            return false;
        painter.setWorldTransform(twipsToDevice(device));
        paintPage(painter, pages, i);
        // The total counts this range, not the report: with first 1 and last 3 of 10 pages the
        // hook hears 1, 2 and 3 of 3. A stop takes effect after a whole page.
        if (afterPage && !afterPage(i - first + 1, std::min(last, pages.pages.size() - 1) - first + 1)) {
            painter.end();
            return false;
        }
    }
    return painter.end();
}

}  // namespace

QFont printFont(const FontSpec& font) {
    QString family = font.family;
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        family = QStringLiteral("Liberation Sans");
    else if (family.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        family = QStringLiteral("Liberation Mono");
    QFont f(family);
    // A pixel of the font is one unit of the painter, a twip under the transform: 10 points become
    // 200, which at 96 dpi and zoom 1 shows as 13.3 pixels.
    f.setPixelSize(font.size * kTwipsPerPoint);
    f.setBold(font.bold);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);  // widths follow the twips, not the pixel grid
    f.setStyleHint(family == QLatin1String("Liberation Mono") ? QFont::TypeWriter : QFont::SansSerif);
    return f;
}

QTransform twipsToDevice(const QPaintDevice& device, double zoom) {
    return QTransform::fromScale(zoom * device.logicalDpiX() / kTwipsPerInch, zoom * device.logicalDpiY() / kTwipsPerInch);
}

void paintPage(QPainter& painter, const Pages& pages, size_t index) {
    if (index >= pages.pages.size())
        return;
    std::vector<QFont> fonts;
    std::vector<QFontMetricsF> metrics;
    fonts.reserve(pages.fonts.size());
    for (const FontSpec& f : pages.fonts) {
        fonts.push_back(printFont(f));
        metrics.emplace_back(fonts.back());
    }
    int current = -1;
    painter.setPen(QPen(Qt::black));
    for (const PageItem& it : pages.pages[index].items) {
        switch (it.kind) {
        case PageItem::Kind::Text: {
            // current tells which font the painter holds, so a run of items in one font sets it
            // once. It is set before the save below, so the restore leaves it in place and current
            // stays true.
            if (it.font != current && size_t(it.font) < fonts.size()) {
                painter.setFont(fonts[size_t(it.font)]);
                current = it.font;
            }
            const QFontMetricsF& fm = metrics[size_t(current < 0 ? 0 : current)];
            const double advance = fm.horizontalAdvance(it.text);
            const bool oneLine = !it.text.contains(QChar('\n'));
            // Clipping only the texts that overflow keeps a long list's PDF small and quick to write.
            const bool overflows = advance > it.rect.width() || !oneLine || fm.height() > it.rect.height() + fm.descent();
            // The height test lets the descent hang out of the box: with ascent 180 and descent
            // 40, a box 190 high passes (220 against 230) and its text is drawn unclipped.
            if (!overflows) {
                // One line that fits: placed by its metrics, much quicker than a laid-out box.
                double x = it.rect.left();
                if (it.align == Align::Right)
                    x += it.rect.width() - advance;
                else if (it.align == Align::Center)
                    x += (it.rect.width() - advance) / 2;
                painter.drawText(QPointF(x, it.rect.top() + fm.ascent()), it.text);
                break;
            }
            painter.save();
            // Intersecting respects a clip the caller has set, and the restore brings that clip
            // back for the next item.
            painter.setClipRect(it.rect, Qt::IntersectClip);
            painter.drawText(it.rect, int(qtAlign(it.align)) | Qt::AlignTop | Qt::TextIncludeTrailingSpaces, it.text);
            painter.restore();
            break;
        }
        case PageItem::Kind::Line: {
            QPen pen(Qt::black, it.thickness);
            // A flat cap ends the line at its end points; the default square cap would add half
            // the thickness at both ends.
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            const QRect& r = it.rect;
            if (r.height() == 0 || r.width() == 0)
                painter.drawLine(QPoint(r.left(), r.top()), QPoint(r.left() + r.width(), r.top() + r.height()));
            else
                painter.drawRect(r);
            painter.setPen(QPen(Qt::black));
            break;
        }
        case PageItem::Kind::Picture: painter.drawImage(it.rect, it.picture); break;
        }
    }
}

namespace {
bool writePdfOn(QPdfWriter& writer, const Pages& pages, const QString& title, const PageHook& afterPage) {
    // At 1440 dots an inch twipsToDevice gives a scale of 1, so the writer's units are twips.
    // Resolution and layout are set before paintAll starts the painter, so the first page has
    // them.
    writer.setResolution(kTwipsPerInch);
    writer.setPageLayout(pageLayout(pages));
    writer.setTitle(title);
    writer.setCreator(QCoreApplication::applicationName());
    if (pages.pages.empty())
        return false;
    return paintAll(writer, pages, 0, pages.pages.size() - 1, [&] { return writer.newPage(); }, afterPage);
}
}  // namespace

bool writePdf(const Pages& pages, const QString& path, const QString& title) {
    QPdfWriter writer(path);
    return writePdfOn(writer, pages, title, {});
}

bool writePdf(const Pages& pages, QIODevice& device, const QString& title, const PageHook& afterPage) {
    QPdfWriter writer(&device);
    return writePdfOn(writer, pages, title, afterPage);
}

bool printPages(const Pages& pages, QPrinter& printer, const PageHook& afterPage) {
    if (pages.pages.empty())
        return false;
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(pages));
    size_t first = 0, last = pages.pages.size() - 1;
    // The printer counts pages from 1, the vector from 0: 3 to 5 gives first 2 and last 4. A
    // toPage below fromPage prints fromPage alone, and one past the end stops at the last page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = size_t(printer.fromPage() - 1);
        last = std::min(last, size_t(std::max(printer.toPage(), printer.fromPage()) - 1));
    }
    return paintAll(printer, pages, first, last, [&] { return printer.newPage(); }, afterPage);
}

QImage renderPage(const Pages& pages, size_t index, int dpi) {
    // Rounded down to whole pixels: 11906 twips at 96 dpi give 793. An index past the end leaves
    // the image white, as paintPage then draws nothing.
    const int w = pages.width * dpi / kTwipsPerInch, h = pages.height * dpi / kTwipsPerInch;
    QImage img(w, h, QImage::Format_RGB32);
    const int dotsPerMeter = int(dpi / 0.0254 + 0.5);
    img.setDotsPerMeterX(dotsPerMeter);
    img.setDotsPerMeterY(dotsPerMeter);
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setWorldTransform(QTransform::fromScale(double(dpi) / kTwipsPerInch, double(dpi) / kTwipsPerInch));
    paintPage(painter, pages, index);
    return img;
}

}  // namespace report
