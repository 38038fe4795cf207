#pragma once
// The earlier-exams panel of the first mode inside the main window (Frame4): the other exams of
// the first mode in date order in List1, of which up to three are moved into List2 with "&Ekle >>"
// and back with "<< Çıka&r"; the picked ones are kept in the PickedExamNos and PickedExamDates of
// the report choices for a comparison. The lists are the report choices' own, so confirming an
// exam empties them wherever they stand.
#include <QFrame>

#include <functional>

#include "core/ExamContext.h"
#include "platform/dao/Dao.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace reports {

class ReportChoices;

// At most this many exams are listed, and this many picked.
inline constexpr int kListedExams = 50;
inline constexpr int kPickedExams = 3;

// A line of the lists: the exam number right-aligned in 4 characters, two blanks and the date as
// text (eight blanks for none).
QString earlierExamLine(const QString& examNo, const QString& date);

class EarlierExamsPanel : public QFrame {
    Q_OBJECT
public:
    // Takes List1 and List2 of the choices into the panel.
    EarlierExamsPanel(ReportChoices& choices, QWidget* parent);

    // Run by "&Kapat" before it hides the panel.
    void setLockRelease(std::function<void()> release) { releaseLock_ = std::move(release); }

    // Opens the panel with no exam picked: List1 filled, the buttons as for an empty pick.
    // `constants` is the first mode's constants table (sabit); `currentExam` is left out.
    void open(core::Mode mode, dao::Recordset* constants, const QString& currentExam);
    // Empties both lists; in the first mode lists up to 50 other exams in the order of the
    // constants' index "TARIH", passing over records without an exam number. A constants table
    // that cannot be read lists what was read before the failure.
    void FillEarlierExamList(core::Mode mode, dao::Recordset* constants, const QString& currentExam);

    void Command8_Click();  // "&Ekle >>"
    void Command6_Click();  // "<< Çıka&r"
    void Command7_Click();  // "&Tamam"
    void Command9_Click();  // "&Kapat"

    QLabel* Label22 = nullptr;
    QListWidget* List1 = nullptr;
    QListWidget* List2 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command9 = nullptr;

private:
    void setPickedEntry(int entry, const QString& line);

    ReportChoices& choices_;
    core::Mode mode_ = core::Mode::Zova;
    std::function<void()> releaseLock_;
};

}  // namespace reports
