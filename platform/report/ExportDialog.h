#pragma once
// The export dialog: a format (PDF, Excel workbook, CSV) and a destination file, with a browse
// button that goes through the program's file dialog; Enter exports, Cancel exports nothing. The
// destination always ends in the chosen format's extension.
#include "platform/report/ReportDialogs.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace report {

class ExportDialog : public QDialog {
    Q_OBJECT
public:
    // The destination starts as suggestedName with the first format's extension: in its own
    // folder when it is a path, else in the user's home folder.
    ExportDialog(QWidget* owner, const QString& suggestedName);

    ExportChoice choice() const;

private:
    void formatChanged();
    void browse();
    void updateOk();

    QComboBox* format_;
    QLineEdit* destination_;
    QPushButton* ok_;
    QString folder_;  // where a typed name without a folder goes
};

}  // namespace report
