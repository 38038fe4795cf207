/*
 * Turns the text of a formula into a tree, checks the tree against the data definitions and
 * computes its value for the current record. Parser throws FormulaError at the first fault, while
 * Checker gathers its problems in a list and goes on. evaluate() walks the same tree and reads
 * fields, counters and means through EvalContext, so field nodes must have been bound to a table
 * index and column before they yield anything but Null. Evaluation reports no type faults: Null
 * mostly passes through, and mixed operands are joined as texts.
 */
#include "platform/report/Formula.h"

#include "platform/report/Definition.h"

#include <QDate>
#include <QDateTime>

#include <climits>
#include <cmath>

namespace report {

// Number types of every width become one double, and dates become text in day.month.year order, so
// the text functions work on them: Mid of 05.03.2024 from 4 for 2 characters gives "03". An
// invalid or null variant becomes Null before its type is looked at.
Value Value::fromVariant(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return null();
    switch (v.typeId()) {
    case QMetaType::QString: return str(v.toString());
    case QMetaType::Bool: return boolean(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort: return num(v.toDouble());
    case QMetaType::QDate: return str(v.toDate().toString(QStringLiteral("dd.MM.yyyy")));
    case QMetaType::QDateTime: return str(v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    default: return str(v.toString());
    }
}

QString mid(const QString& s, long start, long length) {
    // The part before the first character is cut off the length: start -1 with length 4 loses 2,
    // so "ABCDE" gives "AB". The length can drop to zero or below here, which is why it is tested
    // only afterwards.
    if (start < 1) {
        length -= 1 - start;
        start = 1;
    }
    if (length <= 0 || start > s.size())
        return {};
    return s.mid(start - 1, length);
}

// The leading letter keeps values of different types apart: the number 1 gives "d1", the text "1"
// gives "t1" and true gives "b1". Seventeen significant digits are enough to tell any two
// different doubles apart.
QString groupKey(const Value& v) {
    switch (v.type) {
    case Value::Type::Null: return QStringLiteral("n");
    case Value::Type::Number: return QStringLiteral("d") + QString::number(v.number, 'g', 17);
    case Value::Type::Bool: return v.number ? QStringLiteral("b1") : QStringLiteral("b0");
    case Value::Type::Text: return QStringLiteral("t") + v.text;
    }
    return {};
}

namespace {

using Node = FormulaNode;
using Op = FormulaNode::Op;

// Recursive descent over the text, with p_ as the only moving state: expr() handles "if" and "+",
// primary() everything that can stand between them. The text is held by reference and must outlive
// the parser.
class Parser {
public:
    explicit Parser(const QString& s) : s_(s) {}

    std::unique_ptr<Node> parseAll() {
        skip();
        if (atEnd())
            return nullptr;  // an empty formula prints nothing
        auto n = expr();
        skip();
        // expr() stops at the first thing it can't continue with, so leftovers such as the second
        // value in "1 2" are caught only here.
        if (!atEnd())
            fail(QStringLiteral("unexpected '%1'").arg(s_.mid(p_, 12)));
        return n;
    }

private:
    // The position in the message is p_ counted from 1. Callers therefore move p_ past a piece
    // only once it has proved good where the message should point at its start, as for numbers and
    // field references.
    [[noreturn]] void fail(const QString& what) const {
        throw FormulaError(QStringLiteral("%1 at %2 in: %3").arg(what).arg(p_ + 1).arg(s_).toStdString());
    }
    bool atEnd() const { return p_ >= s_.size(); }
    void skip() {
        while (!atEnd() && s_[p_].isSpace())
            ++p_;
    }
    bool peekChar(QChar c) {
        skip();
        return !atEnd() && s_[p_] == c;
    }
    void expect(QChar c) {
        if (!peekChar(c))
            fail(QStringLiteral("'%1' expected").arg(c));
        ++p_;
    }
    // The next word, without consuming it.
    QString peekWord() {
        skip();
        // Starts after the blanks that skip() has already consumed, so p_ stands on the word
        // itself and takeKeyword() can step over it by its length alone.
        int q = p_;
        while (q < s_.size() && (s_[q].isLetterOrNumber() || s_[q] == QChar('_')))
            ++q;
        return s_.mid(p_, q - p_);
    }
    // Compares the whole word, so a name that merely begins with "if" or "then" is not taken for
    // the keyword; on a mismatch only blanks have been consumed.
    bool takeKeyword(const char* kw) {
        const QString w = peekWord();
        if (w.compare(QLatin1String(kw), Qt::CaseInsensitive) != 0)
            return false;
        p_ += w.size();
        return true;
    }

    // "if" is recognised only where a whole expression may start. After a "+" it needs
    // parentheses, since primary() would refuse it as an unknown name. The else part is a whole
    // expression too: in "if a then b else c + d" the sum belongs to the else.
    std::unique_ptr<Node> expr() {
        if (takeKeyword("if")) {
            auto n = std::make_unique<Node>();
            n->op = Op::If;
            n->args.push_back(expr());
            if (!takeKeyword("then"))
                fail(QStringLiteral("'then' expected"));
            n->args.push_back(expr());
            if (!takeKeyword("else"))
                fail(QStringLiteral("'else' expected"));
            n->args.push_back(expr());
            return n;
        }
        auto left = primary();
        // Builds the sum from the left, which matters once texts are mixed in: 1 + 2 + "x" is
        // evaluated as 3 + "x" and gives "3x", not "12x".
        while (peekChar(QChar('+'))) {
            ++p_;
            auto n = std::make_unique<Node>();
            n->op = Op::Add;
            n->args.push_back(std::move(left));
            n->args.push_back(primary());
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Node> primary() {
        skip();
        if (atEnd())
            fail(QStringLiteral("a value expected"));
        auto n = std::make_unique<Node>();
        const QChar c = s_[p_];
        if (c == QChar('(')) {
            ++p_;
            auto inner = expr();
            expect(QChar(')'));
            return inner;
        }
        if (c == QChar('"') || c == QChar('\'')) {
            ++p_;
            QString t;
            // Either quote character may open a text and only the same one closes it, so the other
            // can stand inside without doubling.
            for (;;) {
                if (atEnd())
                    fail(QStringLiteral("unclosed text"));
                if (s_[p_] == c) {
                    if (p_ + 1 < s_.size() && s_[p_ + 1] == c) {  // a doubled quote stands for itself
                        t += c;
                        p_ += 2;
                        continue;
                    }
                    ++p_;
                    break;
                }
                t += s_[p_++];
            }
            n->op = Op::Text;
            n->text = t;
            return n;
        }
        if (c == QChar('{')) {
            const int close = s_.indexOf(QChar('}'), p_);
            if (close < 0)
                fail(QStringLiteral("unclosed field reference"));
            const QString ref = s_.mid(p_ + 1, close - p_ - 1).trimmed();
            // The first dot separates table and field, so {A.B.C} means field "B.C" of table "A".
            // Names run up to the brace and may hold blanks; a reference with an empty side is
            // refused.
            const int dot = ref.indexOf(QChar('.'));
            if (dot <= 0 || dot == ref.size() - 1)
                fail(QStringLiteral("a field is written {Table.Field}"));
            n->op = Op::Field;
            n->table = ref.left(dot).trimmed();
            n->field = ref.mid(dot + 1).trimmed();
            p_ = close + 1;
            return n;
        }
        if (c.isDigit() || c == QChar('.')) {
            int q = p_;
            while (q < s_.size() && (s_[q].isDigit() || s_[q] == QChar('.')))
                ++q;
            bool ok = false;
            n->number = s_.mid(p_, q - p_).toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("bad number"));
            p_ = q;
            n->op = Op::Number;
            return n;
        }
        const QString w = peekWord();
        if (w.isEmpty())
            fail(QStringLiteral("unexpected '%1'").arg(c));
        p_ += w.size();
        const QString lw = w.toLower();
        if (lw == QLatin1String("recordnumber")) {
            n->op = Op::RecordNumber;
            return n;
        }
        if (lw == QLatin1String("pagenumber")) {
            n->op = Op::PageNumber;
            return n;
        }
        if (lw == QLatin1String("groupvalue")) {
            n->op = Op::GroupValue;
            return n;
        }
        // The argument counts are enforced while parsing, so check() and evaluate() may index args
        // up to the minimum without testing; only the optional last argument of Mid and Average
        // needs a look at the size.
        struct Fn { const char* name; Op op; int minArgs, maxArgs; };
        static const Fn fns[] = {{"mid", Op::Mid, 2, 3}, {"trim", Op::Trim, 1, 1}, {"isnull", Op::IsNull, 1, 1},
                                 {"average", Op::Average, 1, 2}};
        for (const Fn& f : fns) {
            if (lw != QLatin1String(f.name))
                continue;
            n->op = f.op;
            expect(QChar('('));
            if (!peekChar(QChar(')'))) {
                n->args.push_back(expr());
                while (peekChar(QChar(','))) {
                    ++p_;
                    n->args.push_back(expr());
                }
            }
            expect(QChar(')'));
            if (int(n->args.size()) < f.minArgs || int(n->args.size()) > f.maxArgs)
                fail(QStringLiteral("wrong number of arguments to %1").arg(w));
            return n;
        }
        fail(QStringLiteral("unknown name '%1'").arg(w));
    }

    const QString& s_;
    int p_ = 0;
};

QString typeName(StaticType t) {
    switch (t) {
    case StaticType::Number: return QStringLiteral("number");
    case StaticType::Text: return QStringLiteral("text");
    case StaticType::Bool: return QStringLiteral("truth value");
    case StaticType::Unknown: break;
    }
    return QStringLiteral("unknown");
}

QString render(const Node& n) {
    switch (n.op) {
    case Op::Field: return QStringLiteral("{%1.%2}").arg(n.table, n.field);
    case Op::Number: return QString::number(n.number);
    case Op::Text: return QStringLiteral("\"%1\"").arg(n.text);
    default: break;
    }
    return {};
}

// Sets the type of each node and collects the problems. Unknown means that nothing can be said,
// and it is accepted wherever a type is needed, so a missing field is reported once and not again
// by the operators around it.
struct Checker {
    const std::vector<DataDefinition>& data;
    QString group;       // canonical text of the group expression
    QString groupFault;  // why the report's group expression does not parse, when it does not
    QStringList problems;

    StaticType check(Node& n, int meanDepth) {
        auto need = [&](const Node& a, StaticType t, const char* where) {
            if (a.type != StaticType::Unknown && a.type != t)
                problems << QStringLiteral("%1 needs a %2, got a %3").arg(QLatin1String(where), typeName(t),
                                                                          typeName(a.type));
        };
        // Arguments come first because the cases below read their types. meanDepth counts the
        // Average nodes above a node: in Average(Average({A.B})) the inner one is checked with
        // depth 1 and reported.
        for (auto& a : n.args)
            check(*a, meanDepth + (n.op == Op::Average ? 1 : 0));
        switch (n.op) {
        case Op::Number: n.type = StaticType::Number; break;
        case Op::Text: n.type = StaticType::Text; break;
        case Op::RecordNumber:
        case Op::PageNumber: n.type = StaticType::Number; break;
        case Op::GroupValue: n.type = StaticType::Unknown; break;
        case Op::Field: {
            n.type = StaticType::Unknown;
            const DataDefinition* table = nullptr;
            for (const auto& d : data)
                if (d.table.compare(n.table, Qt::CaseInsensitive) == 0)
                    table = &d;
            if (!table) {
                problems << QStringLiteral("%1: no data definition named %2").arg(render(n), n.table);
                break;
            }
            const DataField* f = table->field(n.field);
            if (!f) {
                problems << QStringLiteral("%1: %2 has no field %3").arg(render(n), table->table, n.field);
                break;
            }
            // Every kind but Number counts as text, in line with dates arriving as text from
            // fromVariant().
            n.type = f->kind == FieldKind::Number ? StaticType::Number : StaticType::Text;
            break;
        }
        case Op::Add: {
            const StaticType a = n.args[0]->type, b = n.args[1]->type;
            if (a == StaticType::Bool || b == StaticType::Bool)
                problems << QStringLiteral("+ of a truth value");
            else if (a != StaticType::Unknown && b != StaticType::Unknown && a != b)
                problems << QStringLiteral("+ of a %1 and a %2").arg(typeName(a), typeName(b));
            // One known side decides: an unknown value plus a number is taken as a number, so
            // operators further out can still be checked.
            n.type = a != StaticType::Unknown ? a : b;
            break;
        }
        case Op::Mid:
            need(*n.args[0], StaticType::Text, "Mid");
            for (size_t i = 1; i < n.args.size(); ++i)
                need(*n.args[i], StaticType::Number, "Mid");
            n.type = StaticType::Text;
            break;
        case Op::Trim:
            need(*n.args[0], StaticType::Text, "trim");
            n.type = StaticType::Text;
            break;
        case Op::IsNull: n.type = StaticType::Bool; break;
        case Op::If: {
            const StaticType a = n.args[1]->type, b = n.args[2]->type;
            if (a != StaticType::Unknown && b != StaticType::Unknown && a != b)
                problems << QStringLiteral("if: then gives a %1, else a %2").arg(typeName(a), typeName(b));
            n.type = a != StaticType::Unknown ? a : b;
            break;
        }
        case Op::Average:
            if (meanDepth > 0)
                problems << QStringLiteral("Average inside Average");
            need(*n.args[0], StaticType::Number, "Average");
            if (n.args.size() == 2) {
                if (!groupFault.isEmpty())
                    problems << QStringLiteral("Average over a group, but the report's group does not parse: %1")
                                    .arg(groupFault);
                else if (group.isEmpty())
                    problems << QStringLiteral("Average over a group in a report without groups");
                else if (canonical(*n.args[1]) != group)
                    problems << QStringLiteral("Average groups on %1, the report on %2")
                                    .arg(canonical(*n.args[1]), group);
            }
            n.type = StaticType::Number;
            break;
        }
        return n.type;
    }

    // Lower-cases table and field, so that {Orders.No} in an Average matches {orders.no} as the
    // report's group.
    static QString canonical(const Node& n) {
        if (n.op == Op::Field)
            return QStringLiteral("{%1.%2}").arg(n.table.toLower(), n.field.toLower());
        return render(n);
    }
};

// Null counts as false, so an "if" on an empty field takes its else part.
double truth(const Value& v) {
    switch (v.type) {
    case Value::Type::Bool:
    case Value::Type::Number: return v.number != 0;
    case Value::Type::Text: return !v.text.isEmpty();
    case Value::Type::Null: return false;
    }
    return false;
}

QString asText(const Value& v) {
    switch (v.type) {
    case Value::Type::Text: return v.text;
    // Fifteen digits hide the rounding noise of binary fractions: 0.1 + 0.2 joins a text as "0.3".
    case Value::Type::Number: return QString::number(v.number, 'g', 15);
    case Value::Type::Bool: return v.number ? QStringLiteral("True") : QStringLiteral("False");
    case Value::Type::Null: break;
    }
    return {};
}

}  // namespace

// An empty or blank text leaves root_ null, so callers must test root() before they pass the node
// to evaluate().
Formula Formula::parse(const QString& text) {
    Formula f;
    f.source_ = text;
    f.root_ = Parser(text).parseAll();
    return f;
}

QStringList Formula::typeCheck(const std::vector<DataDefinition>& data, const QString& groupExpression) const {
    if (!root_)
        return {};
    Checker c{data, {}, {}, {}};
    if (!groupExpression.trimmed().isEmpty()) {
        try {
            Formula g = parse(groupExpression);
            if (g.root_)
                c.group = Checker::canonical(*g.root_);
        } catch (const FormulaError& e) {
            // The group's own fault is reported where the group itself is checked, once. Here it
            // only matters to a mean over a group, which has nothing to be compared with: that
            // mean is told the group does not parse (not that the report has none), and every
            // other formula is checked as usual.
            c.groupFault = QString::fromStdString(e.what());
        }
    }
    // Writes the types into the tree although the method is const, since constness does not reach
    // through the unique_ptr.
    c.check(*root_, 0);
    return c.problems;
}

Value evaluate(const FormulaNode& n, const EvalContext& ctx) {
    switch (n.op) {
    case Op::Number: return Value::num(n.number);
    case Op::Text: return Value::str(n.text);
    // A field the bound rows lack, or one never bound, reads as Null instead of reaching the
    // context.
    case Op::Field: return n.column < 0 ? Value::null() : ctx.field(n.tableIndex, n.column);
    case Op::RecordNumber: return Value::num(double(ctx.recordNumber()));
    case Op::PageNumber: return Value::num(ctx.pageNumber());
    case Op::GroupValue: return ctx.groupValue();
    // The argument is not evaluated here: the context supplies the finished mean for this node.
    case Op::Average: return ctx.mean(n);
    case Op::Add: {
        Value a = evaluate(*n.args[0], ctx);
        Value b = evaluate(*n.args[1], ctx);
        // Null swallows the whole sum, even beside a text. A definition that wants the rest
        // printed has to test with IsNull first.
        if (a.isNull() || b.isNull())
            return Value::null();
        if (a.isNumber() && b.isNumber())
            return Value::num(a.number + b.number);
        return Value::str(asText(a) + asText(b));  // mixed operands join as texts rather than fail
    }
    case Op::Mid: {
        Value s = evaluate(*n.args[0], ctx);
        if (s.isNull())
            return s;
        const Value start = evaluate(*n.args[1], ctx);
        if (start.isNull())
            return Value::null();
        // Without a third argument the length exceeds that of any real text, so Mid runs to the
        // end.
        long length = LONG_MAX / 2;
        if (n.args.size() > 2) {
            const Value l = evaluate(*n.args[2], ctx);
            if (l.isNull())
                return Value::null();
            length = std::lround(l.number);
        }
        return Value::str(mid(asText(s), std::lround(start.number), length));
    }
    case Op::Trim: {
        Value s = evaluate(*n.args[0], ctx);
        if (s.isNull())
            return s;
        QString t = asText(s);
        int b = 0, e = int(t.size());
        // Strips blanks only; tabs and line breaks stay. A number comes out as text, and Null has
        // already been returned as Null above.
        while (b < e && t[b] == QChar(' '))
            ++b;
        while (e > b && t[e - 1] == QChar(' '))
            --e;
        return Value::str(t.mid(b, e - b));
    }
    // Only Null counts: an empty or blank text gives false.
    case Op::IsNull: return Value::boolean(evaluate(*n.args[0], ctx).isNull());
    // Just the chosen branch is evaluated.
    case Op::If: return truth(evaluate(*n.args[0], ctx)) ? evaluate(*n.args[1], ctx) : evaluate(*n.args[2], ctx);
    }
    return Value::null();
}

}  // namespace report
