// What a report viewer loads: when an exam cannot be printed, the twelve reports rendered to PDF
// from small evaluated exams, the booklet keys of the cards, the card selection and the logo.
#include "ReportData.h"
#include "platform/report/Layout.h"
#include "platform/report/Painter.h"
#include "platform/report/ReportFixtures.h"
#include "reports/ReportLoading.h"
#include "support/InstallFolder.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QImage>

namespace {

using reports::Report;

// Follows a report from loading through layout to the printed page, on exams the test writes
// first. Tests that look at single objects read the laid-out pages; tests of rows and columns read
// the PDF's text, which needs pdftotext.
class ReportLoadingTest : public report_data::ReportDatabasesTest {
protected:

    // A failed load is recorded and gives empty pages instead of a read from the empty optional.
    report::Pages pagesOf(Report r) {
        std::optional<reports::LoadedReport> loaded = reports::loadReport(r, env);
        EXPECT_TRUE(loaded) << reports::reportName(r).toStdString();
        return loaded ? report::layout(loaded->definition, loaded->input) : report::Pages{};
    }
    // The report as a PDF, page by page as pdftotext reads it.
    QStringList pdfTextOf(Report r) {
        const report::Pages pages = pagesOf(r);
        // The PDF goes into the test's installation folder under the report's name, so one
        // report's output does not replace another's.
        const QString pdf = path(reports::reportName(r) + QStringLiteral(".pdf"));
        EXPECT_TRUE(report::writePdf(pages, pdf));
        return report_fixtures::pdfPages(pdf);
    }
    // The texts of a named object in printed order.
    static QStringList objectTexts(const report::Pages& pages, const char* object) {
        QStringList texts;
        for (const report::Page& p : pages.pages)
            for (const report::PageItem& item : p.items)
                if (item.object == QLatin1String(object))
                    texts << item.text;
        return texts;
    }
    // The pointers lead into the pages handed in. Callers keep those pages in a variable for as
    // long as they use the result; a temporary from pagesOf would be gone at the end of the
    // statement.
    static std::vector<const report::PageItem*> pictures(const report::Pages& pages) {
        std::vector<const report::PageItem*> found;
        for (const report::Page& p : pages.pages)
            for (const report::PageItem& item : p.items)
                if (item.kind == report::PageItem::Kind::Picture)
                    found.push_back(&item);
        return found;
    }
};

// The line of a page that holds needle, or the empty text.
QString lineWith(const QString& page, const QString& needle) {
    // The first match wins, so a text standing on several lines needs a more particular needle.
    for (const QString& line : page.split(QLatin1Char('\n')))
        if (line.contains(needle))
            return line;
    return {};
}

// Whether the words stand in the line in this order (blanks between them as the layout puts them).
bool inOrder(const QString& line, const QStringList& words) {
    // at moves past each word found, so equal words need separate places in the line: for "1", "1"
    // the second search starts behind the first 1. Words also match as parts of longer ones, and
    // an empty line fails on the first word.
    qsizetype at = 0;
    for (const QString& w : words) {
        at = line.indexOf(w, at);
        if (at < 0)
            return false;
        at += w.size();
    }
    return true;
}

// ---- When an exam cannot be printed -------------------------------------------------------------

TEST_F(ReportLoadingTest, AnExamThatCannotBePrintedLoadsNothing) {
    // The first mode's exam is left unwritten for the cases that need an unevaluated one; the
    // other two exist, so their cases turn on the index or the exam number.
    report_data::writeZova2Exam(sinav);
    report_data::writeDersBasariExam(zoz);
    struct Case {
        const char* name;
        Report report;
        const char* examNo;  // nullptr: the context's
        const char* index;
    };
    // The second mode's ranks are der_ZOV1 to der_ZOV3, so der_ZOV is the index that table lacks.
    // " 7" differs from "7" by its blank and so does not lead to yux7.
    const Case cases[] = {
        {"not evaluated", Report::PreKarne, nullptr, "der_ZOV"},
        {"not evaluated, list", Report::PreListe1, nullptr, "E_Adi"},
        {"no current exam: the bare prefix", Report::PreEBListe, "", "der_EBI"},
        {"an index the table lacks", Report::PreListeOO, nullptr, "der_ZOV"},
        {"no order chosen yet", Report::PreListeD, nullptr, ""},
        {"no order chosen yet, card", Report::PreKarne2, nullptr, ""},
        {"number with blanks names another table", Report::PreListeD1, " 7", "GrupSos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, so that one case's exam number and index do not reach the next.
        reports::ReportEnvironment e = env;
        // nullptr leaves the context's number while "" replaces it, which is why the test is on
        // the pointer. The report's mode decides which of the three numbers is set.
        if (c.examNo)
            e.context.examNo(reports::viewerDesign(c.report).mode) = QLatin1String(c.examNo);
        e.sortIndex = QLatin1String(c.index);
        EXPECT_FALSE(reports::loadReport(c.report, e));
    }
    // The database is closed before its file is removed, since some platforms refuse to remove an
    // open file; TearDown closes it once more.
    zoz.close();
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("zoz.mdb"))));
    env.sortIndex = QStringLiteral("E_Adi");
    EXPECT_FALSE(reports::loadReport(Report::PreListeDNo, env)) << "no database";
}

