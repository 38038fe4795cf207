#pragma once
// "Kod Girişi": the institution's group codes (table Gruplar of sinav.mdb), browsed, searched by
// number, added, changed and deleted one record at a time. A modal window with its own connection;
// the boxes are filled and read by the window itself. Ten image buttons act; their caption labels
// always show.
//
// The record the window acts on is the one its boxes show: "Sil" deletes and "Kaydet" overwrites
// only that record, so a record whose values are not on the screen is never deleted or replaced.
#include "platform/dao/Dao.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QToolButton;

namespace setup {

class frmGruplar : public QDialog {
    Q_OBJECT

public:
    explicit frmGruplar(QWidget* parent = nullptr);
    ~frmGruplar() override;

    void Form_Load();
    void ClearGroupFields();
    void ShowGroupRecord();
    void Image2_Click();  // İlk Kayıt
    void Image3_Click();  // Önceki
    void Image4_Click();  // Sonraki
    void Image5_Click();  // Son Kayıt
    void Image6_Click();  // Ara
    void Image7_Click();  // Yeni Kayıt
    void Image8_Click();  // Kaydet
    void Image9_Click();  // Temizle
    void Image10_Click();  // Sil
    void Image1_Click();  // Çıkış

    bool adding() const { return adding_; }

protected:
    // Every way out (Çıkış, Esc in a box, the title bar) comes here.
    void done(int result) override;

private:
    void build();
    void setImages(std::initializer_list<int> shown, std::initializer_list<int> hidden);
    // The images after a navigation, and after a store or a clearing.
    void showBrowsingImages();
    void showIdleImages();
    bool tableEmpty() const;
    enum class Move { First, Previous, Next, Last };
    void navigate(Move move);

    QLineEdit* name_ = nullptr;    // txtFields(0): Grup Adı
    QLineEdit* number_ = nullptr;  // txtFields(1): Grup No
    QToolButton* image_[11] = {};
    dao::Database db_;
    dao::Recordset rs_;
    bool adding_ = false;
    // The record the boxes show, when they show one.
    std::optional<dao::Bookmark> shown_;
};

}  // namespace setup
