/*
 * Lets the user move exam lines between two lists and mirrors the right-hand list into the shared
 * report choices. open resets the count of picks, fills List1 and sets the buttons; after that the
 * two move buttons keep List2, the picked entries and the count in step. Entries count from 1, so
 * row i of List2 is entry i + 1. The text of a line is the only carrier of an exam's number and
 * date, and setPickedEntry cuts it apart again by position.
 */
#include "reports/EarlierExamsPanel.h"

#include "db/ExamRecords.h"
#include "platform/forms/Twips.h"
#include "reports/ReportChoices.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace reports {

namespace {

constexpr std::uint32_t kGrey = 0x808080;
constexpr std::uint32_t kYellow = 0x00FFFF;

QFont panelFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    return font;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int top) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(forms::twipsRect(2880, top, 975, 495));
    b->setFont(panelFont());
    return b;
}

// The list already exists in the report choices and is only taken over here. Changing a widget's
// parent hides it, so show is needed for it to appear with the panel.
void placeList(QListWidget* list, QWidget* panel, int left) {
    list->setParent(panel);
    list->setGeometry(forms::twipsRect(left, 1560, 2535, 2430));
    list->setFont(panelFont());
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->show();
}

// The chosen line of a list: the current one while it is selected.
int chosenRow(const QListWidget* list) {
    // A list can have a current item that is not selected, so being current alone is not taken as
    // a choice.
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? list->row(item) : -1;
}

// After a line has moved, neither list has a chosen line.
void clearChoice(QListWidget* list) {
    // Both calls are needed: the first leaves no current line, the second removes any highlight.
    // Otherwise a neighbour of the moved line could become the choice, and a second click would
    // move it unasked.
    list->setCurrentRow(-1);
    list->clearSelection();
}

}  // namespace

// The widths matter to setPickedEntry, which takes the number from the first four characters and
// the date from what follows.
QString earlierExamLine(const QString& examNo, const QString& date) {
    return examNo.rightJustified(4, u' ') + QStringLiteral("  ") + (date.isEmpty() ? QString(8, u' ') : date);
}

