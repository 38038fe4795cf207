// The column layout file and the column rules shared by the layout window and the transfer.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "evaluation/ReaderLayout.h"

using namespace evaluation;

namespace {

// A file that can't be opened reads as empty bytes, so the comparison in the calling test fails
// and not this helper. The file is opened without text translation, which keeps each CR LF pair
// visible to that comparison.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT leaves only this helper when opening fails; the calling test carries on. QFile closes
// in its destructor, so the bytes are flushed to the file by the time the caller reads it back.
// WriteOnly truncates, which lets a test use the same path twice without leftovers.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// Seventeen lines are the mode number followed by the sixteen boxes. Each box is written as the
// number its text starts with: "20abc" becomes 20, an empty box 0, and " 11 " loses its own blanks
// before it is framed again. A minus sign takes the place of the leading blank, so -3 is the one
// line that starts without one.
TEST(ReaderLayoutFile, WritesSeventeenBlankFramedNumbersAndReadsThemBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Degzova2.ini"));
    ReaderColumnLayout layout;
    layout.separateNames = true;
    layout.boxes = {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral(" 11 "), QStringLiteral("19"),
                    QStringLiteral("21"), QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("106"),
                    QStringLiteral("107"), QStringLiteral("181"), QStringLiteral("-3"), QStringLiteral("20abc"),
                    QString(), QStringLiteral("2.5"), QStringLiteral("300"), QStringLiteral("309")};
    ASSERT_TRUE(writeLayoutFile(path, layout));
    EXPECT_EQ(readAll(path), QByteArray(" 1 \r\n 1 \r\n 10 \r\n 11 \r\n 19 \r\n 21 \r\n 31 \r\n 32 \r\n 106 \r\n"
                                        " 107 \r\n 181 \r\n-3 \r\n 20 \r\n 0 \r\n 2.5 \r\n 300 \r\n 309 \r\n"));

    // Reading back gives the normalised numbers, not the typed text: box 12 was empty when written
    // and returns as "0". A fraction survives as text in box 13 and is rounded only when column()
    // turns it into a column number.
    const ReaderColumnLayout back = readLayoutFile(path);
    EXPECT_TRUE(back.separateNames);
    EXPECT_EQ(back.boxes[0], QStringLiteral("1"));
    EXPECT_EQ(back.boxes[10], QStringLiteral("-3"));
    EXPECT_EQ(back.boxes[12], QStringLiteral("0"));
    EXPECT_EQ(back.boxes[13], QStringLiteral("2.5"));
    EXPECT_EQ(back.column(13), 2);  // half to even
    EXPECT_EQ(back.column(11), 20);
}

// Neither a missing file nor one that ends early is an error. The boxes that no line reaches stay
// empty, which differs from the "0" that a written empty box gives.
TEST(ReaderLayoutFile, MissingOrShortFileGivesJoinedModeAndEmptyBoxes) {
    QTemporaryDir dir;
    const ReaderColumnLayout none = readLayoutFile(dir.filePath(QStringLiteral("Degzova.ini")));
    EXPECT_FALSE(none.separateNames);
    for (const QString& box : none.boxes) EXPECT_TRUE(box.isEmpty());

    const QString path = dir.filePath(QStringLiteral("short.ini"));
    // Three lines fill the mode and the first two boxes only; box 2 is the first one left over.
    writeAll(path, " 0.6 \r\n 5 \r\n 24 \r\n");
    const ReaderColumnLayout shortOne = readLayoutFile(path);
    EXPECT_TRUE(shortOne.separateNames) << "0.6 rounds to 1";
    EXPECT_EQ(shortOne.boxes[0], QStringLiteral("5"));
    EXPECT_EQ(shortOne.boxes[1], QStringLiteral("24"));
    EXPECT_TRUE(shortOne.boxes[2].isEmpty());

    // The mode is on only when the number rounds to 1. Any reading of "not zero" as true would
    // turn separate names on for this file.
    writeAll(path, " 2 \r\n");
    EXPECT_FALSE(readLayoutFile(path).separateNames);
}

// The two modes differ in field widths as well as in file name: a name has 20 characters in one
// and 19 in the other. The department has width 0 in Zova and is hidden there, so those two
// answers must change together. The surname has an expected length only while names are separate.
TEST(ReaderLayout, FileNamesWidthsAndLengthsByMode) {
    EXPECT_EQ(layoutFileName(core::Mode::Zova), QStringLiteral("Degzova.ini"));
    EXPECT_EQ(layoutFileName(core::Mode::Zova2), QStringLiteral("Degzova2.ini"));
    EXPECT_EQ(recordWidth(core::Mode::Zova, NameField), 20);
    EXPECT_EQ(recordWidth(core::Mode::Zova2, NameField), 19);
    EXPECT_EQ(recordWidth(core::Mode::Zova, FirstAnswersField), 120);
    EXPECT_EQ(recordWidth(core::Mode::Zova2, SecondAnswersField), 75);
    EXPECT_EQ(recordWidth(core::Mode::Zova, DepartmentField), 0);
    EXPECT_EQ(expectedLength(core::Mode::Zova, SurnameField, true), 10);
    EXPECT_EQ(expectedLength(core::Mode::Zova2, SurnameField, true), 9);
    EXPECT_EQ(expectedLength(core::Mode::Zova2, SurnameField, false), 0);
    EXPECT_FALSE(fieldVisible(core::Mode::Zova, DepartmentField, false));
    EXPECT_TRUE(fieldVisible(core::Mode::Zova2, DepartmentField, false));
}

// Columns count from 1 and both ends belong to the cut, so 4 to 4 is "D". An end past the line is
// shortened to it: 8 to 20 of ten characters gives "HIJ". A start below 1 isn't moved up to 1 but
// empties the result, so 0 to 5 gives nothing and not "ABCDE".
TEST(ColumnRules, CutsColumnsAsFarAsTheLineReaches) {
    const QString line = QStringLiteral("ABCDEFGHIJ");
    struct Case {
        int first, last;
        const char* expected;
    } cases[] = {
        {1, 3, "ABC"}, {8, 20, "HIJ"}, {10, 10, "J"}, {11, 12, ""}, {0, 5, ""}, {-2, 3, ""}, {5, 4, ""}, {4, 4, "D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cutColumns(line, c.first, c.last).toString(), QString::fromLatin1(c.expected))
            << c.first << ".." << c.last;
}

// The tens ruler is built of blocks ten characters wide and need not be as long as the units
// ruler. Nine columns already get one whole block, ten characters against nine, while 25 columns
// get two blocks and their last five columns none.
TEST(ColumnRules, RulersCarryTheTensNumberAtTheEndOfEachBlock) {
    const ColumnRulers nine = buildRulers(9);
    EXPECT_EQ(nine.units, QStringLiteral("123456789"));
    EXPECT_EQ(nine.tens, QStringLiteral("         1"));
    const ColumnRulers longer = buildRulers(25);
    EXPECT_EQ(longer.units, QStringLiteral("1234567890123456789012345"));
    EXPECT_EQ(longer.tens, QStringLiteral("         1         2"));
    // Three-digit numbers must still fit a block of ten, or every later number would slip to the
    // right. A hundred blocks make exactly 1000 characters.
    const ColumnRulers wide = buildRulers(1000);
    EXPECT_EQ(wide.tens.size(), 1000);
    EXPECT_EQ(wide.tens.right(10), QStringLiteral("       100"));
    EXPECT_EQ(buildRulers(0).units, QString());
}

// The result is the index of the first box to correct, or -1 when there is none. Field k owns box
// 2k for its start and 2k + 1 for its end, so 7 is the end of the first answers and 12 the start
// of the department.
TEST(ColumnRules, CheckRefusesBoxesBeyondTheLineAndFieldsEndingBeforeTheirStart) {
    auto zova2Layout = [] {
        ReaderColumnLayout l;
        l.setColumns(NameField, 1, 19);
        l.boxes[2] = l.boxes[3] = QString();  // surname hidden in the joined mode
        l.setColumns(NumberField, 20, 30);
        l.setColumns(FirstAnswersField, 31, 105);
        l.setColumns(SecondAnswersField, 106, 180);
        l.setColumns(BookletField, 181, 181);
        l.setColumns(DepartmentField, 182, 182);
        l.boxes[14] = l.boxes[15] = QString();  // no telephone column
        return l;
    };
    struct Case {
        const char* what;
        std::function<void(ReaderColumnLayout&)> change;
        core::Mode mode;
        int lineLength;
        int failing;
    } cases[] = {
        {"all within the line", [](ReaderColumnLayout&) {}, core::Mode::Zova2, 190, -1},
        {"department beyond the line", [](ReaderColumnLayout&) {}, core::Mode::Zova2, 181, 12},
        {"the telephone is not checked", [](ReaderColumnLayout& l) { l.boxes[14] = QStringLiteral("300"); },
         core::Mode::Zova2, 190, -1},
        // A reader form without a booklet or department column still evaluates.
        {"no booklet column", [](ReaderColumnLayout& l) { l.boxes[10] = l.boxes[11] = QString(); }, core::Mode::Zova2,
         190, -1},
        {"department 0", [](ReaderColumnLayout& l) { l.setColumns(DepartmentField, 0, 0); }, core::Mode::Zova2, 190,
         -1},
        {"number starting at 0, its end filled from it",
         [](ReaderColumnLayout& l) { l.setColumns(NumberField, 0, 10); }, core::Mode::Zova2, 190, -1},
        {"a negative start", [](ReaderColumnLayout& l) { l.setColumns(BookletField, -4, -9); }, core::Mode::Zova2, 190,
         -1},
        {"separate names with an empty surname",
         [](ReaderColumnLayout& l) { l.separateNames = true; }, core::Mode::Zova2, 190, -1},
        {"answers ending before their start", [](ReaderColumnLayout& l) { l.setColumns(FirstAnswersField, 31, 30); },
         core::Mode::Zova2, 190, 7},
        {"a hidden department may end anywhere", [](ReaderColumnLayout& l) { l.setColumns(DepartmentField, 5, 2); },
         core::Mode::Zova, 190, -1},
        {"a shown one may not", [](ReaderColumnLayout& l) { l.setColumns(DepartmentField, 5, 2); }, core::Mode::Zova2,
         190, 13},
    };
    // Each case changes a fresh layout, so no change reaches the next case.
    for (const Case& c : cases) {
        ReaderColumnLayout l = zova2Layout();
        c.change(l);
        EXPECT_EQ(failingColumnBox(l, c.mode, c.lineLength), c.failing) << c.what;
    }

    // The message for a start box gives the allowed range, whose upper limit is the line length
    // passed in, here 181. The field label isn't part of that text.
    ReaderColumnLayout l = zova2Layout();
    EXPECT_EQ(columnCheckMessage(l, 12, 181, QStringLiteral("Bölümü")),
              QStringLiteral("Girmiş olduğunuz değerleri tekrar kontrol edin. En küçük değer 1 ve en büyük değer 181 "
                             "olabilir"));
    // Columns 31 and 30 both lie within the line, so the fault is their order. This message does
    // use the label, and quotes the end before the start.
    l.setColumns(FirstAnswersField, 31, 30);
    EXPECT_EQ(columnCheckMessage(l, 7, 190, QStringLiteral("G. Yetenek")),
              QStringLiteral("G. Yetenek alanının bitiş değeri (30) başlangıç değerinden (31) küçük olamaz."));
}
