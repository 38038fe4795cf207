#pragma once
// A started main window with a reader file in its installation folder and the check screens'
// controls at hand by their names.
#include "support/MainWindowTest.h"

#include "app/Module1.h"
#include "checking/ReadSheetScreen.h"
#include "core/CodePage.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <sys/resource.h>
#include <csignal>

namespace checking_tests {

inline QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// A first-mode reader line of 272 columns.
inline QString zovaLine(const QString& name, const QString& id = QStringLiteral("11111111111"), QChar answer = u'A',
                        const QString& booklet = QStringLiteral("A")) {
    return (name + blanks(20)).left(20) + (id + blanks(11)).left(11) + QString(240, answer) + booklet;
}

class CheckTest : public testing_support::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Module1::DeletePromptPrefix.clear();
        Module1::ReaderFilePath.clear();
        // As after a confirmed exam, so a late activation does not switch the mode.
        ana->setFirstPass(false);
    }

    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& name) {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray lines(const QStringList& texts, const char* end = "\r\n") {
        QByteArray bytes;
        for (const QString& t : texts)
            bytes += core::encodeCp1254(t) + end;
        return bytes;
    }

    // Clicks an image button of the screen; a hidden one cannot be clicked.
    static bool click(checking::ReadSheetScreen* screen, int image) {
        QToolButton* b = screen->image(image);
        if (!b || !b->isVisible())
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }
    // Which of the toggled images are shown, as "10 8 12 7 2 3 4 5" in that order.
    static QString shownImages(checking::ReadSheetScreen* screen) {
        QStringList shown;
        for (int n : {10, 8, 12, 6, 7, 2, 3, 4, 5})
            if (screen->image(n) && screen->image(n)->isVisible())
                shown << QString::number(n);
        return shown.join(u' ');
    }
    static QString text(checking::ReadSheetScreen* screen, int box) { return screen->box(box)->text(); }

    // Runs `f` while no file larger than `limit` bytes can be written, as on a full disk.
    template <class F>
    static void withFileSizeLimit(rlim_t limit, F f) {
        struct rlimit saved {};
        getrlimit(RLIMIT_FSIZE, &saved);
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &small);
        f();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }

    std::vector<QString> messages() { return dlg().messages(); }

    // A reader file of the given lines of the exact layout, and the same lines carrying 15 bytes
    // more each: a telephone, a department, the reader's own DOS letters and a NUL.
    struct ReaderFileCase {
        const char* what;
        QByteArray file;
    };
    static std::vector<ReaderFileCase> withAndWithoutTails(const QStringList& exact) {
        const QByteArray tails[] = {QByteArray("0532 111 22 33 "), core::encodeCp1254(u"MATEMATİK BÖLÜM"),
                                    QByteArray("\xA6\x9E\x80\x00 TEL 1234567", 15)};
        QByteArray longer;
        for (qsizetype i = 0; i < exact.size(); ++i)
            longer += core::encodeCp1254(exact[i]) + tails[i % 3] + "\r\n";
        return {{"15 bytes after the layout on every line", longer}, {"the exact layout", lines(exact)}};
    }
};

}  // namespace checking_tests
