// The counting of the question analysis: which column an answer counts in, the key character of a
// row, and the base of every percentage, which is the candidates of the row's own booklet (and
// group), however many keys there are.
#include "reports/QuestionFrequencies.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using reports::AnalysedRecord;
using reports::FrequencyCounter;
using reports::FrequencyPart;
using reports::FrequencyRow;

constexpr int kA = 0, kB = 1, kC = 2, kBos = 5, kGecersiz = 6;

FrequencyPart part(const QString& name, int positions, const QString& keyA = QString()) {
    FrequencyPart p;
    p.name = name;
    p.positions = positions;
    p.keys[0] = keyA;
    return p;
}

const FrequencyRow* findRow(const std::vector<FrequencyRow>& rows, const QString& group, const QString& booklet,
                            const QString& partName, int question) {
    for (const FrequencyRow& r : rows)
        if (r.group == group && r.booklet == booklet && r.part == partName && r.question == question)
            return &r;
    return nullptr;
}

TEST(QuestionFrequencies, CountsWrongAnswersUnderTheirLetterBlanksAndInvalidMarks) {
    // Four candidates of booklet A; at position 3 a wrong B, a right B, a blank and an invalid mark.
    FrequencyCounter counter({part("Sözel", 3, "ABB")}, false);
    for (const char* answers : {"ACb", "ACB", "AC ", "AC*"})
        counter.add({"A", {}, {QString::fromLatin1(answers)}});
    const std::vector<FrequencyRow> rows = counter.rows();
    ASSERT_EQ(rows.size(), 3u);
    const FrequencyRow* r = findRow(rows, "", "A", "Sözel", 3);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->key, "B");
    EXPECT_EQ(r->counts[kB], 2);
    EXPECT_EQ(r->counts[kBos], 1);
    EXPECT_EQ(r->counts[kGecersiz], 1);
    EXPECT_DOUBLE_EQ(*r->percentages[kB], 50.0);
    EXPECT_DOUBLE_EQ(*r->percentages[kBos], 25.0);
    EXPECT_DOUBLE_EQ(*r->percentages[kGecersiz], 25.0);
    for (int c : {0, 2, 3, 4}) {
        EXPECT_FALSE(r->counts[static_cast<std::size_t>(c)]) << c;
        EXPECT_FALSE(r->percentages[static_cast<std::size_t>(c)]) << c;
    }
    EXPECT_EQ(findRow(rows, "", "A", "Sözel", 1)->counts[kA], 4);
    EXPECT_DOUBLE_EQ(*findRow(rows, "", "A", "Sözel", 1)->percentages[kA], 100.0);
}

// Which column each character counts in; a character outside A to E, a to e, the blank and "*"
// counts nowhere, however its code ends.
TEST(QuestionFrequencies, EachAnswerCharacterHasItsColumn) {
    const std::pair<char16_t, std::optional<int>> cases[] = {
        {u'A', 0}, {u'E', 4}, {u'a', 0}, {u'e', 4}, {u' ', 5}, {u'*', 6}, {u'F', std::nullopt},
        {u'f', std::nullopt}, {u'@', std::nullopt}, {u'`', std::nullopt}, {u'0', std::nullopt},
        {u'Ç', std::nullopt}, {u'\u0141', std::nullopt}, {u'\u0120', std::nullopt}, {u'\u0161', std::nullopt},
    };
    for (const auto& [c, column] : cases)
        EXPECT_EQ(reports::frequencyColumn(QChar(c)), column) << int(c);
}

struct BaseCase {
    const char* name;
    bool byGroup;
    std::vector<AnalysedRecord> records;
    // The row looked at (position 1) and what it must hold in one column.
    QString group, booklet;
    int column;
    std::optional<int> count;
    std::optional<double> percentage;
};

