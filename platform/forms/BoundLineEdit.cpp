#include "platform/forms/BoundLineEdit.h"

#include "platform/forms/DataControl.h"

namespace forms {

BoundLineEdit::BoundLineEdit(QWidget* parent) : QLineEdit(parent), ownMaxLength_(maxLength()) {}

BoundLineEdit::~BoundLineEdit() {
    if (control_)
        control_->detach(this);
}

void BoundLineEdit::bind(DataControl* control, const QString& field) {
    if (control_)
        control_->detach(this);
    control_ = control;
    field_ = field;
    setMaxLength(ownMaxLength_);
    if (control_) {
        control_->attach(this);
        applyFieldSize();
    }
    load();
}

void BoundLineEdit::setKeyFilter(KeyFilter::Function function) {
    delete keyFilter_;
    keyFilter_ = nullptr;
    if (!function)
        return;
    keyFilter_ = new KeyFilter(std::move(function), this);
    keyFilter_->watch(this);
}

void BoundLineEdit::applyFieldSize() {
    if (!control_ || !control_->isOpen())
        return;
    dao::tolerate([&] {
        const dao::TableDef def = control_->Recordset().tableDef();
        const dao::FieldDef* f = def.field(field_);
        if (f && f->type == dao::FieldType::Text)
            setMaxLength(f->size > 0 ? f->size : 255);
    });
}

void BoundLineEdit::showValue(const QString& text) {
    loaded_ = text;
    setText(text);
}

void BoundLineEdit::load() {
    QString value;
    if (control_ && control_->hasCurrentRecord())
        dao::tolerate([&] { value = control_->Recordset().text(field_); });
    showValue(value);
}

void BoundLineEdit::store(dao::Recordset& records) const {
    if (!field_.isEmpty() && dataChanged())
        records.setValue(field_, text());
}

}  // namespace forms
