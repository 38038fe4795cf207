#pragma once
// A text box bound to a field of a data control's records: it shows the field of the current
// record after every move, takes the field's size as its maximum length, and gives its text to the
// record when the control stores it. Its typed keys may go through a key filter.
#include "platform/forms/KeyFilter.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>

namespace dao {
class Recordset;
}

namespace forms {

class DataControl;

class BoundLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit BoundLineEdit(QWidget* parent = nullptr);
    ~BoundLineEdit() override;

    // Binds the box to a field (found without regard to case) of the control's records; a null
    // control unbinds it. Whenever the control is open the box's maximum length is the size of a
    // text field (255 for a text of size 0); other kinds of field keep the box's own.
    void bind(DataControl* control, const QString& field);
    DataControl* dataSource() const { return control_; }
    QString dataField() const { return field_; }

    // Whether the text differs from what the current record gave the box; only such a box is
    // written when the control stores the record.
    bool dataChanged() const { return text() != loaded_; }

    // Every character typed into the box goes through the function (see KeyFilter).
    void setKeyFilter(KeyFilter::Function function);

private:
    friend class DataControl;
    void load();
    void showValue(const QString& text);
    void store(dao::Recordset& records) const;
    void applyFieldSize();

    QPointer<DataControl> control_;
    QString field_;
    QString loaded_;
    int ownMaxLength_;
    KeyFilter* keyFilter_ = nullptr;
};

}  // namespace forms
