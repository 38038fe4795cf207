#pragma once
// The sort-order choices of the three report-choice panels and the two lists of the multi-exam
// selection. They live for the whole run, also while their panels are hidden, because confirming
// an exam resets them whatever panel is shown; the panels place them when they are built.
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

#include "core/ExamContext.h"

class QComboBox;
class QListWidget;
class QWidget;

namespace reports {

// One entry of a sort list and the result-table index it orders the reports by.
struct SortOrder {
    QString entry;   // also the caption printed on the lists
    QString index;
    bool grouped;    // the course-achievement lists then open their grouped variants
};
// The sort orders of a mode, in the order of its list.
const std::vector<SortOrder>& sortOrders(core::Mode mode);

// The entries of the sort lists, in their order.
const QStringList& zovaSortEntries();        // Combo2, first mode
const QStringList& zova2SortEntries();       // Combo4, second mode
const QStringList& dersBasariSortEntries();  // Combo6, course achievement

// Where the chosen order is kept for the viewers: the shared values of the run.
struct SortTarget {
    QString& index;             // ReportSortIndex
    QString& caption;           // ReportSortCaption
    std::int16_t& listByGroup;  // Ana.ListByGroup
};

// Maps the text of a mode's sort list: the first entry equal to it (exactly, with case) sets the
// index; a text that is no entry (the empty text of a list with nothing picked) keeps the index
// as it was. The caption becomes the text unchanged. Only the course-achievement mapping touches
// listByGroup: 1 for a grouped order, else 0.
void applySortChoice(core::Mode mode, const QString& text, SortTarget target);
inline void ApplyZovaSortChoice(const QString& text, SortTarget t) { applySortChoice(core::Mode::Zova, text, t); }
inline void ApplyZova2SortChoice(const QString& text, SortTarget t) { applySortChoice(core::Mode::Zova2, text, t); }
inline void ApplyDersBasariSortChoice(const QString& text, SortTarget t) {
    applySortChoice(core::Mode::DersBasari, text, t);
}

// What a confirmed exam sets the three lists to.
inline constexpr char16_t kZovaDefaultSort[] = u"ZOVA Puanı";
inline constexpr char16_t kZova2DefaultSort[] = u"ZOVA1 Puanı";
inline constexpr char16_t kDersBasariDefaultSort[] = u"Adı Soyadı";

// Sets the text of a pick-only list: selects the entry of that text (exactly, case-sensitive), or
// no entry (empty text) when none has it. Runs nothing else: no signal of the box fires.
void setPickText(QComboBox* box, const QString& text);

class ReportChoices : public QObject {
    Q_OBJECT
public:
    // Makes the boxes and lists as hidden children of host, named "Combo2", "Combo4", "Combo6",
    // "List1" and "List2"; the lists start with no entry picked. Host owns this object too.
    explicit ReportChoices(QWidget* host);

    QComboBox* Combo2 = nullptr;
    QComboBox* Combo4 = nullptr;
    QComboBox* Combo6 = nullptr;
    QListWidget* List1 = nullptr;  // the earlier exams that can be picked
    QListWidget* List2 = nullptr;  // the picked exams

    // Entries 1 to PickedExamCount hold the picked exams; entry 0 is not used.
    std::array<QString, 5> PickedExamNos;
    std::array<QString, 5> PickedExamDates;
    int PickedExamCount = 0;

    // What a confirmed exam does here, whatever the mode: the three sort lists to their defaults,
    // both lists emptied, entries 1 to 3 of the picked numbers emptied and the count set to 0.
    void resetForConfirmedExam();
};

}  // namespace reports
