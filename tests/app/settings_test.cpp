// sinav.ini: what start-up reads of it, the default file, and the general settings window.
#include "AnaFixture.h"

#include "app/GenSabit.h"
#include "app/SinavIni.h"
#include "core/CodePage.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace app_tests {
namespace {

using SettingsTest = AnaTest;


// One whole sinav.ini as raw bytes, with the values the three Module1 settings must hold after
// start-up has read it. The name becomes the test's suffix, so it may hold only letters, digits
// and underscores and must not repeat.
struct IniCase {
    const char* name;
    QByteArray file;
    int startMode;
    bool logo;
    bool names;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of IniCase.
// Without it a failing case would be printed as a dump of the struct's bytes instead of its name.
void PrintTo(const IniCase& c, std::ostream* os) { *os << c.name; }

class StartupReadTest : public AnaTest, public ::testing::WithParamInterface<IniCase> {};

// The file is compared byte for byte at the end as well, because a reader that tidied up blanks or
// line ends would still get the three values right.
TEST_P(StartupReadTest, ReadsStartModeLogoAndNamesByLinePosition) {
    writeFile(path("sinav.ini"), GetParam().file);
    Ana& a = make();
    a.ReadSinavIni();
    EXPECT_EQ(Module1::StartMode, GetParam().startMode);
    EXPECT_EQ(Module1::LogoOnLists, GetParam().logo);
    EXPECT_EQ(Module1::NamesFromFile, GetParam().names);
    // Reading never rewrites a file that is there.
    EXPECT_EQ(readFile(path("sinav.ini")), GetParam().file);
}

// The last line gets its CR LF too. The bytes go in as they stand in the source, without
// conversion to code page 1254.
QByteArray lines(std::initializer_list<const char*> ls) {
    QByteArray out;
    for (const char* l : ls)
        out += QByteArray(l) + "\r\n";
    return out;
}

// The first n lines of a file of the form "&Tamam" writes, with lines 1, 14, 17 and 18 as given.
QByteArray firstLines(int n, const char* line1, const char* line14, const char* line17 = "YEa=31;32;33;34;35",
                      const char* line18 = "Isim= 0 ") {
    QByteArray out;
    for (int k = 1; k <= n; ++k) {
        const char* l = k == 1    ? line1
                        : k == 13 ? "Kurum"
                        : k == 14 ? line14
                        : k == 17 ? line17
                        : k == 18 ? line18
                                  : "Sozel=1;2";
        out += QByteArray(l) + "\r\n";
    }
    return out;
}

QByteArray file18(const char* line1, const char* line14, const char* line18) {
    return firstLines(18, line1, line14, "YEa=1;1;1;1;1", line18);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StartupReadTest,
    ::testing::Values(
        // A read past the end keeps the text read last: on the one-line default that is the "1"
        // after line 1's key, which lines 14 and 18 then read.
        IniCase{"DefaultFile", "Zivode=1\r\n", 1, true, true},
        IniCase{"OneLineWithBlanksAroundTheOne", "Zivode= 1 \r\n", 1, true, true},
        IniCase{"OneLineThree", "Zivode=3\r\n", 3, false, false},
        // Without the key line 1 stays whole, and the flags take what follows its "=".
        IniCase{"OneLineOtherKey", "Zivod=1\r\n", 0, true, true},
        IniCase{"OneLineNoEqualsSign", "1\r\n", 0, true, true},
        // Each flag cuts the text at its first "=", and the next flag reads what is left.
        IniCase{"OneLineTwoEqualsSigns", "Zivode=3=1\r\n", 3, true, true},
        IniCase{"KeyInLowerCaseWithBlanks", "  zivode = 3\r\n", 3, false, false},
        IniCase{"OtherKey", file18("Zivod=3", "Logo= 1 ", "Isim= 1 "), 0, true, true},
        IniCase{"NoEqualsSign", file18("Zivode 3", "Logo= 0 ", "Isim= 1 "), 0, false, true},
        IniCase{"HalfGoesToEvenDown", "Zivode=2.5\r\n", 2, false, false},
        IniCase{"HalfGoesToEvenUp", "Zivode=3.5\r\n", 4, false, false},
        IniCase{"CommaEndsTheNumber", "Zivode=2,5\r\n", 2, false, false},
        IniCase{"TextAfterTheNumber", "Zivode=3 ZOZ\r\n", 3, false, false},
        IniCase{"NoNumber", "Zivode=abc\r\n", 0, false, false},
        IniCase{"TooLargeLeavesItUnchanged", "Zivode=70000\r\n", 0, false, false},
        IniCase{"Negative", "Zivode=-2\r\n", -2, false, false},
        IniCase{"EmptyFile", "", 0, false, false},
        IniCase{"LogoWithoutBlanks", file18("Zivode=1", "Logo=1", "Isim=0"), 1, true, false},
        IniCase{"LogoLineOnlyOne", file18("Zivode=1", "1", "Isim= 0 "), 1, true, false},
        IniCase{"LogoZero", file18("Zivode=1", "Logo= 0 ", "Isim= 0 "), 1, false, false},
        IniCase{"LogoGreyed", file18("Zivode=1", "Logo= 2 ", "Isim= 2 "), 1, false, false},
        IniCase{"LogoLeadingZero", file18("Zivode=1", "Logo=01", "Isim=01"), 1, false, false},
        IniCase{"EighteenLinesReadLine18", file18("Zivode=3", "Logo= 1 ", "Isim= 0 "), 3, true, false},
        // A file that ends after line 14: line 18 reads what line 14 left, so both flags agree.
        IniCase{"FileEndsAfterLine14On", firstLines(14, "Zivode=3", "Logo= 1 "), 3, true, true},
        IniCase{"FileEndsAfterLine14Off", firstLines(14, "Zivode=3", "Logo= 0 "), 3, false, false},
        IniCase{"FileEndsAfterLine14WithTwoEqualsSigns", firstLines(14, "Zivode=3", "Logo=x=1"), 3, false, true},
        IniCase{"LinesEndInLineFeedsOnly", "Zivode=3\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nLogo=1\n", 3, true, true},
        // A file of 17 lines: line 18 reads line 17, whatever line 14 said.
        IniCase{"SeventeenLinesTestLine17", firstLines(17, "Zivode=1", "Logo= 1 "), 1, true, false},
        IniCase{"SeventeenLinesLine17ReadsOne", firstLines(17, "Zivode=1", "Logo= 0 ", "YEa=1"), 1, false, true}),
    [](const ::testing::TestParamInfo<IniCase>& i) { return std::string(i.param.name); });

TEST_F(SettingsTest, MissingFileIsMadeWithItsTenBytesAndReadBack) {
    Ana& a = make();
    a.ReadSinavIni();
    EXPECT_EQ(readFile(path("sinav.ini")), QByteArray("Zivode=1\r\n"));
    EXPECT_EQ(Module1::StartMode, 1);
    EXPECT_TRUE(Module1::LogoOnLists);
    EXPECT_TRUE(Module1::NamesFromFile);
}

// The old file is longer than the default, so bytes left over from an eighteen-line file would
// show in the comparison.
TEST_F(SettingsTest, DefaultFileOverwritesWhatIsThere) {
    writeFile(path("sinav.ini"), file18("Zivode=3", "Logo= 1 ", "Isim= 1 "));
    make().WriteDefaultSinavIni();
    EXPECT_EQ(readFile(path("sinav.ini")), QByteArray("Zivode=1\r\n"));
}

TEST_F(SettingsTest, FileThatCannotBeMadeLeavesStartModeZeroAndBothFlagsOff) {
    // A folder in the file's place: it can be neither opened nor created.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("sinav.ini")));
    // Set to true first, so that the check below proves the failed read cleared the flag and did
    // not merely leave it at false.
    Module1::LogoOnLists = true;
    Ana& a = make();
    a.ReadSinavIni();
    EXPECT_EQ(Module1::StartMode, 0);
    EXPECT_FALSE(Module1::LogoOnLists);
    EXPECT_FALSE(Module1::NamesFromFile);
}

// ---- The general settings window ---------------------------------------------------------------

QLineEdit* txt(GenSabit& w, int i) { return w.findChild<QLineEdit*>(QStringLiteral("txtFields_%1").arg(i)); }
// Like txt, this looks the box up by its object name and gives null when there is none. Callers
// that walk over all indexes must allow for that, since txtFields has a gap.
QLineEdit* text1(GenSabit& w, int i) { return w.findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i)); }

