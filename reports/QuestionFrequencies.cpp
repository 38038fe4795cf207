/*
 * Tallies graded answer strings into one table of counts per key and turns the tables into rows
 * with shares. FrequencyCounter::add looks up its key in slots_, which gives the position shared
 * by order_ and entries_, and adds the record's answers to that entry. forEachRow walks the two
 * vectors side by side. Shares are worked out only while rows are visited, so they rest on the
 * records added so far.
 */
#include "reports/QuestionFrequencies.h"

#include "core/Booklets.h"

#include <algorithm>

namespace reports {

namespace {

// The column of every character below 128, -1 where it counts in none: counting a record is one
// look-up per answer.
constexpr std::array<std::int8_t, 128> kColumns = [] {
    std::array<std::int8_t, 128> columns{};
    columns.fill(-1);
    for (int c = 0; c < 5; ++c) {
        columns[static_cast<std::size_t>(u'A' + c)] = static_cast<std::int8_t>(c);
        columns[static_cast<std::size_t>(u'a' + c)] = static_cast<std::int8_t>(c);  // a wrong answer in lower case
    }
    columns[u' '] = 5;
    columns[u'*'] = 6;
    return columns;
}();

// The bound check comes first because the table covers codes 0 to 127 only: a letter such as Ç
// (U+00C7, 199) gives -1 instead of an index past its end.
int columnOf(char16_t c) { return c < kColumns.size() ? kColumns[c] : -1; }

}  // namespace

std::optional<int> frequencyColumn(QChar answer) {
    const int column = columnOf(answer.unicode());
    return column < 0 ? std::nullopt : std::optional<int>(column);
}

QString keyCharacter(const std::array<QString, 5>& keys, const QString& booklet, int position) {
    if (const int b = core::exactBookletIndex(booklet); b >= 0) {
        const QString& key = keys[static_cast<std::size_t>(b)];
        if (position >= 1 && position <= key.size())
            return key.mid(position - 1, 1);
    }
    return QStringLiteral(" ");
}

namespace {

bool bookletWritesRows(const QString& booklet) { return !booklet.isEmpty() && booklet != QLatin1String(" "); }

}  // namespace

FrequencyCounter::FrequencyCounter(std::vector<FrequencyPart> parts, bool byGroup)
    : parts_(std::move(parts)), byGroup_(byGroup) {
    // A negative count would turn into a huge size when add converts it to size_t, so it becomes 0
    // here and the part yields no rows.
    for (FrequencyPart& p : parts_)
        p.positions = std::max(p.positions, 0);
}

void FrequencyCounter::add(const AnalysedRecord& record) {
    Key key{byGroup_ ? record.group : QString(), record.booklet};
    // entries_.size() is the slot a new key will get, so order_ and entries_ must each grow by one
    // with it; forEachRow relies on order_[k] and entries_[k] belonging to the same key.
    auto [it, added] = slots_.try_emplace(key, entries_.size());
    if (added) {
        order_.push_back(key);
        Entry entry;
        entry.writesRows = bookletWritesRows(record.booklet);
        if (entry.writesRows)
            for (const FrequencyPart& p : parts_)
                entry.parts.emplace_back(static_cast<std::size_t>(p.positions), Counts{});
        entries_.push_back(std::move(entry));
    }
    Entry& entry = entries_[it->second];
    // Counted before the return, so a record without a booklet still shows in candidates() though
    // it has no tables.
    ++entry.candidates;
    if (!entry.writesRows)
        return;
    for (std::size_t p = 0; p < parts_.size(); ++p) {
        // A record may bring fewer answer strings than there are parts; it stays in the base of
        // the missing parts' shares without adding to their counts.
        if (p >= record.answers.size())
            break;
        const QString& answers = record.answers[p];
        const std::size_t end = static_cast<std::size_t>(std::min<qsizetype>(answers.size(), parts_[p].positions));
        const QChar* answer = answers.constData();
        Counts* counts = entry.parts[p].data();
        for (std::size_t q = 0; q < end; ++q)
            if (const int column = columnOf(answer[q].unicode()); column >= 0)
                ++counts[q][static_cast<std::size_t>(column)];
    }
}

long FrequencyCounter::candidates(const QString& group, const QString& booklet) const {
    auto it = slots_.find(Key{byGroup_ ? group : QString(), booklet});
    return it == slots_.end() ? 0 : entries_[it->second].candidates;
}

long FrequencyCounter::rowCount() const {
    long positions = 0;
    for (const FrequencyPart& p : parts_)
        positions += p.positions;
    long n = 0;
    for (const Entry& e : entries_)
        if (e.writesRows)
            n += positions;
    return n;
}

std::vector<FrequencyRow> FrequencyCounter::rows() const {
    std::vector<FrequencyRow> out;
    out.reserve(static_cast<std::size_t>(rowCount()));
    forEachRow([&](const FrequencyRow& row) { out.push_back(row); });
    return out;
}

void FrequencyCounter::forEachRow(const std::function<void(const FrequencyRow&)>& visit) const {
    int last = 0;
    for (const FrequencyPart& p : parts_)
        last = std::max(last, p.positions);
    for (std::size_t k = 0; k < order_.size(); ++k) {
        const Entry& entry = entries_[k];
        if (!entry.writesRows)
            continue;
        const auto& [group, booklet] = order_[k];
        // At least 1, since add creates an entry and counts its first record in the same call, so
        // the division below never meets a zero.
        const double base = static_cast<double>(entry.candidates);
        FrequencyRow row;
        row.booklet = booklet;
        row.group = group;
        for (int q = 1; q <= last; ++q) {
            for (std::size_t p = 0; p < parts_.size(); ++p) {
                if (q > parts_[p].positions)
                    continue;
                row.part = parts_[p].name;
                row.question = q;
                // One row object serves all visits, so the previous position's values must be
                // cleared; a visitor that keeps a row has to copy it, as rows() does.
                row.counts = {};
                row.percentages = {};
                row.key = keyCharacter(parts_[p].keys, booklet, q);
                const Counts& counts = entry.parts[p][static_cast<std::size_t>(q - 1)];
                for (int c = 0; c < kFrequencyColumns; ++c) {
                    const std::int32_t n = counts[static_cast<std::size_t>(c)];
                    if (n == 0)
                        continue;
                    row.counts[static_cast<std::size_t>(c)] = n;
                    // 3 of 12 candidates give 25.0; base is a double, so the quotient is not cut
                    // to 0.
                    row.percentages[static_cast<std::size_t>(c)] = n / base * 100.0;
                }
                visit(row);
            }
        }
    }
}

}  // namespace reports
