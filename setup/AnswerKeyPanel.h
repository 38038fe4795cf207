#pragma once
// The answer-key panel of one mode, inside the main window: booklets A to E of the current exam
// typed into fixed-pitch boxes under rulers that number the questions, saved into the mode's key
// table and, in the two ZOVA modes, into the working-key record the report cards print.
//
// The three panels (Frame1, Frame7, Frame8) differ only in their design data: the key table, how
// each key string is split into two boxes, the box names and labels, the colours. The boxes are
// not bound to the records: every load and every save finds the exam's record again, by the
// mode's current exam number at that moment.
#include <QFrame>

#include <functional>
#include <vector>

#include "core/ExamContext.h"
#include "platform/dao/Dao.h"

class QComboBox;
class QLineEdit;

namespace setup {

// Where a panel reaches its records. Either may give nullptr (a table that cannot be opened), which
// counts as a table without the exam's record.
struct AnswerKeySources {
    // All records of the mode's key table, on the panel's own data control.
    std::function<dao::Recordset*()> keys;
    // The connection `keys` is open on (asked after it): a save writes the key record and the
    // working-key record of the same file in one transaction of it.
    std::function<dao::Database*()> keysDatabase;
};

class AnswerKeyPanel : public QFrame {
    Q_OBJECT
public:
    // Builds the mode's panel, hidden; it opens, loads and saves on the context's current exam.
    AnswerKeyPanel(core::Mode mode, const core::ExamContext& context, AnswerKeySources sources, QWidget* parent);

    core::Mode mode() const { return mode_; }
    // The key boxes (txtFields_n), for the key filter.
    const std::vector<QLineEdit*>& keyBoxes() const { return boxes_; }
    QComboBox* bookletSelector() const { return selector_; }

    // Run by "Çı&kış" after it hides the panel: gives the menu lock back.
    void setLockRelease(std::function<void()> release) { releaseLock_ = std::move(release); }

    // The opening: finds the exam's key record or adds one that holds the exam number alone, then
    // shows the panel with booklet A loaded, whatever the boxes held before. When the record can
    // neither be found nor added it says so and stays hidden, and returns false.
    bool open();
    // The loader of the selected booklet; the boxes keep their text when the exam's record is
    // missing or cannot be read.
    void loadBooklet();
    // "Kay&det": stores each key string of the selected booklet as its two boxes, each filled up
    // with blanks to its width, together with the working copy (the two ZOVA modes). A key that
    // cannot be stored is reported and neither is written; the boxes keep their text either way.
    void save();
    // "Çı&kış": hides the panel and releases the lock; nothing is saved.
    void exit();

    struct Design;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int booklet() const;

    core::Mode mode_;
    const core::ExamContext& context_;
    const Design& design_;
    AnswerKeySources sources_;
    std::function<void()> releaseLock_;
    QComboBox* selector_ = nullptr;
    std::vector<QLineEdit*> boxes_;  // in the order of the design's boxes
};

}  // namespace setup
