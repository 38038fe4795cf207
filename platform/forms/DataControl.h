#pragma once
// A data control: a database file (named without a path) and a record source, opened on a
// connection of its own. It can be pointed at another file and opened again, or released so the
// file is free. Its moves tell the window before they act (validate) and after the current record
// changed (reposition), and the boxes bound to it show the current record and store into it.
//
// Every live data control is listed in one registry, so that compaction can point them all at a
// substitute file while it works on the live ones, and back afterwards.
#include "platform/dao/Dao.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

namespace forms {

class BoundLineEdit;

class DataControl : public QObject {
    Q_OBJECT
public:
    // What a data action is about to do, told by validate() before it acts.
    enum Action { MoveFirst, MovePrevious, MoveNext, MoveLast, AddNew, Update, Delete, Find, Bookmark, Close };
    Q_ENUM(Action)

    explicit DataControl(QString recordSource = {}, QObject* parent = nullptr);
    ~DataControl() override;
    DataControl(const DataControl&) = delete;
    DataControl& operator=(const DataControl&) = delete;

    QString DatabaseName;
    QString RecordSource;  // a table name, or "select * from [Table]"

    // Opens DatabaseName and every record of RecordSource again, in the table's own order, closing
    // what was open; the first record becomes current (none for an empty table) and reposition()
    // follows. Throws dao::Error (a missing file, a missing table); what was open is closed either
    // way.
    void Refresh();
    // The same, a failure told through error() with the engine's text instead of thrown.
    bool tryRefresh();
    // Releases the records and the connection, so the file is free (validate(Close) first when open).
    void close();
    bool isOpen() const { return recordset_.isOpen(); }

    // The records and the connection, for work the control's own steps do not cover; moves made
    // here tell nothing.
    dao::Recordset& Recordset() { return recordset_; }
    const dao::Recordset& Recordset() const { return recordset_; }
    dao::Database& Database() { return database_; }
    // The table named by the record source.
    QString tableName() const { return tableOf(RecordSource); }
    static QString tableOf(const QString& recordSource);

    // ---- The current record ------------------------------------------------------------------------

    // The four buttons: first, previous, next, last. None goes past either end: "previous" on the
    // first record and "next" on the last keep it current. Each tells validate() before and
    // reposition() after, also on an empty table, where nothing is current.
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();
    // 0-based position of the current record; -1 when there is none (or nothing is open).
    long absolutePosition() const;
    // Makes the record at the position current. A position the records cannot take (-1, past the
    // last) changes nothing and gives false; nothing is thrown.
    bool setAbsolutePosition(long position);
    bool hasCurrentRecord() const { return absolutePosition() >= 0; }

    // ---- Editing -----------------------------------------------------------------------------------

    // Starts a new record: the bound boxes are emptied for typing it. Throws dao::Error.
    void addNew();
    // Stores the bound boxes into the current record (or into the new one after addNew), edited
    // from there; the stored record becomes current and reposition() follows. A field that does
    // not take its box's text cancels the whole store and throws dao::Error: the record keeps what
    // it held and the boxes keep their text. Moving never stores: text typed and not stored is
    // replaced by the record moved to.
    void updateRecord();
    // Drops a new record or an edit in progress; the boxes show the current record again.
    void cancelUpdate();
    // Deletes the current record; the next one becomes current, the last one when the deleted
    // record was the last, none when no record is left. Throws dao::Error (nothing current).
    void deleteRecord();

    // Every live data control, in the order they were made.
    static std::vector<DataControl*> live();

signals:
    void validate(forms::DataControl::Action action);
    void reposition();
    void error(const QString& message);

private:
    friend class BoundLineEdit;
    void attach(BoundLineEdit* box);
    void detach(BoundLineEdit* box);
    void showCurrent();
    template <class Move>
    void navigate(Action action, Move move);

    dao::Database database_;
    dao::Recordset recordset_;
    std::vector<BoundLineEdit*> boxes_;
};

// While it lives, every live data control that names a database is pointed at a substitute file
// and opened there (one that cannot be opened there is released), so that none holds its own
// file. restore() (or the end of its life) points each back at its own file and opens it again; one
// that cannot be opened stays released. A control destroyed meanwhile is passed over.
class DataControlsOnSubstitute {
public:
    explicit DataControlsOnSubstitute(const QString& substituteDatabase);
    ~DataControlsOnSubstitute();
    DataControlsOnSubstitute(const DataControlsOnSubstitute&) = delete;
    DataControlsOnSubstitute& operator=(const DataControlsOnSubstitute&) = delete;

    void restore();

private:
    struct Moved {
        QPointer<DataControl> control;
        QString databaseName;
    };
    std::vector<Moved> moved_;
};

}  // namespace forms