TEST_F(SettingsTest, WindowHasEveryBoxWithItsLengthLimit) {
    GenSabit w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Genel Sabitler"));
    for (int i = 0; i <= 35; ++i) {
        // The numbering of txtFields jumps from 18 to 21. Loops over 0 to 35 elsewhere in these
        // tests skip the gap through the null result.
        if (i == 19 || i == 20) {
            EXPECT_EQ(txt(w, i), nullptr);
            continue;
        }
        ASSERT_NE(txt(w, i), nullptr) << i;
        // Boxes 0 to 11 take 6 characters, box 18 takes 50 because it holds a free text, and 12 to
        // 17 and 21 to 35 take 7.
        const int limit = i <= 11 ? 6 : i == 18 ? 50 : 7;
        EXPECT_EQ(txt(w, i)->maxLength(), limit) << i;
    }
    for (int i = 0; i < 24; ++i)
        ASSERT_NE(text1(w, i), nullptr) << i;
    EXPECT_EQ(w.findChild<QCheckBox*>(QStringLiteral("Check1"))->text(), QStringLiteral("Listelerde Logo olsun"));
    EXPECT_EQ(w.findChild<QCheckBox*>(QStringLiteral("Check2"))->text(), QStringLiteral("İsimler dosyadan alınsın"));
    EXPECT_EQ(w.findChild<QRadioButton*>(QStringLiteral("Option1_2"))->text(), QStringLiteral("ZOZ Başlasın"));
}

