#pragma once
// The formula language of the report definitions: a parser to a small tree, a type check against
// the data definitions, and an evaluator over the bound rows. The language is described in
// Definition.h.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <vector>

namespace report {

struct DataDefinition;

// A value as formulas see it: Null (an empty field, left out of means and printed blank), a
// number, a text or a truth value.
struct Value {
    enum class Type : unsigned char { Null, Number, Text, Bool };
    Type type = Type::Null;
    double number = 0;
    QString text;

    static Value null() { return {}; }
    static Value num(double d) { return {Type::Number, d, {}}; }
    static Value str(QString s) { return {Type::Text, 0, std::move(s)}; }
    static Value boolean(bool b) { return {Type::Bool, b ? 1.0 : 0.0, {}}; }
    static Value fromVariant(const QVariant& v);

    bool isNull() const { return type == Type::Null; }
    bool isNumber() const { return type == Type::Number; }
    bool operator==(const Value& o) const {
        return type == o.type && number == o.number && text == o.text;
    }
};

class FormulaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class StaticType { Unknown, Number, Text, Bool };

// One parsed formula.
struct FormulaNode {
    enum class Op { Number, Text, Field, Add, Mid, Trim, IsNull, If, Average, RecordNumber, PageNumber, GroupValue };
    Op op = Op::Number;
    double number = 0;
    QString text;                 // text literal
    QString table, field;         // field reference as written
    int tableIndex = -1;          // bound: 0 for data table 1, 1 for table 2
    int column = -1;              // bound: column of the bound rows, -1 when they lack the field
    int slot = -1;                // Average: index of its mean, set by the engine
    std::vector<std::unique_ptr<FormulaNode>> args;
    StaticType type = StaticType::Unknown;  // set by typeCheck
};

class Formula {
public:
    Formula() = default;
    // Parses text; FormulaError with the position on a fault. An empty text parses to Null.
    static Formula parse(const QString& text);

    const FormulaNode* root() const { return root_.get(); }
    FormulaNode* root() { return root_.get(); }
    const QString& source() const { return source_; }

    // Checks field references against the data definitions (table names without regard to case,
    // by their position) and the types of the operands; also that a mean over a group uses the
    // report's group expression and that means do not nest. Returns the problems found.
    QStringList typeCheck(const std::vector<DataDefinition>& data, const QString& groupExpression) const;

    // Every node, depth first (for binding fields and numbering means).
    template <class F>
    void forEachNode(F&& f) {
        if (root_)
            visit(*root_, f);
    }

private:
    template <class F>
    static void visit(FormulaNode& n, F& f) {
        f(n);
        for (auto& a : n.args)
            visit(*a, f);
    }
    std::unique_ptr<FormulaNode> root_;
    QString source_;
};

// What an evaluation reads: the current record of each table, the counters and the means.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    virtual Value field(int tableIndex, int column) const = 0;
    virtual long recordNumber() const = 0;
    virtual int pageNumber() const = 0;
    virtual Value groupValue() const = 0;
    // The mean of the Average node with this slot, for the current record's group when grouped.
    virtual Value mean(const FormulaNode& average) const = 0;
};

Value evaluate(const FormulaNode& node, const EvalContext& ctx);

// Mid(s, start, length) as the definitions use it: 1-based, at most length characters, empty past
// the end; a start before 1 counts from 1 and shortens the part accordingly.
QString mid(const QString& s, long start, long length);

// A value as a key that tells groups apart (type and content).
QString groupKey(const Value& v);

}  // namespace report
