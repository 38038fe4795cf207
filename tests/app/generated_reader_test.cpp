// A first-mode file of generate-reader-file as a new user takes it through the program: checked and
// corrected on the check screen, its keys pasted into the answer-key panel from the file beside it,
// and both parts evaluated through the layout file that came with it.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <map>

#include "EvaluationFixture.h"
#include "checking/ZovaCheckPanel.h"
#include "core/AnswerKeyBoxes.h"
#include "core/CodePage.h"
#include "core/ZovaCheckLine.h"
#include "evaluation/ZovaPassPanel.h"
#include "tools/SyntheticReader.h"

namespace {

using app_tests::control;

const QString kExam = QStringLiteral("7");

// The lines of a file without their CR LF.
QList<QByteArray> linesOf(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QByteArray& l : lines) {
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
    }
    return lines;
}

// How many answers of a string are the key's letter at their place.
int rightAnswers(const QString& answers, const QString& key) {
    int n = 0;
    for (qsizetype i = 0; i < std::min(answers.size(), key.size()); ++i) n += answers[i] == key[i];
    return n;
}

class GeneratedFirstModeFile : public app_tests::EvaluationTest {
protected:
    void SetUp() override {
        EvaluationTest::SetUp();
        showFirstModeExam(kExam);
        ASSERT_TRUE(tools::writeSyntheticReader(options, path(QStringLiteral("okuma.dat")),
                                                path(QStringLiteral("Degzova.ini")),
                                                path(QStringLiteral("okuma-anahtar.txt"))));
    }