TEST_F(SettingsTest, TamamWritesEighteenLinesInCodePage1254AndTheWindowReadsThemBack) {
    // Starts from another mode than the one clicked below, so that the 3 can come only from the
    // click.
    Module1::StartMode = 1;
    {
        GenSabit w;
        // The blanks around each number must be gone from the file and from the reopened window,
        // which shows that saving trims the boxes.
        for (int i = 0; i <= 35; ++i)
            if (QLineEdit* e = txt(w, i))
                e->setText(QStringLiteral(" %1 ").arg(i));
        // Comes after the loop, which has also filled box 18 with its number.
        txt(w, 18)->setText(QStringLiteral("  Işık Dershanesi  "));
        for (int i = 0; i < 24; ++i)
            text1(w, i)->setText(QStringLiteral("t%1").arg(i));
        w.Check1->setChecked(true);
        // The options count from 0 and the start modes from 1, so Option1[2] stands for mode 3.
        QTest::mouseClick(w.Option1[2], Qt::LeftButton);
        EXPECT_EQ(Module1::StartMode, 3);  // at once, before "&Tamam"
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(Module1::LogoOnLists);
    EXPECT_FALSE(Module1::NamesFromFile);

    const QByteArray bytes = readFile(path("sinav.ini"));
    // Splitting at the line feed leaves the carriage return at the end of each piece, which is why
    // the comparison below adds "\r".
    const QList<QByteArray> got = bytes.split('\n');
    ASSERT_EQ(got.size(), 19);  // 18 lines and nothing after the last CR LF
    EXPECT_TRUE(got.last().isEmpty());
    const char* expected[] = {
        "Zivode=3", "Sozel=0;1", "Sayısal=2;3", "Türkçe=4;5", "Sosyal=6;7", "Matematik=8;9", "Fen=10;11",
        "FFen=t0;t1;t2;t3;t4;t20", "FMat=t5;t6;t7;t8;t9;t21", "FTur=t10;t11;t12;t13;t14;t22",
        "FSos=t15;t16;t17;t18;t19;t23", "Donustur=12;13;14;15;16;17", "Işık Dershanesi", "Logo= 1 ",
        "YSoz=21;22;23;24;25", "YSay=26;27;28;29;30", "YEa=31;32;33;34;35", "Isim= 0 "};
    // The comparison is on encoded bytes: letters such as "ı" and "ş" take one byte in code page
    // 1254 but two in UTF-8, so a file written in UTF-8 would fail here.
    for (int n = 0; n < 18; ++n)
        EXPECT_EQ(got[n], core::encodeCp1254(QString::fromUtf8(expected[n])) + "\r") << "line " << n + 1;

    // A new window fills its boxes from the file while it is constructed, so it has to be made
    // after the save.
    GenSabit again;
    EXPECT_TRUE(again.Option1[2]->isChecked());
    for (int i = 0; i <= 35; ++i) {
        if (i != 18 && txt(again, i)) {
            EXPECT_EQ(txt(again, i)->text(), QString::number(i)) << i;
        }
    }
    EXPECT_EQ(txt(again, 18)->text(), QStringLiteral("Işık Dershanesi"));
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(text1(again, i)->text(), QStringLiteral("t%1").arg(i));
    EXPECT_EQ(again.Check1->checkState(), Qt::Checked);
    EXPECT_EQ(again.Check2->checkState(), Qt::Unchecked);

    // Start-up reads the written file as it was written.
    make().ReadSinavIni();
    EXPECT_EQ(Module1::StartMode, 3);
    EXPECT_TRUE(Module1::LogoOnLists);
    EXPECT_FALSE(Module1::NamesFromFile);
}

TEST_F(SettingsTest, WindowSplitsValuesAtSemicolonsAndLeavesTheRestToTheLastBox) {
    writeFile(path("sinav.ini"),
              lines({"Zivode=3", "Sozel= a ;b=c", "Sayısal=only", "", "", "", "", "FFen= 1 ;2;3;4;5;6; x=y ",
                     "FMat=1;2", "", "", "", "any;=text", "Logo= 2 ", "", "", "", "Isim= 7 "}));
    // The start mode shown is the one start-up read, not line 1 of the file.
    Module1::StartMode = 2;
    GenSabit w;
    EXPECT_TRUE(w.Option1[1]->isChecked());
    EXPECT_EQ(txt(w, 0)->text(), QStringLiteral("a"));
    EXPECT_EQ(txt(w, 1)->text(), QStringLiteral("b=c"));
    EXPECT_EQ(txt(w, 2)->text(), QStringLiteral("only"));
    EXPECT_EQ(txt(w, 3)->text(), QString());
    EXPECT_EQ(text1(w, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(text1(w, 4)->text(), QStringLiteral("5"));
    EXPECT_EQ(text1(w, 20)->text(), QStringLiteral("6; x=y "));  // the last value keeps the rest as it is
    EXPECT_EQ(text1(w, 5)->text(), QStringLiteral("1"));
    EXPECT_EQ(text1(w, 6)->text(), QStringLiteral("2"));
    EXPECT_EQ(text1(w, 21)->text(), QString());
    EXPECT_EQ(txt(w, 18)->text(), QStringLiteral("any;=text"));
    // The file's numbers are not those of Qt::CheckState: here 1 is checked and 2 is greyed, while
    // Qt counts partially checked as 1 and checked as 2. A plain cast would swap the two.
    EXPECT_EQ(w.Check1->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(w.Check2->checkState(), Qt::Unchecked);  // 7 is no state: left as it was

    // A greyed box counts as on and is written as 2.
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_TRUE(Module1::LogoOnLists);
    EXPECT_EQ(readFile(path("sinav.ini")).split('\n')[13], QByteArray("Logo= 2 \r"));
}

TEST_F(SettingsTest, WindowWithoutAFileShowsEmptyBoxesAndLine18MissingClearsCheck2) {
    {
        GenSabit w;
        EXPECT_TRUE(w.Option1[0]->isChecked());
        EXPECT_TRUE(txt(w, 0)->text().isEmpty());
        EXPECT_EQ(w.Check2->checkState(), Qt::Unchecked);
    }
    writeFile(path("sinav.ini"), lines({"Zivode=1", "", "", "", "", "", "", "", "", "", "", "", "", "Logo= 1 "}));
    GenSabit w;
    EXPECT_EQ(w.Check1->checkState(), Qt::Checked);
    EXPECT_EQ(w.Check2->checkState(), Qt::Unchecked);
}

TEST_F(SettingsTest, TamamThatCannotWriteTheFileSaysSoAndKeepsTheWindowOpen) {
    // A folder in the file's place: the file cannot be written.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("sinav.ini")));
    GenSabit w;
    // The window must be shown first, or the later check that it is still visible could not hold.
    w.show();
    txt(w, 18)->setText(QStringLiteral("Kurum"));
    w.Check1->setChecked(true);
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    // An ASSERT, because the next line indexes the list of messages.
    ASSERT_EQ(dlg().messages().size(), 1u);
    EXPECT_EQ(dlg().messages()[0], QStringLiteral("sinav.ini dosyası yazılamadı."));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(txt(w, 18)->text(), QStringLiteral("Kurum"));
    EXPECT_FALSE(Module1::LogoOnLists);  // nothing written, nothing taken
    EXPECT_TRUE(QFileInfo(path("sinav.ini")).isDir());
}

TEST_F(SettingsTest, ClosingFromTheTitleBarWritesNothingButKeepsAClickedStartMode) {
    writeFile(path("sinav.ini"), "Zivode=1\r\n");
    GenSabit w;
    QTest::mouseClick(w.Option1[1], Qt::LeftButton);
    // QDialog turns a close from the title bar into reject(), so this takes the same way out. The
    // click before it has already set the start mode, and rejecting does not take that back.
    w.reject();
    EXPECT_EQ(Module1::StartMode, 2);
    EXPECT_EQ(readFile(path("sinav.ini")), QByteArray("Zivode=1\r\n"));
}

}  // namespace
}  // namespace app_tests
