#pragma once
// The data side of a report: the bound rows, the named texts, the record selection, and the engine
// that orders the printed records into groups, computes the means in a first pass and evaluates
// formulas for any printed record. Nothing here knows of databases: rows come as values by field
// name (RecordsetRows.h reads them from a recordset).
#include "platform/report/Definition.h"
#include "platform/report/Formula.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace report {

// The rows of one bound table: named columns (matched without regard to case) and their values,
// a null QVariant for Null.
class Rows {
public:
    Rows() = default;
    explicit Rows(QStringList columns);

    const QStringList& columns() const { return columns_; }
    int column(const QString& name) const;  // -1 when there is no such column
    void append(std::vector<QVariant> values);  // one value per column, missing ones Null
    size_t size() const { return columns_.isEmpty() ? 0 : cells_.size() / size_t(columns_.size()); }
    const QVariant& at(size_t row, int column) const { return cells_[row * size_t(columns_.size()) + size_t(column)]; }

private:
    QStringList columns_;
    QHash<QString, int> byName_;
    std::vector<QVariant> cells_;
};

// One record of a bound table, as the record selection sees it.
class Record {
public:
    Record(const Rows& rows, size_t row) : rows_(rows), row_(row) {}
    QVariant value(const QString& field) const;  // Null for a field the rows lack

private:
    const Rows& rows_;
    size_t row_;
};

// What a section's format hook may change each time the section is formatted.
class SectionFormat {
public:
    void setPicture(const QString& objectName, const QImage& picture);
    void suppress(const QString& objectName);

    // For the engine: what the hook asked for this time.
    const QImage* pictureFor(const QString& objectName) const;
    bool suppressed(const QString& objectName) const;

private:
    QHash<QString, QImage> pictures_;
    QStringList suppressed_;
};
using FormatHook = std::function<void(SectionFormat&)>;

struct ReportInput {
    Rows table1;                 // the records, printed in this order (grouped as they arrive)
    std::optional<Rows> table2;  // its first record serves every row; unbound or empty: Null
    std::function<bool(const Record&)> select;  // the record selection; empty: every record

    // The texts of named text objects; a name the definition lacks is ignored.
    void setText(const QString& objectName, const QString& text) { texts_.insert(objectName.toLower(), text); }
    const QString* text(const QString& objectName) const;
    // A hook run each time the named section (e.g. "Section2") is formatted.
    void setFormatHook(const QString& sectionName, FormatHook hook) { hooks_.insert(sectionName.toLower(), std::move(hook)); }
    const FormatHook* formatHook(const QString& sectionName) const;

private:
    QHash<QString, QString> texts_;
    QHash<QString, FormatHook> hooks_;
};

// A definition bound to its input: the printed records in their order and every mean.
class Engine {
public:
    // FormulaError when a formula of the definition does not parse.
    Engine(const Definition& def, const ReportInput& input);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const Definition& definition() const { return def_; }
    const ReportInput& input() const { return in_; }

    // Printed records in printed order: rows of table 1.
    const std::vector<size_t>& printed() const { return printed_; }
    // Where each group starts in printed(), and the end; one group of all when not grouped.
    const std::vector<size_t>& groupStarts() const { return groupStarts_; }

    // A formula compiled against the bound tables; its means are computed at once.
    const Formula& compile(const QString& formulaText);
    // The value of a compiled formula for the printed record at index i (0-based) on a page.
    Value evaluate(const Formula& f, size_t i, int pageNumber = 1) const;
    // Parses, compiles and evaluates in one step.
    Value evaluate(const QString& formulaText, size_t i, int pageNumber = 1);

private:
    struct Mean;
    class Context;
    void bind(Formula& f);
    void computeMean(Mean& m, const FormulaNode& node);

    const Definition& def_;
    const ReportInput& in_;
    std::vector<size_t> printed_;
    std::vector<size_t> groupStarts_;
    std::unique_ptr<Formula> group_;
    std::vector<std::unique_ptr<Formula>> compiled_;
    QHash<QString, Formula*> bySource_;
    std::vector<Mean> means_;
};

// A number printed with fixed decimals (rounded half away from zero at that place, a comma as
// the decimal point, no thousands separator), or as it is when decimals is negative.
QString formatNumber(double v, int decimals, QChar point = QChar(','));
// A value as an object prints it: Null blank, numbers by formatNumber, texts as they are.
QString formatValue(const Value& v, int decimals);

}  // namespace report