TEST_F(ReportLoadingTest, FirstModeListsNeedNoGroupTableAndTheNameListItsOwnIndex) {
    report_data::writeZovaExam(sinav);
    // With the group table gone, a first-mode load that needed it would fail.
    sinav.deleteTable(QStringLiteral("Gruplar"));
    env.sortIndex = QStringLiteral("E_Adi");
    for (Report r : {Report::PreListe1, Report::PreGYGKListe, Report::PreEBListe, Report::PreIsimListe})
        EXPECT_TRUE(reports::loadReport(r, env)) << reports::reportName(r).toStdString();

    struct Case {
        const char* index;
        QStringList names;
    };
    // Turkish order puts Ç after A and İ before M; by code points MEHMET would come second, ahead
    // of ÇAĞLA and İSMAİL. The other two indexes, the empty one included, give the order of the
    // identity numbers, where 00011122233 is first.
    const Case cases[] = {
        {"E_Adi", {"AYŞE YILMAZ", "ÇAĞLA ŞEN", "İSMAİL GÜNEŞ", "MEHMET ÖZTÜRK"}},  // Turkish order
        {"der_ZOV", {"İSMAİL GÜNEŞ", "AYŞE YILMAZ", "MEHMET ÖZTÜRK", "ÇAĞLA ŞEN"}},  // number order
        {"", {"İSMAİL GÜNEŞ", "AYŞE YILMAZ", "MEHMET ÖZTÜRK", "ÇAĞLA ŞEN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        env.sortIndex = QLatin1String(c.index);
        QStringList names;
        // Goes through the page in print order and keeps the four names, so names ends up in the
        // printed order. Trimming is needed for the name stored with blanks behind it.
        for (const QString& t : pagesOf(Report::PreIsimListe).texts(0))
            for (const QString& n : c.names)
                if (t.trimmed() == n)
                    names << n;
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(ReportLoadingTest, FilesAreFoundThroughTheInstallationFolderAndTheCurrentFolderStays) {
    report_data::writeDersBasariExam(zoz);
    // 20 wide, which tells it from the placeholder of width 66 that prints when there is no logo
    // file.
    QImage logo(20, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(path(QStringLiteral("logo.bmp")), "BMP"));
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    // An empty folder becomes the current one, so a file sought relative to it would not be found.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    env.sortIndex = QStringLiteral("der_sos");
    env.logoOnLists = true;
    const report::Pages pages = pagesOf(Report::PreListeD);
    // canonicalPath is used because currentPath may come back with symbolic links resolved, as
    // with a linked temporary folder.
    EXPECT_EQ(QDir::currentPath(), QDir(elsewhere.path()).canonicalPath());
    const auto printed = pictures(pages);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0]->picture.width(), 20);  // the installation folder's logo, not the placeholder
    // Leaves the temporary folder before it is deleted at the end of the scope.
    QDir::setCurrent(before);
}

// ---- The twelve rendered ------------------------------------------------------------------------

TEST_F(ReportLoadingTest, EachReportPrintsItsHeadingsRowsAndMeans) {
    if (!report_fixtures::havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    writeAllExams();
    struct Case {
        Report report;
        const char* index;
        const char* caption;
        int pages;
        QStringList texts;       // on the first page
        const char* rowOf;       // a candidate's row, found by this text
        QStringList row;         // its values in order
        QStringList means;       // the line of the means ("Ortalamalar" unless meansOf says)
        // Grouped lists print a means line per group, and the one with numbers in place of names
        // prints it without the label. Both look for "20,063" instead, group 002's mean of 25 and
        // 15.125.
        const char* meansOf = "Ortalamalar";
    };
    const QString zovaTitle = QStringLiteral("12.03.2026 Tarihinde yapılan 7 numaralı ZOVA Deneme Sınavı");
    const QString zova2Title = QStringLiteral("19.03.2026 Tarihinde yapılan 7 numaralı ZOVA Deneme Sınavı");
    const QString courseTitle = QStringLiteral("26.03.2026 Tarihinde yapılan 7 numaralı Ders Başarı Sınavı");
    // Expected values follow from the rows the writers store, printed with a decimal comma and
    // rounded: 250.125 gives 250,13 and the mean count 60.75 gives 61. Empty fields do not count
    // towards a mean: E_TURD is 20 and 15 on two of the four rows, and its mean is 17,50. "Top.
    // Net" adds the two parts, 37.5 + 25 = 62,500.
    const Case cases[] = {
        {Report::PreKarne, "der_ZOV", "ZOVA Puanı", 2,
         {"ÖRNEK DERSHANESİ", "Sınav Tarihi", "12.03.2026", "GENEL YETENEK", "EĞİTİM", "Öğrenci"},
         "GENEL YETENEK", {"40", "10", "37,50", "1", "20,00"}, {}},
        {Report::PreListe1, "Numara", "TC Kimlik No", 1,
         {"ÖRNEK DERSHANESİ", zovaTitle, "Sıralama Şekli :", "TC Kimlik No", "GENEL YETENEK", "EĞİTİM BİLİMLERİ",
          "TOPLAM", "Telefon"},
         "AYŞE YILMAZ",
         {"2", "12345678901 AYŞE YILMAZ", "40", "10", "37,50", "1", "30", "20", "25,00", "1", "80", "20", "75,00", "1",
          "78,46", "5551234567"},
         {"Ortalamalar", "30", "18", "20,00", "21", "20", "17,50", "61", "18", "56,25", "58,51"}},
        {Report::PreGYGKListe, "der_GYE", "G Yetenek Puanı", 1,
         {"ÖRNEK DERSHANESİ", zovaTitle, "G Yetenek Puanı", "TÜRKÇE", "MATEMATİK", "İNK. TAR.", "T. KÜLTÜRÜ", "Top. Net"},
         "AYŞE YILMAZ", {"1", "12345678901 AYŞE YILMAZ", "20", "5", "62,500", "1", "1"},
         {"Ortalamalar", "17,50", "4,50", "37,50"}},
        {Report::PreEBListe, "der_EBI", "E Bilimleri Puanı", 1,
         {"ÖRNEK DERSHANESİ", zovaTitle, "GEL. PSİ.", "ÖĞR. PSİ.", "REHBERLİK", "ÖLÇ. DEĞ.", "EĞİTİM B."},
         "AYŞE YILMAZ", {"1", "12345678901 AYŞE YILMAZ", "14", "3", "75,000", "1"}, {"Ortalamalar", "14,00", "3,00",
                                                                                    "56,25"}},
        {Report::PreIsimListe, "E_Adi", "Adı Soyadı", 1, {"Sıra", "TC Kimlik No", "Adı Soyadı", "Telefon"},
         "MEHMET ÖZTÜRK", {"4", "23456789012", "MEHMET ÖZTÜRK", "5559876543"}, {}},
        {Report::PreKarne2, "der_ZOV1", "ZOVA1 Puanı", 1,
         {"ÖRNEK DERSHANESİ İKİ", "19.03.2026", "ZOVA1", "ZOVA3", "TOPLAM"}, "ZOVA1",
         {"50", "10", "47,50", "36,25", "ZOVA1", "250,13", "225,19"}, {}},
        {Report::PreListeOO, "der_ZOV1", "ZOVA1 Puanı", 1,
         {"ÖRNEK DERSHANESİ İKİ", zova2Title, "ZOVA1 Puanı", "ZOVAP1", "ZOVAP3"}, "FATMA KOÇ",
         {"1", "56789012345", "FATMA KOÇ", "50", "10", "47,50", "1", "40", "20", "35,00", "1", "250,13", "240,50",
          "230,00", "1"},
         {"Ortalamalar", "40", "15", "36,25", "30", "20", "25,00", "225,19", "215,50", "205,00"}},
        {Report::PreListeOOTel, "der_ZOV1", "ZOVA1 Puanı", 1, {zova2Title, "Telefon"}, "FATMA KOÇ",
         {"1", "56789012345", "FATMA KOÇ", "50", "250,13", "240,50", "230,00", "5554443322"},
         {"Ortalamalar", "225,19", "215,50", "205,00"}},
        {Report::PreListeD, "der_sos", "Puan", 1,
         {"IŞIK KOLEJİ", courseTitle, "Sıralama Şekli", "MATEMATİK", "Grup", "Adı Soyadı", "Genel"}, "ZEYNEP AKIN",
         {"1", "001", "10234", "ZEYNEP AKIN", "12", "6", "10,50", "52,500", "1", "1"},
         {"Ortalamalar", "8", "5", "6,69", "33,469"}},
        {Report::PreListeDNo, "E_DERNO", "Öğrenci No", 1, {"IŞIK KOLEJİ", courseTitle, "Öğrenci No", "Genel"},
         "10311", {"3", "002", "10311", "6", "4", "5,00", "25,000", "1", "3"}, {"Ortalamalar", "8", "5", "6,69",
                                                                                 "33,469"}},
        {Report::PreListeD1, "GrupSos", "Grup No", 1, {"IŞIK KOLEJİ", courseTitle, "Grubu", "Grup No", "9,38", "46,875"}, "CAN ERDEM",
         {"3", "10311", "CAN ERDEM", "6", "4", "5,00", "25,000", "1", "3"}, {"Ortalamalar", "5", "4", "4,00", "20,063"}, "20,063"},
        {Report::PreListeD1No, "GrupSos", "Grup No", 1, {"IŞIK KOLEJİ", courseTitle, "Grubu"}, "10312",
         {"4", "10312", "4", "4", "3,00", "15,125", "2", "4"}, {"5", "4", "4,00", "20,063"}, "20,063"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(reports::reportName(c.report).toStdString());
        env.sortIndex = QLatin1String(c.index);
        env.sortCaption = QString::fromUtf8(c.caption);
        const QStringList pages = pdfTextOf(c.report);
        ASSERT_EQ(pages.size(), c.pages);
        for (const QString& t : c.texts)
            EXPECT_TRUE(pages[0].contains(t)) << t.toStdString();
        const QString row = lineWith(pages[0], QString::fromUtf8(c.rowOf));
        EXPECT_TRUE(inOrder(row, c.row)) << row.toStdString();
        // The cards and the name list expect no means line; for the others it is taken from the
        // last page, as the means follow the rows.
        if (!c.means.isEmpty()) {
            const QString means = lineWith(pages.last(), QString::fromUtf8(c.meansOf));
            EXPECT_TRUE(inOrder(means, c.means)) << means.toStdString();
        }
    }
}

TEST_F(ReportLoadingTest, CardsComeThreeToAPageWithTheSameMeansOnEach) {
    if (!report_fixtures::havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    report_data::writeZovaExam(sinav);
    env.sortIndex = QStringLiteral("der_ZOV");
    const QStringList pages = pdfTextOf(Report::PreKarne);
    ASSERT_EQ(pages.size(), 2);
    // The date label occurs once per card and so counts the cards: four candidates give three and
    // one. It is also the measure for the mean 58,51 below, which no candidate has as a score.
    EXPECT_EQ(pages[0].count(QStringLiteral("Sınav Tarihi")), 3);
    EXPECT_EQ(pages[1].count(QStringLiteral("Sınav Tarihi")), 1);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("İSMAİL GÜNEŞ")));
    for (const QString& page : pages)
        EXPECT_EQ(page.count(QStringLiteral("58,51")), page.count(QStringLiteral("Sınav Tarihi")));
}

TEST_F(ReportLoadingTest, ACardPrintsTheKeyOfTheCandidatesOwnBooklet) {
    report_data::writeZovaExam(sinav);
    report_data::writeZova2Exam(sinav);
    using report_data::key;
    env.sortIndex = QStringLiteral("der_ZOV");  // booklets A, C, none, B
    report::Pages card = pagesOf(Report::PreKarne);
    // The third candidate has no booklet and gets A's key, the same as the first. A text of X here
    // would mean that the working copy had been read.
    EXPECT_EQ(objectTexts(card, "GyDogru"),
              (QStringList{key("ABCDE", 60), key("EDCBA", 60), key("ABCDE", 60), key("BBBBB", 60)}));
    // The 120 letters of a key string are split in halves: the first 60 print as GyDogru, the
    // rest, from position 60, as GkDogru. EbDogru2 is the second half of the sayisal string in the
    // same way.
    EXPECT_EQ(objectTexts(card, "GkDogru"),
              (QStringList{key("ABCDE", 120).mid(60), key("EDCBA", 120).mid(60), key("ABCDE", 120).mid(60),
                           key("BBBBB", 120).mid(60)}));
    EXPECT_EQ(objectTexts(card, "EbDogru2"),
              (QStringList{key("AAAAB", 120).mid(60), key("CCCCD", 120).mid(60), key("AAAAB", 120).mid(60),
                           key("BBBBC", 120).mid(60)}));
    // Entry 1 is the candidate on booklet C, whose answers keep their small letters while the key
    // is in capitals.
    EXPECT_EQ(objectTexts(card, "gycevap")[1], key("EDCBa", 60));
    EXPECT_EQ(objectTexts(card, "gycevap")[2].trimmed(), QString());  // a part not evaluated yet

    env.sortIndex = QStringLiteral("der_ZOV1");  // no booklet, then B
    report::Pages card2 = pagesOf(Report::PreKarne2);
    // In the second mode a string of 75 letters is one part in full, so nothing is split: sozel
    // prints as GyDogru, sayisal as GkDogru.
    EXPECT_EQ(objectTexts(card2, "GyDogru"), (QStringList{key("ABCDE", 75), key("BBBAA", 75)}));
    EXPECT_EQ(objectTexts(card2, "GkDogru"), (QStringList{key("AAAAB", 75), key("BBBBB", 75)}));
}

TEST_F(ReportLoadingTest, OnlyTheCardsTakeTheSelectionTheirCallerHands) {
    report_data::writeZovaExam(sinav);
    env.sortIndex = QStringLiteral("der_ZOV");
    // Picks the one candidate on booklet C. The selection stays set while the list below loads,
    // and its four rows show that the list passes it by.
    env.cardSelection = [](const report::Record& r) { return r.value(QStringLiteral("E_Kit")).toString() == "C"; };
    EXPECT_EQ(objectTexts(pagesOf(Report::PreKarne), "GyDogru").size(), 1);
    EXPECT_EQ(objectTexts(pagesOf(Report::PreListe1), "noadsoyad").size(), 4);
    env.cardSelection = nullptr;
    EXPECT_EQ(objectTexts(pagesOf(Report::PreKarne), "GyDogru").size(), 4);
}

// The course name in its box beside the title: a short one at the box's own size, a long one
// (the course field holds 50 letters) whole, in a smaller size of the same font, inside the box.
TEST_F(ReportLoadingTest, CourseListsPrintTheWholeCourseNameInsideItsBox) {
    report_data::writeDersBasariExam(zoz);
    env.sortIndex = QStringLiteral("GrupSos");
    const QString longest = QStringLiteral("TÜRK DİLİ VE EDEBİYATI, COĞRAFYA VE ŞİİR ÇÖZÜMLERİ");
    ASSERT_EQ(longest.size(), 50);
    // Names of 9, 22 and 50 letters; the size check below applies to the first alone, as the
    // others may be set smaller to fit.
    for (const QString& course : {QStringLiteral("MATEMATİK"), QStringLiteral("TÜRK DİLİ VE EDEBİYATI"), longest}) {
        env.context.DersBasariCourse = course;
        for (Report r : {Report::PreListeD, Report::PreListeDNo, Report::PreListeD1, Report::PreListeD1No}) {
            SCOPED_TRACE((reports::reportName(r) + QStringLiteral(" ") + course).toStdString());
            const report::Pages pages = pagesOf(r);
            int found = 0;
            for (const report::Page& p : pages.pages)
                for (const report::PageItem& item : p.items) {
                    if (item.object != QLatin1String("Text17"))
                        continue;
                    ++found;
                    QString joined = item.text;
                    // Line breaks put in to fit the box count as blanks, so the name has to be
                    // whole and in order. The copy is needed because replace changes the string it
                    // is called on.
                    EXPECT_EQ(joined.replace(QLatin1Char('\n'), QLatin1Char(' ')), course);
                    const report::FontSpec& font = pages.fonts[size_t(item.font)];
                    EXPECT_EQ(font.family, QStringLiteral("Arial"));
                    EXPECT_TRUE(font.bold);
                    if (course.size() <= 10)
                        EXPECT_EQ(font.size, 12);
                    const QFontMetricsF fm(report::printFont(font));
                    const QStringList lines = item.text.split(QLatin1Char('\n'));
                    for (const QString& line : lines)
                        EXPECT_LE(fm.horizontalAdvance(line), item.rect.width()) << line.toStdString();
                    // Several lines take one font height plus a line spacing for each line after
                    // the first: three lines are the height and two spacings.
                    EXPECT_LE(fm.height() + (lines.size() - 1) * fm.lineSpacing(), item.rect.height());
                }
            // The checks stand inside the loop, so a list without Text17 would otherwise pass with
            // nothing checked.
            EXPECT_GT(found, 0);
        }
    }
}

TEST_F(ReportLoadingTest, CourseListsPrintTheLogoAsTheSettingSays) {
    report_data::writeDersBasariExam(zoz);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    struct Case {
        const char* name;
        bool setting;
        bool file;
        int expectedWidth;  // of the printed picture; 0: none printed
    };
    const Case cases[] = {
        {"on, with the file", true, true, 40},
        {"on, without the file: the placeholder", true, false, 66},
        {"off, with the file", false, true, 0},
        {"off, without the file", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the folder, so the file of the case before goes first; when there is
        // none the call does nothing.
        QFile::remove(path(QStringLiteral("logo.bmp")));
        if (c.file) {
            ASSERT_TRUE(logo.save(path(QStringLiteral("logo.bmp")), "BMP"));
        }
        env.logoOnLists = c.setting;
        for (Report r : {Report::PreListeD, Report::PreListeDNo, Report::PreListeD1, Report::PreListeD1No}) {
            SCOPED_TRACE(reports::reportName(r).toStdString());
            env.sortIndex = QStringLiteral("GrupSos");
            const report::Pages pages = pagesOf(r);
            const auto printed = pictures(pages);
            const bool grouped = r == Report::PreListeD1 || r == Report::PreListeD1No;
            if (c.expectedWidth == 0) {
                EXPECT_TRUE(printed.empty());
                continue;
            }
            // Groups 001 and 002 fit one page, so a grouped list has two logos and the others one.
            ASSERT_EQ(printed.size(), grouped ? 2u : 1u);  // once per group, else once per page
            EXPECT_EQ(printed[0]->picture.width(), c.expectedWidth);
            const QRect& at = printed[0]->rect;  // fitted into its frame beside the title
            // The frame is 990 wide, from 10287 to 11277. left() + width() is used because QRect's
            // right() is one less than that sum.
            EXPECT_GE(at.left(), 567 + 9720);
            EXPECT_LE(at.left() + at.width(), 567 + 9720 + 990);
        }
    }
}

}  // namespace
