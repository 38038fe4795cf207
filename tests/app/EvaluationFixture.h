#pragma once
// A started main window for the evaluation runs: the column-layout window answered by a button once
// a run shows it, reader files written into the installation folder, and what every run's common
// end leaves behind.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AnaFixture.h"
#include "support/OutsidePrograms.h"
#include "evaluation/transferY.h"

namespace app_tests {

inline QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// The question asked before a run replaces an exam's finished results.
inline const QString kEvaluatedBefore = QStringLiteral(
    "Bu sınav daha önceden değerlendirilmiş.\rTekrar değerlendirmek için Tamam'ı vazgeçmek için İptal'i tıklatın.");
inline QByteArray padded(const QByteArray& s, int width) { return s.leftJustified(width, ' ', true); }

// The reasons a failed run gives under its first line, in the user's words.
inline const QString kInUseEvaluateAgain = QStringLiteral(
    "Veritabanı başka bir program tarafından kullanımda.\rOnu kapattıktan sonra tekrar değerlendirin.");
inline const QString kDiskFullEvaluateAgain =
    QStringLiteral("Diskte yer kalmadı.\rYer açtıktan sonra tekrar değerlendirin.");

using testing_support::OutsideReader;
using testing_support::OutsideWriter;

// A stand-in for a full disk: while it lives, the file of `database` cannot grow on that
// connection, and every write that needs a new page fails as on a full disk (SQLITE_FULL).
class FileHeldAtItsSize {
public:
    explicit FileHeldAtItsSize(dao::Database& database) : db_(database.handle()) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA max_page_count", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            before_ = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        // The engine never sets the limit below the file's present size.
        EXPECT_EQ(sqlite3_exec(db_, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~FileHeldAtItsSize() {
        const std::string back = "PRAGMA max_page_count = " + std::to_string(before_);
        sqlite3_exec(db_, back.c_str(), nullptr, nullptr, nullptr);
    }
    FileHeldAtItsSize(const FileHeldAtItsSize&) = delete;
    FileHeldAtItsSize& operator=(const FileHeldAtItsSize&) = delete;

private:
    sqlite3* db_;
    sqlite3_int64 before_ = 0;
};

// Runs `then` inside the run, once, as the status line is first drawn with `text`.
class WhenStatusShows : public QObject {
public:
    WhenStatusShows(Ana& a, QString text, std::function<void()> then)
        : label_(control<QLabel>(a, "staLabel")), text_(std::move(text)), then_(std::move(then)) {
        label_->installEventFilter(this);
    }
    ~WhenStatusShows() override { label_->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && then_ && label_->text() == text_) std::exchange(then_, {})();
        return false;
    }

private:
    QLabel* label_;
    QString text_;
    std::function<void()> then_;
};

// What a failed run says first: the read sheets could not be transferred, or the results not written.
inline const QString kTransferFailed = QStringLiteral("Okunan kağıtlar aktarılamadı.\r");
inline const QString kWriteFailed = QStringLiteral("Sonuçlar yazılamadı; önceki sonuçlar olduğu gibi duruyor.\r");

// The longest wait for a lock that the engine was set to make while this lives.
class LongestLockWait {
public:
    LongestLockWait() {
        dao::setWhileWaiting([this] { longest = std::max(longest, dao::busyWait()); });
    }
    ~LongestLockWait() { dao::setWhileWaiting({}); }
    int longest = 0;
};

// The stand-ins of a run's failures, each taken at its moment of the run by a case and let go
// after it: another program's write lock on a file, a full disk; and the longest lock wait.
struct RunFailures {
    void lockOut(const QString& file) { outside.emplace(file); }
    void fillDisk(dao::Database& database) { full.emplace(database); }
    // Lets both go; the next case starts afresh.
    void endCase() {
        outside.reset();
        full.reset();
    }
    int longestWait() const { return wait.longest; }

