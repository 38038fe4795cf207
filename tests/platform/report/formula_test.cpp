/*
 * Tests the report formulas in three stages: parsing, type checking against the data definitions,
 * and evaluation for a printed record. Evaluation runs through an Engine built from the definition
 * kGrouped and the records of input(), mostly as a table of cases with one formula each. Parsing
 * and type checking need no records; they are judged by the error thrown or by the list of
 * problems returned. The expected means all follow from the four records in input(), so a change
 * there changes many cases.
 */
#include "platform/report/Engine.h"
#include "platform/report/Formula.h"
#include "ReportFixtures.h"

#include <gtest/gtest.h>

using namespace report;
using report_fixtures::definition;
using report_fixtures::rows;

namespace {

// T holds the records and K is the second table with a single text. Fields of all three roles are
// here: N to average, S to trim and cut, G to group on. The declared types are what the type check
// goes by.
const char* kGrouped = R"j({
  "name": "F",
  "data": [ {"table": "T", "fields": [ {"name": "N", "type": "number"}, {"name": "S", "type": "text", "size": 10},
                                       {"name": "G", "type": "text", "size": 2} ]},
            {"table": "K", "fields": [ {"name": "Key", "type": "text", "size": 120} ]} ],
  "group": "{T.G}",
  "sections": [ {"kind": "details", "name": "Section3", "height": 200} ]
})j";

// Group A: 10 and Null; group B: 5 and 2.5. The mean over all leaves the Null out: 17.5 / 3.
ReportInput input() {
    ReportInput in;
    in.table1 = rows({"N", "S", "G"}, {{10, "  Ali  ", "A"}, {QVariant(), QVariant(), "A"}, {5, "Veli", "B"},
                                       {2.5, "abc", "B"}});
    // One record of K serves all records of T, so {K.Key} has the same value at index 3 as at
    // index 0.
    in.table2 = rows({"Key"}, {{"ABCDE"}});
    return in;
}

struct Case {
    const char* formula;
    size_t record;  // printed index
    Value expected;
};

class FormulaCases : public ::testing::TestWithParam<Case> {};

TEST_P(FormulaCases, EvaluatesToTheExpectedValue) {
    const Definition def = definition(kGrouped);
    const ReportInput in = input();
    Engine e(def, in);
    const Case& c = GetParam();
    // The last argument is the page number, which the PageNumber case expects back as 4. The
    // record index counts from 0, while RecordNumber counts from 1.
    const Value v = e.evaluate(QString::fromUtf8(c.formula), c.record, 4);
    // The type is compared on its own, which tells an empty text from Null: Mid past the end gives
    // the first, Mid of a Null the second.
    EXPECT_EQ(int(v.type), int(c.expected.type)) << c.formula;
    // Means such as 17.5 / 3 have no exact binary form, and a different order of adding may change
    // the last digits, hence the tolerance.
    if (v.isNumber())
        EXPECT_NEAR(v.number, c.expected.number, 1e-12) << c.formula;
    else
        EXPECT_EQ(v.text, c.expected.text) << c.formula;
}

// Mid counts from 1, so in ABCDE a start of 2 and a length of 3 give BCD. A start of 0 with length
// 2 covers positions 0 and 1, and as nothing stands at 0 only A remains. An average over an
// expression works it out for each record first: 20, Null, 10 and 5 give 35 / 3.
const Case kCases[] = {
    {"{T.N}+{T.N}", 0, Value::num(20)},
    {"{T.N} + 0.5", 3, Value::num(3)},
    {"{T.S}+\" \"+'x'", 2, Value::str("Veli x")},
    {"\"it\"\"s\"", 0, Value::str("it\"s")},
    {"trim({T.S})", 0, Value::str("Ali")},
    {"{T.G}+\" \"+trim({T.S})", 0, Value::str("A Ali")},
    {"Mid({K.Key},2,3)", 0, Value::str("BCD")},
    {"Mid({K.Key},4,10)", 0, Value::str("DE")},   // shortened at the end
    {"Mid({K.Key},6,3)", 0, Value::str("")},      // past the end
    {"Mid({K.Key},61,60)", 0, Value::str("")},
    {"Mid({K.Key},2)", 0, Value::str("BCDE")},
    {"Mid({K.Key},0,2)", 0, Value::str("A")},
    {"Mid({T.S},1,3)", 1, Value::null()},
    {"IsNull({T.N})", 1, Value::boolean(true)},
    {"IsNull({T.N})", 0, Value::boolean(false)},
    {"isnull({T.S})", 1, Value::boolean(true)},
    {"{T.N}+1", 1, Value::null()},                // Null stays Null
    {"if IsNull({T.N}) then 0 else {T.N}", 1, Value::num(0)},
    {"if IsNull ({T.N})\nthen 2\nelse 3", 0, Value::num(3)},
    {"Average({T.N})", 0, Value::num(17.5 / 3)},  // Null left out of the mean
    {"Average ({T.N})", 1, Value::num(17.5 / 3)},  // the same in every record, Null ones too
    {"average({t.n})", 3, Value::num(17.5 / 3)},
    {"Average({T.N},{T.G})", 0, Value::num(10)},  // group A: the Null is left out
    {"Average({T.N},{T.G})", 1, Value::num(10)},
    {"Average({T.N}, {T.G})", 2, Value::num(3.75)},
    {"Average({T.N}) + Average({T.N},{T.G})", 3, Value::num(17.5 / 3 + 3.75)},
    {"Average({T.N}+{T.N})", 0, Value::num(35.0 / 3)},
    {"RecordNumber", 2, Value::num(3)},
    {"PageNumber", 0, Value::num(4)},
    {"{T.Missing}", 0, Value::null()},
    {"{K.Key}", 3, Value::str("ABCDE")},
    {"", 0, Value::null()},
};

