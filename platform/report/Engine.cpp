/*
 * Binds a report definition to its rows and turns values into printed text. The constructor first
 * filters table 1 and settles the printed order, because means run over that order as soon as a
 * formula is bound. compile parses a text once, resolves its fields to table and column indexes
 * and computes its means; evaluate then walks the formula with a Context that stands for one
 * record on one page. The engine holds references to the definition and the input, so both must
 * outlive it, and the rows must not change meanwhile.
 */
#include "platform/report/Engine.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace report {

// Of two columns whose names differ only in case, the later one wins the lookup, since insert
// replaces the earlier index.
Rows::Rows(QStringList columns) : columns_(std::move(columns)) {
    for (int i = 0; i < columns_.size(); ++i)
        byName_.insert(columns_[i].toLower(), i);
}

int Rows::column(const QString& name) const { return byName_.value(name.toLower(), -1); }

void Rows::append(std::vector<QVariant> values) {
    // Pads a short row with null values and cuts a long one, so cells_ stays a multiple of the
    // column count, which size() and at() rely on.
    values.resize(size_t(columns_.size()));
    cells_.insert(cells_.end(), std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
}

QVariant Record::value(const QString& field) const {
    const int c = rows_.column(field);
    return c < 0 ? QVariant() : rows_.at(row_, c);
}

void SectionFormat::setPicture(const QString& objectName, const QImage& picture) {
    pictures_.insert(objectName.toLower(), picture);
    // A picture set after suppress() brings the object back. suppress() leaves the stored picture
    // alone, so a reader has to ask suppressed() as well as pictureFor().
    suppressed_.removeAll(objectName.toLower());
}

void SectionFormat::suppress(const QString& objectName) { suppressed_ << objectName.toLower(); }

const QImage* SectionFormat::pictureFor(const QString& objectName) const {
    auto it = pictures_.constFind(objectName.toLower());
    return it == pictures_.cend() ? nullptr : &*it;
}

bool SectionFormat::suppressed(const QString& objectName) const { return suppressed_.contains(objectName.toLower()); }

// nullptr means the name was never set, which differs from a text set to empty. The pointer goes
// into the hash and holds only until texts_ changes.
const QString* ReportInput::text(const QString& objectName) const {
    auto it = texts_.constFind(objectName.toLower());
    return it == texts_.cend() ? nullptr : &*it;
}

const FormatHook* ReportInput::formatHook(const QString& sectionName) const {
    auto it = hooks_.constFind(sectionName.toLower());
    return it == hooks_.cend() ? nullptr : &*it;
}

// Running totals of one Average node. A grouped mean uses byGroup alone, holding sum and count
// under each group key; a plain one uses sum and count.
struct Engine::Mean {
    bool grouped = false;
    double sum = 0;
    long count = 0;
    QHash<QString, std::pair<double, long>> byGroup;
};

// The current record for an evaluation: a row of table 1 and its running number.
class Engine::Context : public EvalContext {
public:
    Context(const Engine& e, size_t row, long recordNumber, int page)
        : e_(e), row_(row), recordNumber_(recordNumber), page_(page) {}

    Value field(int tableIndex, int column) const override {
        // A row index past the end stands for "no record" and reads as Null; Engine::evaluate
        // passes one on purpose.
        if (tableIndex == 0)
            return row_ < e_.in_.table1.size() ? Value::fromVariant(e_.in_.table1.at(row_, column)) : Value::null();
        const auto& t2 = e_.in_.table2;
        return t2 && t2->size() > 0 ? Value::fromVariant(t2->at(0, column)) : Value::null();
    }
    long recordNumber() const override { return recordNumber_; }
    int pageNumber() const override { return page_; }
    Value groupValue() const override {
        return e_.group_ && e_.group_->root() ? report::evaluate(*e_.group_->root(), *this) : Value::null();
    }
    Value mean(const FormulaNode& average) const override {
        if (average.slot < 0 || size_t(average.slot) >= e_.means_.size())
            return Value::null();
        const Mean& m = e_.means_[size_t(average.slot)];
        if (!m.grouped)
            return m.count ? Value::num(m.sum / double(m.count)) : Value::null();
        // The group argument is evaluated for the current record, and its key picks the total. A
        // group without any number has no entry and gives Null.
        const auto it = m.byGroup.constFind(groupKey(report::evaluate(*average.args[1], *this)));
        return it == m.byGroup.cend() || it->second == 0 ? Value::null() : Value::num(it->first / double(it->second));
    }

private:
    const Engine& e_;
    size_t row_;
    long recordNumber_;
    int page_;
};

Engine::Engine(const Definition& def, const ReportInput& input) : def_(def), in_(input) {
    std::vector<size_t> selected;
    for (size_t r = 0; r < in_.table1.size(); ++r)
        if (!in_.select || in_.select(Record(in_.table1, r)))
            selected.push_back(r);
    if (def_.group.trimmed().isEmpty()) {
        printed_ = std::move(selected);
        // The starts bracket each group: group g runs from entry g up to, not including, entry g +
        // 1. With no records this still yields one empty group, whereas the grouped path below
        // yields none.
        groupStarts_ = {0, printed_.size()};
        return;
    }
    group_ = std::make_unique<Formula>(Formula::parse(def_.group));
    // Must come before the loop below, which evaluates the grouping expression for each selected
    // row.
    bind(*group_);
    // Groups keep the order in which their first records arrive; records keep theirs inside a group.
    QHash<QString, size_t> index;
    std::vector<std::vector<size_t>> groups;
    for (size_t r : selected) {
        const QString key = groupKey(group_->root() ? report::evaluate(*group_->root(), Context(*this, r, 0, 1)) : Value());
        auto it = index.constFind(key);
        if (it == index.cend()) {
            index.insert(key, groups.size());
            groups.push_back({r});
        } else {
            groups[*it].push_back(r);
        }
    }
    groupStarts_.push_back(0);
    for (auto& g : groups) {
        printed_.insert(printed_.end(), g.begin(), g.end());
        groupStarts_.push_back(printed_.size());
    }
}

Engine::~Engine() = default;

void Engine::bind(Formula& f) {
    std::vector<FormulaNode*> averages;
    f.forEachNode([&](FormulaNode& n) {
        if (n.op == FormulaNode::Op::Field) {
            // Clears any earlier binding; a name that matches neither of the first two tables
            // stays at -1, with column -1.
            n.tableIndex = -1;
            for (size_t t = 0; t < def_.data.size() && t < 2; ++t)
                if (def_.data[t].table.compare(n.table, Qt::CaseInsensitive) == 0)
                    n.tableIndex = int(t);
            const Rows* rows = n.tableIndex == 0 ? &in_.table1
                               : n.tableIndex == 1 && in_.table2 ? &*in_.table2
                                                                 : nullptr;
            n.column = rows ? rows->column(n.field) : -1;
        } else if (n.op == FormulaNode::Op::Average) {
            // The node keeps an index, not a pointer, because means_ may move its elements as it
            // grows. Computing waits until all slots exist, so the reference given to computeMean
            // stays valid.
            n.slot = int(means_.size());
            means_.emplace_back();
            averages.push_back(&n);
        }
    });
    // Inner means first, so a mean over a formula that holds one is still defined.
    for (auto it = averages.rbegin(); it != averages.rend(); ++it)
        computeMean(means_[size_t((*it)->slot)], **it);
}

void Engine::computeMean(Mean& m, const FormulaNode& node) {
    m.grouped = node.args.size() == 2;
    for (size_t i = 0; i < printed_.size(); ++i) {
        // Means cover only the selected records, in printed order: RecordNumber counts from 1 as
        // it does in print, and the page is taken as 1.
        const Context ctx(*this, printed_[i], long(i + 1), 1);
        const Value v = report::evaluate(*node.args[0], ctx);
        if (!v.isNumber())
            continue;  // Null (and anything not a number) stays out of the mean
        if (m.grouped) {
            auto& slot = m.byGroup[groupKey(report::evaluate(*node.args[1], ctx))];
            slot.first += v.number;
            ++slot.second;
        } else {
            m.sum += v.number;
            ++m.count;
        }
    }
}

const Formula& Engine::compile(const QString& formulaText) {
    if (Formula* f = bySource_.value(formulaText))
        return *f;
    auto f = std::make_unique<Formula>(Formula::parse(formulaText));
    bind(*f);
    // Formulas are held by pointer so that returned references and the bySource_ entries survive
    // growth of compiled_. A text that fails to parse throws earlier and leaves nothing cached.
    compiled_.push_back(std::move(f));
    bySource_.insert(formulaText, compiled_.back().get());
    return *compiled_.back();
}

Value Engine::evaluate(const Formula& f, size_t i, int pageNumber) const {
    if (!f.root())
        return Value::null();
    // An index past the last printed record, such as 0 in an empty report, still evaluates: fields
    // of table 1 are Null while table 2 and constants keep their values.
    const size_t row = i < printed_.size() ? printed_[i] : in_.table1.size();
    return report::evaluate(*f.root(), Context(*this, row, long(i + 1), pageNumber));
}

Value Engine::evaluate(const QString& formulaText, size_t i, int pageNumber) {
    return evaluate(compile(formulaText), i, pageNumber);
}

namespace {

// The decimal digits a value stands for: a value that a single-precision field holds exactly
// by its shortest float spelling (12.675 stored as a single prints as 12.68 at two places),
// any other by fifteen significant digits (a mean such as 12.674999999999999 is 12.675).
std::string decimalText(double v) {
    char buf[512];
    const float f = float(v);
    if (double(f) == v && std::isfinite(f)) {
        auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed);
        return std::string(buf, r.ptr);
    }
    const int exponent = v == 0 ? 0 : int(std::floor(std::log10(std::fabs(v))));
    // Fifteen significant digits: 12.67 has exponent 1, so 13 places. The cap of 300 places below
    // keeps tiny values within the buffer.
    const int places = std::max(0, 14 - exponent);
    std::snprintf(buf, sizeof buf, "%.*f", std::min(places, 300), v);
    return buf;
}

}  // namespace

