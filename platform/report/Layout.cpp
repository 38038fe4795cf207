#include "platform/report/Layout.h"

#include "platform/report/Painter.h"

#include <QFontMetricsF>

#include <algorithm>

namespace report {

int Pages::fontIndex(const FontSpec& f) {
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == f)
            return int(i);
    fonts.push_back(f);
    return int(fonts.size() - 1);
}

QStringList Pages::texts(size_t page) const {
    std::vector<const PageItem*> items;
    for (const PageItem& it : pages.at(page).items)
        if (it.kind == PageItem::Kind::Text)
            items.push_back(&it);
    std::stable_sort(items.begin(), items.end(), [](const PageItem* a, const PageItem* b) {
        return a->rect.top() != b->rect.top() ? a->rect.top() < b->rect.top() : a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const PageItem* it : items)
        out << it->text;
    return out;
}

namespace {

// A picture fitted into a frame with its proportions kept, centred.
QRect fitted(const QSize& picture, const QRect& frame) {
    if (picture.isEmpty() || frame.isEmpty())
        return frame;
    const QSize s = picture.scaled(frame.size(), Qt::KeepAspectRatio);
    return QRect(frame.left() + (frame.width() - s.width()) / 2, frame.top() + (frame.height() - s.height()) / 2,
                 s.width(), s.height());
}

// A text broken at its blanks into lines no wider than width; empty when a word alone is wider.
QStringList wrapped(const QString& text, const QFontMetricsF& fm, int width) {
    QStringList lines;
    for (const QString& word : text.split(QChar(' '), Qt::SkipEmptyParts)) {
        if (fm.horizontalAdvance(word) > width)
            return {};
        if (!lines.isEmpty() && fm.horizontalAdvance(lines.back() + QChar(' ') + word) <= width)
            lines.back() += QChar(' ') + word;
        else
            lines << word;
    }
    return lines;
}

// A text that may shrink to its box: the largest whole point size, down from its own, at which it
// fits on one line or, once the size leaves room for more lines in the box, broken at its blanks.
// A text that fits at its own size is left as it is.
void shrinkToBox(QString& text, FontSpec& font, const QSize& box) {
    const QString shown = text.trimmed();
    for (FontSpec f = font; f.size >= 1; --f.size) {
        const QFontMetricsF fm(printFont(f));
        if (fm.horizontalAdvance(shown) <= box.width()) {
            if (f.size != font.size)
                text = shown;
            font = f;
            return;
        }
        const int room = 1 + int((box.height() - fm.height()) / fm.lineSpacing());
        const QStringList lines = room >= 2 ? wrapped(shown, fm, box.width()) : QStringList();
        if (!lines.isEmpty() && lines.size() <= room) {
            text = lines.join(QChar('\n'));
            font = f;
            return;
        }
    }
}

class Paginator {
public:
    Paginator(const Definition& def, const ReportInput& in) : def_(def), in_(in), engine_(def, in) {
        pages_.orientation = def.page.orientation;
        pages_.width = def.page.pageWidth();
        pages_.height = def.page.pageHeight();
        for (const Section& s : def.sections)
            for (const ReportObject& o : s.objects)
                if (o.printsValue())
                    engine_.compile(o.value);
        footerTop_ = pages_.height - def.page.marginBottom - heightOf(SectionKind::PageFooter);
        bodyRoom_ = footerTop_ - def.page.marginTop - heightOf(SectionKind::PageHeader);
    }

    Pages run() {
        const size_t n = engine_.printed().size();
        const size_t last = n ? n - 1 : 0;
        newPage(0, false);
        band(SectionKind::ReportHeader, 0);
        placeFixed(SectionKind::PageHeader, 0);
        if (def_.group.trimmed().isEmpty()) {
            for (size_t i = 0; i < n; ++i)
                band(SectionKind::Details, i);
        } else {
            // A group footer never prints alone at the top of a page: the group's last line goes
            // with it, and when that line is the group's only one, so does the group header.
            const int footer = heightOf(SectionKind::GroupFooter);
            const int tail = footer ? heightOf(SectionKind::Details) + footer : 0;
            const auto& starts = engine_.groupStarts();
            for (size_t g = 0; g + 1 < starts.size(); ++g) {
                const size_t first = starts[g], end = starts[g + 1];
                band(SectionKind::GroupHeader, first, end - first == 1 ? tail : 0);
                for (size_t i = first; i < end; ++i)
                    band(SectionKind::Details, i, i + 1 == end ? footer : 0);
                band(SectionKind::GroupFooter, end - 1);
            }
        }
        band(SectionKind::ReportFooter, last);
        closePage();
        return std::move(pages_);
    }

private:
    int pageNumber() const { return int(pages_.pages.size()); }

    void newPage(size_t record, bool withHeader) {
        pages_.pages.emplace_back();
        y_ = def_.page.marginTop;
        hasBody_ = false;
        if (withHeader)
            placeFixed(SectionKind::PageHeader, record);
    }

    void closePage() {
        const Section& pf = def_.section(SectionKind::PageFooter);
        if (pf.visible)
            place(pf, lastRecord_, footerTop_);
    }

    // The page header: at the top of the page, whatever room is left.
    void placeFixed(SectionKind k, size_t record) {
        const Section& s = def_.section(k);
        if (!s.visible)
            return;
        place(s, record, y_);
        y_ += s.height;
    }

    int heightOf(SectionKind k) const {
        const Section& s = def_.section(k);
        return s.visible ? s.height : 0;
    }

    // A section that does not fit what is left of the page, together with keepWith (the room of what
    // must follow it on the same page), starts a new page, unless the page holds nothing else: then
    // it prints where it is rather than push empty pages forever. What would not fit even an empty
    // page is not kept together, so a footer taller than a page cannot drive its line on and on.
    void band(SectionKind k, size_t record, int keepWith = 0) {
        const Section& s = def_.section(k);
        if (!s.visible)
            return;
        const int needed = s.height + (s.height + keepWith <= bodyRoom_ ? keepWith : 0);
        if (hasBody_ && y_ + needed > footerTop_) {
            closePage();
            newPage(record, true);
        }
        place(s, record, y_);
        y_ += s.height;
        hasBody_ = true;
        lastRecord_ = record;
    }

    void place(const Section& s, size_t record, int top) {
        SectionFormat format;
        if (const FormatHook* hook = in_.formatHook(s.name); hook && *hook)
            (*hook)(format);
        Page& page = pages_.pages.back();
        const int left = def_.page.marginLeft;
        for (const ReportObject& o : s.objects) {
            PageItem item;
            item.rect = QRect(left + o.left, top + o.top, o.width, o.height);
            item.object = o.name;
            item.section = s.kind;
            switch (o.kind) {
            case ObjectKind::Line:
                item.kind = PageItem::Kind::Line;
                item.thickness = o.thickness;
                page.items.push_back(std::move(item));
                continue;
            case ObjectKind::Picture: {
                if (format.suppressed(o.name))
                    continue;
                const QImage* given = format.pictureFor(o.name);
                item.picture = given ? *given : o.picture;
                if (item.picture.isNull())
                    continue;
                item.kind = PageItem::Kind::Picture;
                item.rect = fitted(item.picture.size(), item.rect);
                page.items.push_back(std::move(item));
                continue;
            }
            case ObjectKind::Text: {
                const QString* filled = o.name.isEmpty() ? nullptr : in_.text(o.name);
                item.text = filled ? *filled : o.text;
                item.align = o.align == Align::Auto ? Align::Left : o.align;
                break;
            }
            case ObjectKind::Field:
            case ObjectKind::Formula:
            case ObjectKind::Special: {
                const Value v = engine_.evaluate(engine_.compile(o.value), record, pageNumber());
                item.text = formatValue(v, o.decimals);
                item.align = o.align != Align::Auto ? o.align : v.isNumber() ? Align::Right : Align::Left;
                break;
            }
            }
            if (item.text.isEmpty())
                continue;
            FontSpec font = o.font;
            if (o.shrinkToFit)
                shrinkToBox(item.text, font, item.rect.size());
            item.font = fontFor(font);
            page.items.push_back(std::move(item));
        }
    }

    int fontFor(const FontSpec& f) {
        if (!pages_.fonts.empty() && pages_.fonts[size_t(lastFont_)] == f)
            return lastFont_;
        return lastFont_ = pages_.fontIndex(f);
    }

    const Definition& def_;
    const ReportInput& in_;
    Engine engine_;
    Pages pages_;
    int y_ = 0;
    int footerTop_ = 0;
    int bodyRoom_ = 0;  // what a page below its header and above its footer holds
    bool hasBody_ = false;
    size_t lastRecord_ = 0;
    int lastFont_ = 0;
};

}  // namespace

Pages layout(const Definition& def, const ReportInput& input) { return Paginator(def, input).run(); }

}  // namespace report
