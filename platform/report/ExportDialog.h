#pragma once
// The export dialog: a format (PDF, Excel workbook, CSV) and a destination file, with a browse
// button that goes through the program's file dialog; Cancel exports nothing.
#include "platform/report/ReportDialogs.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace report {

class ExportDialog : public QDialog {
    Q_OBJECT
public:
    // The destination starts as suggestedName in the user's documents folder.
    ExportDialog(QWidget* owner, const QString& suggestedName);

    ExportChoice choice() const;

private:
    void formatChanged();
    void browse();
    void updateOk();

    QComboBox* format_;
    QLineEdit* destination_;
    QPushButton* ok_;
};

}  // namespace report
