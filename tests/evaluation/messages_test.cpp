// The messages of a run that stops: every refused booklet, where a key letter fails, and missing
// constants.
#include <gtest/gtest.h>

#include "evaluation/EvaluationRun.h"
#include "evaluation/StoredConstants.h"

using namespace evaluation;

namespace {

ReadSheet sheetOnLine(int line, const QString& name, const QString& booklet) {
    ReadSheet s;
    s.lineNumber = line;
    s.E_Adi = name.leftJustified(19, QLatin1Char(' '));
    s.E_GrNO = QStringLiteral("%1").arg(line, 11, 10, QLatin1Char('0'));
    s.E_DERNO = QStringLiteral("%1").arg(line, 5, 10, QLatin1Char('0'));
    s.E_Kit = booklet;
    return s;
}

}  // namespace

TEST(BookletRefusal, NamesOneSheetWithItsLineNumberAndLetter) {
    const std::vector<ReadSheet> sheets = {sheetOnLine(7, QStringLiteral("AYŞE KAYA"), QStringLiteral("F"))};
    const long refused[] = {0};
    const QString message = badBookletMessage(sheets, refused, core::Mode::Zova2);
    EXPECT_TRUE(message.contains(QStringLiteral("\"F\""))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Satır 7: AYŞE KAYA, TC Kimlik No 00000000007")))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("Kitapçık türü A, B, C, D veya E olmalıdır. Düzelttikten sonra "
                                                "tekrar değerlendirin.")));
}

// The cases stand on both sides of the limit: 20 sheets are all named with no line for the rest,
// 21 leave 1 and 57 leave 37.
TEST(BookletRefusal, NamesEveryRefusedSheetUpToTwentyThenCountsTheRest) {
    struct Case {
        int refused;
        int named;
        const char* rest;  // the line after the named ones, or nullptr
    } cases[] = {{3, 3, nullptr}, {20, 20, nullptr}, {21, 20, "ve 1 kağıt daha"}, {57, 20, "ve 37 kağıt daha"}};
    for (const Case& c : cases) {
        std::vector<ReadSheet> sheets;
        std::vector<long> refused;
        for (int i = 0; i < c.refused; ++i) {
            // A good sheet between the refused ones is not named.
            sheets.push_back(sheetOnLine(2 * i + 1, QStringLiteral("İYİ"), QStringLiteral("A")));
            sheets.push_back(sheetOnLine(2 * i + 2, QStringLiteral("KÖTÜ %1").arg(i), QStringLiteral("Q")));
            refused.push_back(2 * i + 1);
        }
        // Lines are separated by a bare carriage return, character 13, so splitting at a line feed
        // would find one single line.
        const QStringList lines = badBookletMessage(sheets, refused, core::Mode::Zova2).split(QChar(13));
        SCOPED_TRACE(c.refused);
        EXPECT_EQ(lines.filter(QStringLiteral("Satır ")).size(), c.named);
        EXPECT_TRUE(lines.filter(QStringLiteral("İYİ")).isEmpty());
        EXPECT_EQ(lines.filter(QStringLiteral("Satır 2: KÖTÜ 0, TC Kimlik No 00000000002: \"Q\"")).size(), 1);
        EXPECT_EQ(lines.filter(QStringLiteral("Satır %1: ").arg(2 * c.named)).size(), 1) << "the last one named";
        // The count of the rest stands second from the end, directly above the closing advice.
        if (c.rest)
            EXPECT_EQ(lines[lines.size() - 2], QString::fromUtf8(c.rest));
        else
            EXPECT_TRUE(lines.filter(QStringLiteral("kağıt daha")).isEmpty());
    }
}

// This mode shows the five-digit E_DERNO in place of the eleven-digit E_GrNO, under its own label.
TEST(BookletRefusal, CourseAchievementSheetsAreNamedByStudentNumber) {
    const std::vector<ReadSheet> sheets = {sheetOnLine(4, QStringLiteral("ALİ"), QStringLiteral("G"))};
    const long refused[] = {0};
    EXPECT_TRUE(badBookletMessage(sheets, refused, core::Mode::DersBasari)
                    .contains(QStringLiteral("Satır 4: ALİ, Öğrenci No 00004: \"G\"")));
}

// The booklet is an index from 0, so 1 is B and 4 is E, while the question number is shown as
// passed in.
TEST(KeyErrorMessage, KeepsItsTwoLinesAndNamesBookletTestQuestionAndCharacter) {
    const QStringList lines = keyErrorMessage({1, QStringLiteral("Genel Yetenek"), 10, QStringLiteral("Z")}).split(QChar(13));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Cevap anahtarında hatalı giriş."));
    EXPECT_EQ(lines[1], QStringLiteral("Lütfen cevap anahtarlarını kontrol edin. Tekrar değerlendirin."));
    EXPECT_EQ(lines[2], QStringLiteral("Kitapçık B, Genel Yetenek, soru 10: Z"));
    // A key that ends before the question has no character to show.
    EXPECT_EQ(keyErrorMessage({4, QStringLiteral("Genel Kültür"), 75, QString()}).split(QChar(13))[2],
              QStringLiteral("Kitapçık E, Genel Kültür, soru 75: (anahtar bu soruya ulaşmıyor)"));
}

// NoRecords differs from NotFound by one full stop, so only comparing the whole text tells them
// apart. NotFound and Unusable share one wording, and NoHighestScore has its own closing sentence
// in place of the shared one.
TEST(ConstantsMessage, EveryModeTellsAnEmptyTableWithoutTheFullStopAndAMissingOrUnusableRecordWithIt) {
    const QString retry = QStringLiteral("\rBilgileri girdikten sonra tekrar değerlendirin.");
    struct Case {
        ConstantsLookup lookup;
        QString expected;
    } cases[] = {
        {ConstantsLookup::NoRecords, QStringLiteral("Bu sınava ait sabit değerler girilmemiş") + retry},
        {ConstantsLookup::NotFound, QStringLiteral("Bu sınava ait sabit değerler girilmemiş.") + retry},
        {ConstantsLookup::Unusable, QStringLiteral("Bu sınava ait sabit değerler girilmemiş.") + retry},
        {ConstantsLookup::NoHighestScore,
         QStringLiteral("En Yüksek ASP değerini kontrol edin!\rDeğeri girdikten sonra tekrar değerlendirin.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(constantsMessage(c.lookup), c.expected) << static_cast<int>(c.lookup);
}
