#pragma once
// The record screen both check screens are made of: one read sheet at a time in boxes under
// fixed-pitch rulers, image buttons to step through the sheets, search them, add, store, clear and
// delete one, pick one in the row picker, and the button that stores the shown sheet as the answer
// key of its booklet. The first mode's panel of the main window and the course-achievement window
// differ in their boxes, their rules for a complete sheet and how they open and close; the rest is
// this one piece.
#include <QFrame>
#include <QString>

#include <functional>
#include <vector>

#include "checking/ReadSheetFile.h"
#include "core/ExamContext.h"
#include "platform/dao/Dao.h"
#include "platform/forms/DataControl.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace checking {

// What a check screen needs of the main window.
struct CheckServices {
    // The mode's answer-key records, through its answer-key panel's data control; nullptr when the
    // table cannot be opened.
    std::function<dao::Recordset*()> keys;
    // The connection `keys` is open on (asked after it): a sheet's key and, in the first mode, its
    // working copy are stored in one transaction of it.
    std::function<dao::Database*()> keysDatabase;
    // Gives the menu lock back; refreshes the main caption.
    std::function<void()> releaseLock;
    std::function<void()> refreshCaption;
};

class ReadSheetScreen : public QFrame {
    Q_OBJECT
public:
    struct Design;

    // The screen stores a sheet as the key of the context's current exam.
    ReadSheetScreen(core::Mode mode, const core::ExamContext& context, CheckServices services, QWidget* parent,
                    Qt::WindowFlags flags = {});
    ~ReadSheetScreen() override;

    core::Mode mode() const { return mode_; }
    // The hidden data control over the mode's read-sheet table.
    forms::DataControl& records() { return records_; }
    // The boxes in the order of the screen, top to bottom.
    const std::vector<QLineEdit*>& boxes() const { return boxes_; }
    // The box of an index of the box array (txtFi(n), txtFields(n)); nullptr for none.
    QLineEdit* box(int index) const;
    // The box of the candidate's name, which the name search reads: its typed letters follow the
    // Turkish upper case, while the other boxes take the key letters' rule.
    QLineEdit* nameBox() const;
    // An image button by its number (Image2 "İlk Kayıt" ...); nullptr when the screen has none.
    QToolButton* image(int number) const;

    int SheetAddMode = 0;
    bool SearchActive = false;
    QString SearchText;
    // Position (0 = first) of the sheet handed to the row picker and of the one it handed back.
    long CheckRowPosition = 0;

    // ---- The steps and actions of the screen ----------------------------------------------------
    // Ends a running name search, empties the boxes and puts the images into the cleared state; the
    // current sheet stays.
    void ClearReadSheetFields();
    // The current sheet into the boxes, then every image shown; without a current sheet the boxes
    // keep their text.
    void ShowReadSheetRecord();
    void firstSheet();     // "İlk Kayıt"
    void previousSheet();  // "Önceki"
    void nextSheet();      // "Sonraki"
    void lastSheet();      // "Son Kayıt"
    void searchByName();   // "Ara" beside the name box
    void searchByNumber(); // "Ara" beside the student-number box (course achievement)
    void newSheet();       // "Yeni Kayıt"
    void save();           // "Kaydet"
    void clearView();      // "Temizle"
    void deleteSheet();    // "Sil"
    void openPicker();     // "Tablo"
    void storeAsKey();     // "&Cevap Anahtarı Olarak Ata"
    // "Çıkış": the screen's own ending.
    virtual void exitScreen() = 0;

protected:
    enum class ImageState { Cleared, Shown, Navigation, Adding, Saved };
    void setImageState(ImageState state);
    const Design& design() const { return design_; }
    const CheckServices& services() const { return services_; }
    // Makes the first sheet current and shows it (nothing with an empty table).
    void showFirstSheet();
    // Reads the whole reader file, then replaces the read sheets by its sheets and opens the records
    // on them; false, with the user told and the table as it was, when the file cannot be read or
    // the table cannot take its sheets. `sheetCount` receives the number of sheets loaded.
    bool loadReaderFile(const QString& path, std::size_t& sheetCount);
    // Writes every read sheet back over the reader file and returns whether the screen may close:
    // true once written; when that cannot be done the user is told, the old file stays as it was,
    // and the answer to the question whether to close without writing is returned.
    bool writeBackReaderFile(const QString& path);
    // A position handed back by the picker, brought inside the table, becomes current and is shown.
    void applyPickedPosition(long position);

private:
    void build();
    QString boxText(int index) const;
    // Whether the table holds sheets; an empty one is told to the user and the view cleared.
    bool hasSheetsToSearch();
    template <class Move>
    void navigate(Move move);

    core::Mode mode_;
    const core::ExamContext& context_;
    const Design& design_;
    CheckServices services_;
    forms::DataControl records_;
    std::vector<QLineEdit*> boxes_;
    std::vector<QToolButton*> images_;  // indexed by image number, nullptr where none
    QPushButton* keyButton_ = nullptr;
    // What the loaded lines held after the layout, by their records: every record this screen adds
    // or deletes goes through `records_`, and no other window adds or deletes one while it is open.
    LineTails tails_;
};

}  // namespace checking