    checking::ZovaCheckPanel* check() { return control<checking::ZovaCheckPanel>(ana(), "Frame2"); }
    void clickImage(int number) {
        QToolButton* b = check()->image(number);
        ASSERT_TRUE(b && b->isVisible()) << number;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Every key line of the keys file pasted into the box its heading names, booklet by booklet,
    // each booklet saved before the next is chosen.
    void pasteKeysFromTheFile() {
        QFile f(path(QStringLiteral("okuma-anahtar.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        std::map<QString, QString> boxOfHeading;
        for (const core::AnswerKeyBox& b : core::answerKeyBoxes(core::Mode::Zova))
            boxOfHeading[QStringLiteral(", %1, sorular %2-%3:").arg(b.caption).arg(b.firstQuestion).arg(b.firstQuestion + b.width - 1)] =
                b.objectName;
        ana().cevap_Click();
        auto* booklet = ana().findChild<QComboBox*>(QStringLiteral("Combo1"));
        ASSERT_TRUE(booklet && booklet->isVisible());
        int pasted = 0;
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QString& heading = lines[i];
            if (!heading.startsWith(QStringLiteral("Kitapçık "))) continue;
            const int letter = heading[9].unicode() - u'A';
            if (booklet->currentIndex() != letter) {
                QTest::mouseClick(ana().findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
                booklet->setCurrentIndex(letter);
            }
            const auto box = boxOfHeading.find(heading.mid(10));
            ASSERT_NE(box, boxOfHeading.end()) << heading.toStdString();
            auto* edit = ana().findChild<QLineEdit*>(box->second);
            QApplication::clipboard()->setText(lines[i + 1] + QLatin1Char('\n'));
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            ++pasted;
        }
        QTest::mouseClick(ana().findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QTest::mouseClick(ana().findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
        EXPECT_EQ(pasted, 5 * 4);
    }

    void runPass(int pass) {
        const std::size_t messagesBefore = dlg().messages().size();
        dlg().fileAnswers.push_back(path(QStringLiteral("okuma.dat")));
        pressInLayoutWindow("Command2");
        ana().degerlendirme_Click();
        auto* panel = ana().findChild<evaluation::ZovaPassPanel*>(QStringLiteral("Frame6"));
        ASSERT_TRUE(panel && panel->isVisible());
        QTest::mouseClick(panel->Option1[static_cast<std::size_t>(pass)], Qt::LeftButton);
        QTest::mouseClick(panel->Command12, Qt::LeftButton);
        EXPECT_EQ(dlg().messages().size(), messagesBefore) << dlg().messages().back().toStdString();
        expectCommonEnd();
    }

    const tools::SyntheticReaderOptions options{core::Mode::Zova, 12, 7};
};

TEST_F(GeneratedFirstModeFile, IsCheckedCorrectedAndEvaluatedThroughItsOwnLayoutWithItsOwnKeys) {
    const QByteArray generatedBytes = tools::generateSyntheticReader(options).bytes;
    const QList<QByteArray> generated = linesOf(generatedBytes);
    ASSERT_EQ(generated.size(), 12);
    const QByteArray layoutBefore = [&] {
        QFile f(path(QStringLiteral("Degzova.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // The check screen shows every field of every sheet in its own box.
    dlg().messageAnswers.push_back(forms::MsgResult::Ok);
    dlg().inputAnswers.push_back(QStringLiteral("okuma"));
    ana().kontrol_Click();
    ASSERT_TRUE(check()->isVisible());
    for (int n = 0; n < generated.size(); ++n) {
        SCOPED_TRACE(n);
        if (n > 0) clickImage(4);  // "Sonraki"
        const QString line = core::decodeCp1254(generated[n]);
        EXPECT_EQ(check()->box(0)->text(), line.left(20));
        EXPECT_FALSE(check()->box(0)->text().trimmed().isEmpty());
        const QString number = check()->box(1)->text();
        EXPECT_EQ(number.size(), 11);
        EXPECT_TRUE(std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); })) << number.toStdString();
        for (int answers : {4, 5, 6, 7}) {
            const QString a = check()->box(answers)->text();
            EXPECT_EQ(a.size(), 60);
            EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](QChar c) { return QStringLiteral("ABCDE *").contains(c); }))
                << a.toStdString();
        }
        EXPECT_EQ(check()->box(4)->text() + check()->box(5)->text(), line.mid(31, 120));
        EXPECT_EQ(check()->box(6)->text() + check()->box(7)->text(), line.mid(151, 120));
        EXPECT_EQ(check()->box(2)->text(), line.mid(271, 1));
        EXPECT_TRUE(QStringLiteral("ABCDE").contains(check()->box(2)->text()));
    }

    // The first sheet corrected: its Genel Yetenek answers are its booklet's key.
    clickImage(2);  // "İlk Kayıt"
    const int firstBooklet = check()->box(2)->text()[0].unicode() - u'A';
    const QString gyKey = tools::syntheticKeys(core::Mode::Zova, options.seed).first[firstBooklet].left(60);
    check()->box(4)->setText(gyKey);
    clickImage(8);  // "Kaydet"
    clickImage(1);  // "Çıkış"
    ASSERT_FALSE(check()->isVisible());

    // Written back in the same columns, with the telephone that lies past them as it was.
    QFile back(path(QStringLiteral("okuma.dat")));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    const QList<QByteArray> written = linesOf(back.readAll());
    back.close();
    ASSERT_EQ(written.size(), generated.size());
    for (int n = 0; n < written.size(); ++n) {
        QByteArray expected = generated[n];
        if (n == 0) expected.replace(31, 60, gyKey.toLatin1());
        EXPECT_EQ(written[n], expected) << n;
    }

    // The question counts fill both strings: GY 60 and GK 60, EB 120.
    app_tests::addZovaConstants(sinav(), kExam, 4, 200);
    pasteKeysFromTheFile();
    runPass(1);  // GY-GK, the first run
    runPass(3);  // EB, the second run
    EXPECT_EQ(layoutWindowsSeen, 2);
    {
        // The layout window wrote back the very layout the generator had written.
        QFile f(path(QStringLiteral("Degzova.ini")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), layoutBefore);
    }

    // Each candidate's rights are the answers that hit their booklet's key as drawn.
    const tools::SyntheticKeys keys = tools::syntheticKeys(core::Mode::Zova, options.seed);
    dao::Recordset rs = sinav().openTable(QStringLiteral("yux7"));
    rs.setIndex(QStringLiteral("Numara"));
    for (const QByteArray& bytes : written) {
        const core::ZovaCheckLineFields sheet = core::cutZovaCheckLine(core::decodeCp1254(bytes));
        SCOPED_TRACE(sheet.E_GrNO.toStdString());
        const auto b = static_cast<std::size_t>(sheet.E_Kit[0].unicode() - u'A');
        rs.seek(QVariant(sheet.E_GrNO));
        ASSERT_FALSE(rs.noMatch());
        EXPECT_EQ(rs.text(QStringLiteral("E_Kit")), sheet.E_Kit);
        const int gy = rightAnswers(sheet.E_CevSos.left(60), keys.first[b].left(60));
        EXPECT_EQ(rs.number(QStringLiteral("E_GYD")), gy);
        EXPECT_EQ(rs.number(QStringLiteral("E_GKD")), rightAnswers(sheet.E_CevSos.mid(60), keys.first[b].mid(60)));
        EXPECT_EQ(rs.number(QStringLiteral("E_EBD")), rightAnswers(sheet.E_CevFen, keys.second[b]));
        EXPECT_GT(gy, 0);
        if (&bytes == &written.front()) {
            EXPECT_EQ(gy, 60);
        }
    }
}

}  // namespace