QString formatNumber(double v, int decimals, QChar point) {
    if (!std::isfinite(v))
        return {};
    std::string s = decimalText(v);
    bool negative = false;
    // The sign is set aside so that rounding works on the magnitude: -2.5 at 0 places becomes 3,
    // then -3.
    if (!s.empty() && s[0] == '-') {
        negative = true;
        s.erase(0, 1);
    }
    const size_t dot = s.find('.');
    std::string whole = dot == std::string::npos ? s : s.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    if (decimals < 0) {
        while (!frac.empty() && frac.back() == '0')
            frac.pop_back();
        decimals = int(frac.size());
    } else if (int(frac.size()) > decimals) {
        // The first dropped digit alone decides, as the text is already decimal.
        const bool up = frac[size_t(decimals)] >= '5';
        frac.resize(size_t(decimals));
        if (up) {
            // Whole and fraction are joined so a carry can cross the point: 9.996 at 2 places
            // gives 999, then 1000, split again into 10 and 00.
            std::string digits = whole + frac;
            int k = int(digits.size()) - 1;
            while (k >= 0 && digits[size_t(k)] == '9')
                digits[size_t(k--)] = '0';
            if (k < 0)
                digits.insert(digits.begin(), '1');
            else
                ++digits[size_t(k)];
            whole = digits.substr(0, digits.size() - frac.size());
            frac = digits.substr(digits.size() - frac.size());
        }
    }
    // Pads short fractions, so 5 at 2 places prints 5,00.
    frac.resize(size_t(decimals), '0');
    // A negative value that rounds to nothing loses its sign: -0.004 at 2 places prints 0,00.
    const bool zero = whole.find_first_not_of('0') == std::string::npos && frac.find_first_not_of('0') == std::string::npos;
    QString out = QString::fromLatin1((negative && !zero ? "-" : "") + whole);
    if (decimals > 0)
        out += point + QString::fromLatin1(frac);
    return out;
}

// decimals affects numbers only. A Bool carries its truth in number and prints as the Turkish yes
// or no.
QString formatValue(const Value& v, int decimals) {
    switch (v.type) {
    case Value::Type::Null: return {};
    case Value::Type::Number: return formatNumber(v.number, decimals);
    case Value::Type::Text: return v.text;
    case Value::Type::Bool: return v.number ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    }
    return {};
}

}  // namespace report
