#pragma once
// The column-layout window "Değerlendirme" of the two ZOVA modes: the user states the columns of
// each field of a reader line, sees the file's first line under column rulers and each field as
// the columns cut it, and either confirms ("&Değerlendir": the layout is saved and every sheet of
// the file transferred into the mode's read-sheet table) or leaves ("Çı&kış").
//
// The caller gives it the reader file's path and the database of the read-sheet table (emptied
// before), and shows it modally. Afterwards transferred() tells whether the sheets are in the table;
// "Çı&kış" also empties readerPath(). Closing the window from its title bar, or a reader file that
// cannot be read, leaves transferred() false.
#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

#include "core/ExamContext.h"
#include "evaluation/ReadSheet.h"
#include "evaluation/ReaderLayout.h"
#include "evaluation/RunObserver.h"
#include "platform/dao/Dao.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

class transferY : public QDialog {
    Q_OBJECT

public:
    // `mode` selects the layout file, the captions and widths and the read-sheet table, which lies
    // in `sheetsDatabase`.
    transferY(core::Mode mode, const QString& readerPath, dao::Database sheetsDatabase, QWidget* owner = nullptr);
    ~transferY() override;

    core::Mode mode() const { return mode_; }
    // The reader file; empty once the window was left with "Çı&kış".
    const QString& readerPath() const { return readerPath_; }
    bool transferred() const { return transferred_; }
    // Every read sheet written, in record order, with its line number in the reader file.
    const std::vector<evaluation::ReadSheet>& transferredSheets() const { return sheets_; }
    // Hears the transfer's progress.
    void setObserver(evaluation::RunObserver observer) { observer_ = std::move(observer); }

    // ---- Event handlers, as the window has always had them ------------------------------------
    void Form_Load();
    void Form_Activate();
    void Command1_Click();  // Ko&ntrol: reads and previews the first line
    void Command2_Click();  // &Değerlendir
    void Command3_Click();  // Çı&kış
    void Command4_Click();  // Kutuları &Boşalt
    void Option1_Click(int index);
    void Text2_Change(int index);
    void HScroll1_Change();
    void ShowPreviewWindow(int start);
    void ClearPreview();
    void TransferReaderRecords();

    // The layout as the boxes and the name mode hold it now.
    evaluation::ReaderColumnLayout currentLayout() const;

    // ---- Window state -----------------------------------------------------------------------------
    QString FirstLine;
    std::int16_t FirstLineLength = 0;
    QString UnitsRuler;
    QString TensRuler;
    std::array<std::int16_t, evaluation::kReaderFieldCount> ExpectedLengths{};
    dao::Database SheetDb;
    dao::Recordset SheetRs;

    // ---- Controls (objectNames as designed) ------------------------------------------------------
    QLineEdit* Text1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    std::array<QLabel*, 10> Label1{};  // 0 "Dosya Adı ", the others the field captions
    std::array<QLabel*, 7> Label2{};   // 0 units, 1 first line, 2 tens; 3..6 the answer rulers
    std::array<QLabel*, 2> Label4{};
    std::array<QLabel*, evaluation::kReaderFieldCount> Label5{};
    std::array<QLineEdit*, evaluation::kColumnBoxCount> Text2{};
    std::array<QLineEdit*, evaluation::kReaderFieldCount> Text3{};

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void setFieldShown(int field, bool shown);
    void setNameLengths(bool separate);
    void showLengths();

    core::Mode mode_;
    QString readerPath_;
    dao::Database sheetsDatabase_;
    evaluation::RunObserver observer_;
    bool activated_ = false;
    bool transferred_ = false;
    bool escapePressed_ = false;
    std::vector<evaluation::ReadSheet> sheets_;
};