INSTANTIATE_TEST_SUITE_P(Formulas, FormulaCases, ::testing::ValuesIn(kCases));

// With no records there is nothing to divide by, so the mean is Null and not a number; asking for
// index 0 is allowed even though no such record exists. A field of K is Null while table2 is not
// set.
TEST(Formula, MeansOfAnEmptyReportAndAnUnboundSecondTableAreNull) {
    const Definition def = definition(kGrouped);
    ReportInput in;
    in.table1 = rows({"N", "S", "G"}, {});
    Engine e(def, in);
    EXPECT_TRUE(e.evaluate(QStringLiteral("Average({T.N})"), 0).isNull());
    EXPECT_TRUE(e.evaluate(QStringLiteral("Mid({K.Key},1,60)"), 0).isNull());
}

TEST(Formula, MeansCoverOnlySelectedRecords) {
    const Definition def = definition(kGrouped);
    ReportInput in = input();
    // Keeps the two records of group B, finding the field G by its lower-case name. The mean
    // becomes (5 + 2.5) / 2 = 3.75, and the input's fourth record is number 2, since numbering
    // follows the records printed.
    in.select = [](const Record& r) { return r.value(QStringLiteral("g")).toString() == QLatin1String("B"); };
    Engine e(def, in);
    ASSERT_EQ(e.printed().size(), 2u);
    EXPECT_DOUBLE_EQ(e.evaluate(QStringLiteral("Average({T.N})"), 0).number, 3.75);
    EXPECT_DOUBLE_EQ(e.evaluate(QStringLiteral("RecordNumber"), 1).number, 2);
}

TEST(Formula, FaultyFormulasAreRefusedWithTheirPosition) {
    // Covers unclosed calls, fields, quotes and parentheses, a field without a dot, an unknown
    // function, missing arguments, a missing operand and an if without else. Subtraction is
    // refused too, as it is not part of the language.
    for (const char* bad : {"Mid({T.S},1", "{T.S", "{TS}", "Foo(1)", "1 +", "if 1 then 2", "\"abc", "Trim()",
                            "Mid({T.S})", "{T.N} - 1", "(1"}) {
        EXPECT_THROW(Formula::parse(QString::fromUtf8(bad)), FormulaError) << bad;
    }
    try {
        Formula::parse(QStringLiteral("{T.N} ? 1"));
        FAIL();
    } catch (const FormulaError& e) {
        // Positions in the message count from 1: the question mark is the seventh character.
        EXPECT_NE(std::string(e.what()).find("at 7"), std::string::npos) << e.what();
    }
}

struct CheckCase {
    const char* formula;
    const char* problem;  // a part of the one problem expected, or "" for none
};

// Asks for exactly one problem, so a single mistake must not set off further reports about the
// expressions around it. The ASSERT leaves just this helper, and the caller's loop goes on with
// the next case.
void expectProblem(const QStringList& p, const CheckCase& c) {
    if (!*c.problem) {
        EXPECT_TRUE(p.isEmpty()) << c.formula << ": " << p.join("; ").toStdString();
    } else {
        ASSERT_EQ(p.size(), 1) << c.formula << ": " << p.join("; ").toStdString();
        EXPECT_TRUE(p[0].contains(QString::fromUtf8(c.problem))) << p[0].toStdString();
    }
}

TEST(Formula, TypeCheckFindsUnknownFieldsAndMixedOperands) {
    const Definition def = definition(kGrouped);
    const CheckCase cases[] = {
        {"{T.N}+{T.N}", ""},
        {"{t.g}+\" \"+trim({T.S})", ""},
        {"Average({T.N},{t.g})", ""},
        {"if IsNull({T.N}) then 1 else {T.N}", ""},
        {"{T.Nope}", "T has no field Nope"},
        {"{Zova.N}", "no data definition named Zova"},
        {"{T.N}+{T.S}", "+ of a number and a text"},
        {"Average({T.S})", "Average needs a number"},
        {"trim({T.N})", "trim needs a text"},
        {"Mid({T.S},\"1\",2)", "Mid needs a number"},
        {"Average({T.N},{T.S})", "Average groups on {t.s}"},
        {"Average(Average({T.N}))", "Average inside Average"},
        {"if IsNull({T.N}) then \"-\" else {T.N}", "then gives a text, else a number"},
    };
    for (const CheckCase& c : cases) {
        // The group expression is passed in because an average over a group is valid just for the
        // field the report groups on; {t.g} matches {T.G} whatever the case.
        expectProblem(Formula::parse(QString::fromUtf8(c.formula)).typeCheck(def.data, def.group), c);
    }
    // An empty group expression stands for a report without groups, where an average over a group
    // has no meaning.
    EXPECT_TRUE(Formula::parse(QStringLiteral("Average({T.N},{T.G})")).typeCheck(def.data, {})[0].contains(
        QStringLiteral("without groups")));
}

// A group expression that does not parse is a fault of the group: a mean over a group says so
// with the parser's text, and formulas that do not group are not blamed for it.
TEST(Formula, TypeCheckWithAGroupThatDoesNotParse) {
    const Definition def = definition(kGrouped);
    // The closing brace is missing on purpose; the formulas in the cases below are all well formed
    // themselves.
    const QString brokenGroup = QStringLiteral("{T.G");
    const CheckCase cases[] = {
        {"Average({T.N},{T.G})", "the report's group does not parse: unclosed field reference"},
        {"Average({T.N})", ""},
        {"{T.N}+1", ""},
    };
    for (const CheckCase& c : cases) {
        expectProblem(Formula::parse(QString::fromUtf8(c.formula)).typeCheck(def.data, brokenGroup), c);
    }
}

}  // namespace