TEST(QuestionFrequencies, EveryPercentageRestsOnTheCandidatesOfItsOwnKey) {
    const BaseCase cases[] = {
        {"a booklet outside A to E counts its own candidates",
         false,
         {{"A", {}, {"B"}}, {"A", {}, {"C"}}, {"A", {}, {"C"}}, {"F", {}, {"C"}}},
         "", "F", kC, 1, 100.0},
        {"booklet A is not lowered by booklet F",
         false,
         {{"F", {}, {"C"}}, {"A", {}, {"C"}}, {"A", {}, {"B"}}},
         "", "A", kC, 1, 50.0},
        {"an empty graded string counts in its booklet's base",
         false,
         {{"A", {}, {"B"}}, {"A", {}, {""}}},
         "", "A", kB, 1, 50.0},
        {"one of three in a group",
         true,
         {{"A", "101", {"B"}}, {"A", "101", {"C"}}, {"A", "101", {""}}},
         "101", "A", kB, 1, 100.0 / 3.0},
        {"another group with the same booklet stays out",
         true,
         {{"A", "101", {"B"}}, {"A", "102", {"B"}}, {"A", "102", {"C"}}},
         "101", "A", kB, 1, 100.0},
        {"the same group with another booklet stays out",
         true,
         {{"A", "101", {"B"}}, {"B", "101", {"B"}}, {"B", "101", {"B"}}},
         "101", "A", kB, 1, 100.0},
        // Joined as text, "12" + "A" and "12A" + "" would be one key.
        {"a group that ends in a booklet letter is its own key",
         true,
         {{"A", "12", {"B"}}, {"", "12A", {"B"}}, {"", "12A", {"B"}}},
         "12", "A", kB, 1, 100.0},
        {"a blank answer past the end of a string counts nowhere",
         false,
         {{"A", {}, {""}}},
         "", "A", kBos, std::nullopt, std::nullopt},
    };
    for (const BaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrequencyCounter counter({part("P", 1, "B")}, c.byGroup);
        for (const AnalysedRecord& r : c.records)
            counter.add(r);
        const std::vector<FrequencyRow> rows = counter.rows();
        const FrequencyRow* row = findRow(rows, c.group, c.booklet, "P", 1);
        ASSERT_NE(row, nullptr);
        const std::size_t col = static_cast<std::size_t>(c.column);
        EXPECT_EQ(row->counts[col], c.count);
        ASSERT_EQ(row->percentages[col].has_value(), c.percentage.has_value());
        if (c.percentage) {
            EXPECT_DOUBLE_EQ(*row->percentages[col], *c.percentage);
        }
    }
}

TEST(QuestionFrequencies, MoreThanAHundredAndOneGroupsAreEachCountedOnTheirOwn) {
    FrequencyCounter counter({part("P", 1)}, true);
    constexpr int kGroups = 150;
    for (int g = 0; g < kGroups; ++g) {
        counter.add({"A", QString::number(g), {"A"}});
        counter.add({"B", QString::number(g), {g % 2 ? "B" : "*"}});
    }
    const std::vector<FrequencyRow> rows = counter.rows();
    ASSERT_EQ(rows.size(), std::size_t(2 * kGroups));
    for (int g : {0, 100, 101, 149}) {
        SCOPED_TRACE(g);
        EXPECT_EQ(counter.candidates(QString::number(g), "B"), 1);
        const FrequencyRow* b = findRow(rows, QString::number(g), "B", "P", 1);
        ASSERT_NE(b, nullptr);
        EXPECT_DOUBLE_EQ(*b->percentages[g % 2 ? kB : kGecersiz], 100.0);
    }
}

TEST(QuestionFrequencies, RowsAndKeyCharacters) {
    FrequencyCounter counter({part("S", 3, "X F"), part("T", 1, "C")}, false);
    counter.add({"A", {}, {"A", "C"}});   // shorter than its part
    counter.add({" ", {}, {"AAA", "A"}});  // a blank booklet writes nothing
    counter.add({"", {}, {"AAA", "A"}});   // nor does none
    counter.add({"G", {}, {"ab", ""}});
    const std::vector<FrequencyRow> rows = counter.rows();
    // Positions of a key in order, the parts of a position together; A's rows before G's.
    std::vector<QString> order;
    for (const FrequencyRow& r : rows)
        order.push_back(r.booklet + r.part + QString::number(r.question) + "=" + r.key);
    EXPECT_EQ(order, (std::vector<QString>{"AS1=X", "AT1=C", "AS2= ", "AS3=F", "GS1= ", "GT1= ", "GS2= ", "GS3= "}));
    EXPECT_FALSE(findRow(rows, "", "A", "S", 3)->counts[kA]);  // past the end of the string
    EXPECT_EQ(findRow(rows, "", "G", "S", 2)->counts[kB], 1);
    EXPECT_EQ(counter.rowCount(), 8);
}

}  // namespace
