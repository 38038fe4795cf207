#include "platform/forms/DataControl.h"

#include "platform/forms/BoundLineEdit.h"

#include <QRegularExpression>

#include <algorithm>

namespace forms {

namespace {

std::vector<DataControl*>& registry() {
    static std::vector<DataControl*> controls;
    return controls;
}

}  // namespace

DataControl::DataControl(QString recordSource, QObject* parent) : QObject(parent), RecordSource(std::move(recordSource)) {
    registry().push_back(this);
}

DataControl::~DataControl() {
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    for (BoundLineEdit* box : boxes_)
        box->control_ = nullptr;
    recordset_ = dao::Recordset();
    if (database_.isOpen())
        dao::tolerate([&] { database_.close(); });
}

std::vector<DataControl*> DataControl::live() { return registry(); }

QString DataControl::tableOf(const QString& recordSource) {
    static const QRegularExpression select(QStringLiteral(R"(^\s*select\s+\*\s+from\s+\[?([^\]]+?)\]?\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = select.match(recordSource);
    return m.hasMatch() ? m.captured(1) : recordSource.trimmed();
}

// ---- Opening and releasing ---------------------------------------------------------------------------

void DataControl::Refresh() {
    recordset_ = dao::Recordset();
    if (database_.isOpen())
        dao::tolerate([&] { database_.close(); });
    database_ = dao::Database();
    try {
        dao::Database database = dao::Database::open(DatabaseName);
        recordset_ = database.openQuery(tableName());
        database_ = database;
    } catch (const dao::Error&) {
        showCurrent();
        throw;
    }
    if (recordset_.recordCount() > 0)
        recordset_.moveFirst();
    for (BoundLineEdit* box : boxes_)
        box->applyFieldSize();
    showCurrent();
    emit reposition();
}

bool DataControl::tryRefresh() {
    try {
        Refresh();
        return true;
    } catch (const dao::Error& e) {
        emit error(QString::fromUtf8(e.what()));
        return false;
    }
}

void DataControl::close() {
    if (!isOpen() && !database_.isOpen())
        return;
    if (isOpen())
        emit validate(Close);
    recordset_ = dao::Recordset();
    dao::tolerate([&] { database_.close(); });
    database_ = dao::Database();
    showCurrent();
}

// ---- The current record --------------------------------------------------------------------------------

template <class Move>
void DataControl::navigate(Action action, Move move) {
    emit validate(action);
    if (isOpen() && recordset_.recordCount() > 0)
        move();
    showCurrent();
    emit reposition();
}

void DataControl::moveFirst() {
    navigate(MoveFirst, [&] { recordset_.moveFirst(); });
}

void DataControl::movePrevious() {
    navigate(MovePrevious, [&] {
        recordset_.movePrevious();
        if (recordset_.bof())
            recordset_.moveFirst();
    });
}

void DataControl::moveNext() {
    navigate(MoveNext, [&] {
        recordset_.moveNext();
        if (recordset_.eof())
            recordset_.moveLast();
    });
}

void DataControl::moveLast() {
    navigate(MoveLast, [&] { recordset_.moveLast(); });
}

long DataControl::absolutePosition() const {
    if (!isOpen())
        return -1;
    long position = -1;
    dao::tolerate([&] { position = recordset_.absolutePosition(); });
    return position;
}

bool DataControl::setAbsolutePosition(long position) {
    if (!isOpen() || position < 0)
        return false;
    bool inside = false;
    dao::tolerate([&] { inside = position < recordset_.recordCount(); });
    if (!inside)
        return false;
    emit validate(Bookmark);
    if (!dao::tolerate([&] { recordset_.setAbsolutePosition(position); }))
        return false;
    showCurrent();
    emit reposition();
    return true;
}

// ---- Editing ---------------------------------------------------------------------------------------------

void DataControl::addNew() {
    emit validate(AddNew);
    recordset_.addNew();
    for (BoundLineEdit* box : boxes_)
        box->showValue(QString());
}

void DataControl::updateRecord() {
    emit validate(Update);
    if (!recordset_.editing())
        recordset_.edit();
    try {
        for (BoundLineEdit* box : boxes_)
            box->store(recordset_);
        recordset_.update();
    } catch (const dao::Error&) {
        dao::tolerate([&] { recordset_.cancelUpdate(); });
        throw;
    }
    recordset_.setBookmark(recordset_.lastModified());
    showCurrent();
    emit reposition();
}

void DataControl::cancelUpdate() {
    if (isOpen() && recordset_.editing())
        recordset_.cancelUpdate();
    showCurrent();
}

void DataControl::deleteRecord() {
    emit validate(Delete);
    recordset_.remove();
    recordset_.moveNext();
    if (recordset_.eof() && recordset_.recordCount() > 0)
        recordset_.moveLast();
    showCurrent();
    emit reposition();
}

// ---- Bound boxes -------------------------------------------------------------------------------------------

void DataControl::attach(BoundLineEdit* box) {
    if (std::find(boxes_.begin(), boxes_.end(), box) == boxes_.end())
        boxes_.push_back(box);
}

void DataControl::detach(BoundLineEdit* box) { boxes_.erase(std::remove(boxes_.begin(), boxes_.end(), box), boxes_.end()); }

void DataControl::showCurrent() {
    for (BoundLineEdit* box : boxes_)
        box->load();
}

// ---- Compaction's substitute -------------------------------------------------------------------------------

DataControlsOnSubstitute::DataControlsOnSubstitute(const QString& substituteDatabase) {
    for (DataControl* control : DataControl::live()) {
        if (control->DatabaseName.isEmpty())
            continue;
        moved_.push_back({control, control->DatabaseName});
        control->DatabaseName = substituteDatabase;
        if (!dao::tolerate([&] { control->Refresh(); }))
            control->close();
    }
}

DataControlsOnSubstitute::~DataControlsOnSubstitute() { restore(); }

void DataControlsOnSubstitute::restore() {
    for (const Moved& m : moved_) {
        if (!m.control)
            continue;
        m.control->DatabaseName = m.databaseName;
        if (!dao::tolerate([&] { m.control->Refresh(); }))
            m.control->close();
    }
    moved_.clear();
}

}  // namespace forms