    LongestLockWait wait;
    std::optional<OutsideWriter> outside;
    std::optional<FileHeldAtItsSize> full;
};

// A first-mode exam's constants record: dy, the highest weighted score and the question counts of
// its twelve subjects, TUR 30, MAT 30, ITA 25, COG 20, TKU 5, TYU 10; GEL 12, OGR 30, REH 18, PRO 12,
// OGY 30, OLC 18 (each answer string filled).
inline void addZovaConstants(dao::Database& sinav, const QString& examNo, const QVariant& dy, const QVariant& highest) {
    dao::Recordset rs = sinav.openTable(QStringLiteral("sabit"));
    rs.addNew();
    rs.setValue(QStringLiteral("s_no"), examNo);
    rs.setValue(QStringLiteral("dy"), dy);
    rs.setValue(QStringLiteral("aoobp"), highest);
    const int counts[] = {30, 30, 25, 20, 5, 10, 12, 30, 18, 12, 30, 18};
    const char* fields[] = {"turss", "matss", "itass", "cogss", "tkuss", "tyuss",
                            "gelss", "ogrss", "rehss", "pross", "ogyss", "olcss"};
    for (int i = 0; i < 12; ++i) rs.setValue(QString::fromLatin1(fields[i]), counts[i]);
    rs.update();
}

class EvaluationTest : public AnaTest {
protected:
    // The window shown in the first mode, with `exam` its current exam.
    Ana& showFirstModeExam(const QString& exam) {
        Ana& a = shown();
        core::examContext().ZovaExamNo = exam;
        a.YUX_Click();
        return a;
    }
    dao::Database& sinav() { return ana().databases().database(core::Mode::Zova); }

    QString writeReader(const QByteArray& bytes, const QString& name = QStringLiteral("okuma.dat")) {
        writeFile(path(name), bytes);
        return path(name);
    }

    // Presses a button of the column-layout window once the evaluation has shown it; "close" closes
    // it by its title bar, "escape" types Esc into it. `first` runs before the press, with the
    // window on screen.
    void pressInLayoutWindow(const char* button, std::function<void()> first = {}) {
        auto* timer = new QTimer(&ana());
        timer->setObjectName(QStringLiteral("pressInLayoutWindow"));
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, button, first] {
            transferY* w = ana().findChild<transferY*>(QStringLiteral("transferY"));
            if (!w || !w->isVisible()) return;
            timer->stop();
            timer->deleteLater();
            if (first) first();
            layoutWindowsSeen++;
            statusWithLayoutWindow = ana().status();
            pointerWithLayoutWindow = QApplication::overrideCursor() != nullptr;
            if (std::string(button) == "close") {
                w->close();
            } else if (std::string(button) == "escape") {
                // The key goes down in the layout window and comes up in whichever window is
                // active by then, as a real key does.
                QTest::keyPress(w, Qt::Key_Escape);
                QTest::keyRelease(w->isVisible() ? static_cast<QWidget*>(w) : &ana(), Qt::Key_Escape);
            } else
                QTest::mouseClick(w->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        });
        timer->start();
    }

    // A run expected to end before its layout window: the press waiting for it is dropped.
    void stopPressingInLayoutWindow() {
        for (QTimer* t : ana().findChildren<QTimer*>(QStringLiteral("pressInLayoutWindow"))) delete t;
    }

    void expectCommonEnd() {
        EXPECT_EQ(ana().status(), QStringLiteral("Tamamlandı."));
        EXPECT_FALSE(ana().menusLocked());
        EXPECT_FALSE(control<QFrame>(ana(), "Frame5")->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    int layoutWindowsSeen = 0;
    QString statusWithLayoutWindow;
    bool pointerWithLayoutWindow = true;
};

// What the status line showed each time it was drawn, with whether the progress panel was up.
class StatusRecorder : public QObject {
public:
    explicit StatusRecorder(Ana& a) : ana_(a) { control<QLabel>(a, "staLabel")->installEventFilter(this); }
    std::vector<std::pair<QString, bool>> shown;

    // The texts in the order they were drawn, each once, without the last "Tamamlandı." (set at
    // the end without a repaint of its own).
    QString texts() const {
        QStringList out;
        for (const auto& [text, progressShown] : shown)
            if (out.isEmpty() || out.back() != text) out.push_back(text);
        if (!out.isEmpty() && out.back() == QStringLiteral("Tamamlandı.")) out.removeLast();
        return out.join(QLatin1Char('|'));
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const std::pair<QString, bool> now{control<QLabel>(ana_, "staLabel")->text(),
                                               control<QFrame>(ana_, "Frame5")->isVisible()};
            if (shown.empty() || shown.back() != now) shown.push_back(now);
        }
        return false;
    }

private:
    Ana& ana_;
};

}  // namespace app_tests