// The choices are held by reference and must outlive the panel. The panel is built hidden and
// waits for open.
EarlierExamsPanel::EarlierExamsPanel(ReportChoices& choices, QWidget* parent) : QFrame(parent), choices_(choices) {
    setObjectName(QStringLiteral("Frame4"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, forms::colorFromBgr(kGrey));
    setPalette(pal);
    setFont(panelFont());
    resize(forms::twipsToPixels(6735), forms::twipsToPixels(4335));

    Label22 = new QLabel(QStringLiteral("Sınav No     Tarih"), this);
    Label22->setObjectName(QStringLiteral("Label22"));
    Label22->setGeometry(forms::twipsRect(240, 1200, 2535, 255));
    Label22->setAutoFillBackground(true);
    QPalette labelPal = Label22->palette();
    labelPal.setColor(QPalette::WindowText, forms::colorFromBgr(kYellow));
    labelPal.setColor(QPalette::Window, forms::colorFromBgr(kGrey));
    Label22->setPalette(labelPal);

    List1 = choices_.List1;
    List2 = choices_.List2;
    placeList(List1, this, 240);
    placeList(List2, this, 3960);

    Command8 = button(this, "Command8", QStringLiteral("&Ekle >>"), 1560);
    Command6 = button(this, "Command6", QStringLiteral("<< Çıka&r"), 2160);
    Command7 = button(this, "Command7", QStringLiteral("&Tamam"), 2760);
    Command9 = button(this, "Command9", QStringLiteral("&Kapat"), 3600);
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    hide();
}

void EarlierExamsPanel::open(core::Mode mode, dao::Recordset* constants, const QString& currentExam) {
    mode_ = mode;
    // Only the count is reset; texts of earlier picks stay in the entries until overwritten or
    // cleared. Entries 1 to PickedExamCount are the current pick.
    choices_.PickedExamCount = 0;
    FillEarlierExamList(mode, constants, currentExam);
    for (QWidget* w : {static_cast<QWidget*>(List1), static_cast<QWidget*>(List2), static_cast<QWidget*>(Command8),
                       static_cast<QWidget*>(Command7)})
        w->setEnabled(true);
    // Nothing is picked yet, so there is nothing to take back.
    Command6->setEnabled(false);
    move(forms::twipsToPixels(1080), forms::twipsToPixels(840));
    show();
    raise();
}

void EarlierExamsPanel::FillEarlierExamList(core::Mode mode, dao::Recordset* constants, const QString& currentExam) {
    // Emptied before the mode is checked, so another mode or a null table leaves both lists empty
    // rather than with old lines.
    List1->clear();
    List2->clear();
    if (mode != core::Mode::Zova || !constants)
        return;
    // What a failing constants table gives is the lines read before it failed; the panel stays.
    dao::tolerate([&] {
        constants->setIndex(QLatin1String(db::kDateIndex));
        if (constants->recordCount() == 0)
            return;
        // Counts the lines added, not the records read: skipped records do not use up the limit.
        int listed = 0;
        for (constants->moveFirst(); !constants->eof() && listed < kListedExams; constants->moveNext()) {
            const QString no = constants->text(QLatin1String(db::kExamNumberField));
            if (no.isEmpty() || no == currentExam)
                continue;
            List1->addItem(earlierExamLine(no, core::dateText(constants->value(QStringLiteral("tarih")))));
            ++listed;
        }
    });
    // Stands outside the tolerated block, so it also runs after a failed read.
    clearChoice(List1);
}

// For the line "  12  01.02.2010" left(4) gives "12" once trimmed, and mid(5) starts at the second
// blank and gives "01.02.2010". A line without a date gives an empty date.
void EarlierExamsPanel::setPickedEntry(int entry, const QString& line) {
    choices_.PickedExamNos[static_cast<std::size_t>(entry)] = line.left(4).trimmed();
    choices_.PickedExamDates[static_cast<std::size_t>(entry)] = line.mid(5).trimmed();
}

void EarlierExamsPanel::Command8_Click() {
    const int row = chosenRow(List1);
    if (row < 0 || choices_.PickedExamCount >= kPickedExams)
        return;
    // Raised first, as the new value is the entry to fill: the first pick goes to entry 1, the
    // third to entry 3. Entry 0 is not used here.
    const int c = ++choices_.PickedExamCount;
    const QString line = List1->item(row)->text();
    List2->addItem(line);
    setPickedEntry(c, line);
    // takeItem hands the item over without deleting it, so it is deleted here; its text was copied
    // before.
    delete List1->takeItem(row);
    clearChoice(List1);
    clearChoice(List2);
    if (c >= kPickedExams)
        Command8->setEnabled(false);
    if (c > 0)
        Command6->setEnabled(true);
}

void EarlierExamsPanel::Command6_Click() {
    const int row = chosenRow(List2);
    if (row < 0 || choices_.PickedExamCount <= 0)
        return;
    const int c = choices_.PickedExamCount;
    // The line goes to the end of List1, not back to its place in date order.
    List1->addItem(List2->item(row)->text());
    delete List2->takeItem(row);
    // Closes the gap by rewriting the entries from List2. With A, B, C picked and B taken back,
    // List2 holds A and C: entry 1 becomes A, entry 2 becomes C, and entry 3, the old count, is
    // cleared below.
    for (int i = 0; i < List2->count() && i + 1 < c; ++i)
        setPickedEntry(i + 1, List2->item(i)->text());
    choices_.PickedExamNos[static_cast<std::size_t>(c)].clear();
    choices_.PickedExamDates[static_cast<std::size_t>(c)].clear();
    const int left = --choices_.PickedExamCount;
    clearChoice(List1);
    clearChoice(List2);
    if (left == 0)
        Command6->setEnabled(false);
    if (left < kPickedExams)
        Command8->setEnabled(true);
}

void EarlierExamsPanel::Command7_Click() {
    // The comparison of the picked exams is shown by no window of the program; the hourglass it
    // would have shown while loading goes again at once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
}

void EarlierExamsPanel::Command9_Click() {
    // Without a release function the panel just hides. The lists and the picked entries stay as
    // they are.
    if (releaseLock_)
        releaseLock_();
    hide();
}

}  // namespace reports
