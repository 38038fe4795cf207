// Data controls: navigation and its notifications, the current record, editing through bound
// boxes, maximum lengths from field sizes, re-pointing and releasing, the registry that compaction
// moves to a substitute file, and the picker's read-only table model.
#include "platform/forms/BoundLineEdit.h"
#include "platform/forms/DataControlBar.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/RecordsetTableModel.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using forms::DataControl;

// Types each character as a key press (the test helpers know ASCII keys only).
void type(QWidget* w, const QString& text) {
    // The character travels only in the event's text; the key code stays unknown, so a receiver
    // has to read the text. sendEvent delivers at once, so the box has handled each key before the
    // next is sent.
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

// Each test runs on a new fixture object, so it starts with its own temporary directory, a fresh
// a.mdb and an empty `told`.
class DataControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without a usable directory.
        ASSERT_TRUE(dir_.isValid());
        // The tests count on this order: Ali, Banu and Cem are at positions 0, 1 and 2.
        makeDatabase(QStringLiteral("a.mdb"), {"Ali", "Banu", "Cem"}, 20);
    }

    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    // A read-sheet table: a name of `nameSize` characters, a booklet of one, a score (Double).
    void makeDatabase(const QString& name, const std::vector<const char*>& names, int nameSize) {
        // The database and recordset handles are locals, so they are gone before a control is
        // pointed at the file.
        dao::Database db = dao::Database::create(path(name));
        db.createTable({QStringLiteral("Sheets"),
                        {{QStringLiteral("E_Adi"), dao::FieldType::Text, nameSize},
                         {QStringLiteral("E_Kit"), dao::FieldType::Text, 1},
                         {QStringLiteral("Puan"), dao::FieldType::Double, 0}},
                        {}});
        dao::Recordset rs = db.openTable(QStringLiteral("Sheets"));
        for (const char* n : names) {
            rs.addNew();
            // Only the name is set. The booklet and the score stay Null in every record, which the
            // Null checks of later tests rely on.
            rs.setValue(QStringLiteral("E_Adi"), QString::fromUtf8(n));
            rs.update();
        }
    }

    std::unique_ptr<DataControl> control(const QString& database = QStringLiteral("a.mdb")) {
        // Refresh is left to the test, which first binds its boxes and decides whether the
        // notifications of the first load should be recorded.
        auto c = std::make_unique<DataControl>(QStringLiteral("select * from [Sheets]"));
        c->DatabaseName = path(database);
        return c;
    }

    // What the control told, in order: "v:MoveNext", "r".
    std::vector<std::string> told;
    // The slots write into the fixture, so the control must be gone before it is; controls held as
    // locals of a test body are. What a control emitted before this call isn't recorded.
    void listen(DataControl& c) {
        QObject::connect(&c, &DataControl::validate, [this](DataControl::Action a) {
            // The text is the enumerator's own name taken from Qt's meta-object data, so renaming
            // an Action breaks the expected strings.
            told.push_back(std::string("v:") + QMetaEnum::fromType<DataControl::Action>().valueToKey(a));
        });
        QObject::connect(&c, &DataControl::reposition, [this] { told.push_back("r"); });
    }

    QStringList stored(const QString& field, const QString& database = QStringLiteral("a.mdb")) {
        // Reads through a handle of its own, so the result is what reached the file and not what a
        // control or box still holds.
        dao::Database db = dao::Database::open(path(database));
        dao::Recordset rs = db.openTable(QStringLiteral("Sheets"));
        QStringList out;
        // With no records the loop body never runs and the list is empty, which the delete test
        // uses to show that nothing is left.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << (rs.isNull(field) ? QStringLiteral("<null>") : rs.text(field));
        return out;
    }

    QTemporaryDir dir_;
};

TEST_F(DataControlTest, ButtonsNeverGoPastEitherEndAndTellBeforeAndAfter) {
    auto c = control();
    forms::BoundLineEdit name;
    // The table spells this field E_Adi; the lower-case name must find it all the same.
    name.bind(c.get(), QStringLiteral("e_adi"));
    listen(*c);
    c->Refresh();
    // Loading announces the new position but asks for no validation, as no record is being left.
    EXPECT_EQ(told, (std::vector<std::string>{"r"}));
    EXPECT_EQ(name.text(), QStringLiteral("Ali"));

    struct Step {
        // A pointer to member lets one loop drive the different moves and compare each with its
        // own row of expectations.
        void (DataControl::*move)();
        const char* validate;
        long position;
        const char* shown;
    } steps[] = {
        {&DataControl::movePrevious, "v:MovePrevious", 0, "Ali"}, {&DataControl::moveNext, "v:MoveNext", 1, "Banu"},
        {&DataControl::moveNext, "v:MoveNext", 2, "Cem"},         {&DataControl::moveNext, "v:MoveNext", 2, "Cem"},
        {&DataControl::moveFirst, "v:MoveFirst", 0, "Ali"},       {&DataControl::moveLast, "v:MoveLast", 2, "Cem"},
        {&DataControl::movePrevious, "v:MovePrevious", 1, "Banu"},
    };
    for (const Step& s : steps) {
        // Without this, the notifications of earlier steps would pile up and the exact comparison
        // below would fail.
        told.clear();
        (c.get()->*s.move)();
        // Both notifications come even when the move has nowhere to go: the second MoveNext from
        // position 2 stays at 2, still shows Cem and still tells "v:MoveNext", "r".
        EXPECT_EQ(told, (std::vector<std::string>{s.validate, "r"}));
        EXPECT_EQ(c->absolutePosition(), s.position) << s.validate;
        EXPECT_EQ(name.text(), QString::fromUtf8(s.shown)) << s.validate;
    }
}

TEST_F(DataControlTest, EmptyTableHasNoCurrentRecordAndTakesNoPosition) {
    makeDatabase(QStringLiteral("empty.mdb"), {}, 20);
    auto c = control(QStringLiteral("empty.mdb"));
    forms::BoundLineEdit name;
    name.bind(c.get(), QStringLiteral("E_Adi"));
    c->Refresh();
    // Connected after Refresh, so the "r" of loading is not part of the expected list.
    listen(*c);
    c->moveNext();
    c->moveLast();
    EXPECT_EQ(told, (std::vector<std::string>{"v:MoveNext", "r", "v:MoveLast", "r"}));
    // -1 means there is no current record. Position 0 is refused as well, since an empty table has
    // no first record.
    EXPECT_EQ(c->absolutePosition(), -1);
    EXPECT_FALSE(c->setAbsolutePosition(0));
    EXPECT_TRUE(name.text().isEmpty());
    EXPECT_THROW(c->deleteRecord(), dao::Error);
}

TEST_F(DataControlTest, PositionOutsideTheRecordsLeavesTheCurrentOne) {
    auto c = control();
    c->Refresh();
    listen(*c);
    EXPECT_TRUE(c->setAbsolutePosition(2));
    // Setting a position directly is announced as Bookmark, not as one of the Move actions.
    EXPECT_EQ(told, (std::vector<std::string>{"v:Bookmark", "r"}));
    // Three records give the valid positions 0 to 2, so -1 and 3 are the nearest values outside. A
    // refused position must not even send validate.
    for (long outside : {-1L, 3L, 100L}) {
        told.clear();
        EXPECT_FALSE(c->setAbsolutePosition(outside)) << outside;
        EXPECT_TRUE(told.empty());
        EXPECT_EQ(c->absolutePosition(), 2);
    }
    // After closing, 0 is refused although it was valid a moment before, and the position reads -1
    // without an exception.
    c->close();
    EXPECT_FALSE(c->setAbsolutePosition(0));
    EXPECT_EQ(c->absolutePosition(), -1);
}

TEST_F(DataControlTest, UpdateStoresTheChangedBoxesOnly) {
    auto c = control();
    forms::BoundLineEdit name, score;
    name.bind(c.get(), QStringLiteral("E_Adi"));
    score.bind(c.get(), QStringLiteral("Puan"));
    c->Refresh();
    c->moveNext();
    // The selection makes the typed text replace "Banu"; otherwise the keys would be added to what
    // the box already shows.
    name.selectAll();
    QTest::keyClicks(&name, QStringLiteral("Banu Kaya"));
    EXPECT_TRUE(name.dataChanged());
    EXPECT_FALSE(score.dataChanged());
    listen(*c);
    c->updateRecord();
    EXPECT_EQ(told, (std::vector<std::string>{"v:Update", "r"}));
    // Storing reloads the boxes from the same record: the position stays 1 and the changed mark of
    // the box is cleared.
    EXPECT_EQ(c->absolutePosition(), 1);
    EXPECT_FALSE(name.dataChanged());
    // The score box showed an empty text for Null and was not touched: the field stays Null.
    EXPECT_EQ(stored(QStringLiteral("E_Adi")), (QStringList{"Ali", "Banu Kaya", "Cem"}));
    EXPECT_EQ(stored(QStringLiteral("Puan")), (QStringList{"<null>", "<null>", "<null>"}));
}

TEST_F(DataControlTest, NewRecordComesLastAndBecomesCurrent) {
    auto c = control();
    forms::BoundLineEdit name, booklet;
    name.bind(c.get(), QStringLiteral("E_Adi"));
    booklet.bind(c.get(), QStringLiteral("E_Kit"));
    c->Refresh();
    // addNew empties the bound boxes; the file gets the record only at updateRecord.
    c->addNew();
    EXPECT_TRUE(name.text().isEmpty());
    QTest::keyClicks(&name, QStringLiteral("Deniz"));
    QTest::keyClicks(&booklet, QStringLiteral("B"));
    c->updateRecord();
    // Positions start at 0, so 3 is the fourth record, placed after the three existing ones.
    EXPECT_EQ(c->absolutePosition(), 3);
    EXPECT_EQ(name.text(), QStringLiteral("Deniz"));
    EXPECT_EQ(stored(QStringLiteral("E_Adi")), (QStringList{"Ali", "Banu", "Cem", "Deniz"}));
    EXPECT_EQ(stored(QStringLiteral("E_Kit")), (QStringList{"<null>", "<null>", "<null>", "B"}));
}

TEST_F(DataControlTest, FailedStoreKeepsTheRecordAndTheTypedText) {
    auto c = control();
    forms::BoundLineEdit name, score;
    name.bind(c.get(), QStringLiteral("E_Adi"));
    score.bind(c.get(), QStringLiteral("Puan"));
    c->Refresh();
    name.setText(QStringLiteral("Aliye"));
    // This text is no number and the field is a Double, so the store fails on this box although
    // the new name alone would be acceptable.
    score.setText(QStringLiteral("çok"));
    EXPECT_THROW(c->updateRecord(), dao::Error);
    // The failed edit must be dropped in the recordset while the boxes keep their text, so the
    // user can correct it and store again.
    EXPECT_FALSE(c->Recordset().editing());
    EXPECT_EQ(name.text(), QStringLiteral("Aliye"));
    EXPECT_EQ(score.text(), QStringLiteral("çok"));
    // "Aliye" is not stored either: one bad field rejects the whole record.
    EXPECT_EQ(stored(QStringLiteral("E_Adi")), (QStringList{"Ali", "Banu", "Cem"}));

    // A new record that cannot be stored is not added.
    c->addNew();
    score.setText(QStringLiteral("x"));
    EXPECT_THROW(c->updateRecord(), dao::Error);
    // Three records as before: the failed addNew leaves no empty or half-filled record behind.
    EXPECT_EQ(stored(QStringLiteral("E_Adi")).size(), 3);
}

TEST_F(DataControlTest, MovingReplacesTextThatWasNotStored) {
    auto c = control();
    forms::BoundLineEdit name;
    name.bind(c.get(), QStringLiteral("E_Adi"));
    c->Refresh();
    name.setText(QStringLiteral("Yazıldı"));
    // Leaving the record drops the unsaved text without an error; coming back reads "Ali" from the
    // record again.
    c->moveNext();
    c->movePrevious();
    EXPECT_EQ(name.text(), QStringLiteral("Ali"));
    name.setText(QStringLiteral("Yazıldı"));
    // cancelUpdate gives the same result without a move, by showing the current record's stored
    // value again.
    c->cancelUpdate();
    EXPECT_EQ(name.text(), QStringLiteral("Ali"));
    EXPECT_EQ(stored(QStringLiteral("E_Adi")), (QStringList{"Ali", "Banu", "Cem"}));
}

TEST_F(DataControlTest, DeleteMovesToTheNextRecordOrTheNewLast) {
    auto c = control();
    forms::BoundLineEdit name;
    name.bind(c.get(), QStringLiteral("E_Adi"));
    c->Refresh();
    // Deleting Ali makes Banu current. After moveLast, deleting Cem has no next record to go to,
    // so Banu, now the last, is shown at position 0. Deleting Banu leaves no record: position -1
    // and an empty box.
    c->deleteRecord();
    EXPECT_EQ(name.text(), QStringLiteral("Banu"));
    c->moveLast();
    c->deleteRecord();
    EXPECT_EQ(name.text(), QStringLiteral("Banu"));
    EXPECT_EQ(c->absolutePosition(), 0);
    c->deleteRecord();
    EXPECT_EQ(c->absolutePosition(), -1);
    EXPECT_TRUE(name.text().isEmpty());
    EXPECT_TRUE(stored(QStringLiteral("E_Adi")).isEmpty());
}

TEST_F(DataControlTest, MaximumLengthFollowsTheFieldOfTheFileOpened) {
    makeDatabase(QStringLiteral("short.mdb"), {"Ece"}, 5);
    auto c = control();
    forms::BoundLineEdit name, booklet, score;
    // Taken before binding, to show later that a Double field, which is declared with size 0,
    // leaves the box's own limit alone.
    const int own = score.maxLength();
    name.bind(c.get(), QStringLiteral("E_Adi"));
    booklet.bind(c.get(), QStringLiteral("E_Kit"));
    score.bind(c.get(), QStringLiteral("Puan"));
    c->Refresh();
    EXPECT_EQ(name.maxLength(), 20);
    EXPECT_EQ(booklet.maxLength(), 1);
    EXPECT_EQ(score.maxLength(), own);
    // The limit of 1 taken from the field lets "C" in and drops "D".
    QTest::keyClicks(&booklet, QStringLiteral("CD"));
    EXPECT_EQ(booklet.text(), QStringLiteral("C"));

    c->DatabaseName = path(QStringLiteral("short.mdb"));
    // The limits are read again on each Refresh: the same field is 20 characters long in a.mdb and
    // 5 in short.mdb.
    c->Refresh();
    EXPECT_EQ(name.maxLength(), 5);
    EXPECT_EQ(name.text(), QStringLiteral("Ece"));
}

TEST_F(DataControlTest, KeyFilterOfABoundBoxReplacesOrDropsTypedKeys) {
    forms::BoundLineEdit box;
    std::vector<int> seen;
    // The filter gets the character code of a typed key and returns the code to use instead; 0
    // drops the key.
    box.setKeyFilter([&](int code) {
        seen.push_back(code);
        return code == 27 ? 0 : forms::upperCaseKey(code);
    });
    // Both "i" and "ı" come out as "I", while the digit and the dash pass unchanged.
    type(&box, QStringLiteral("abi9ış-"));
    EXPECT_EQ(box.text(), QStringLiteral("ABI9IŞ-"));
    QTest::keyClick(&box, Qt::Key_Escape);
    // Escape reaches the filter too, as code 27, so a filter can swallow it.
    EXPECT_EQ(seen.back(), 27);
    // Text put into the box is not typed.
    box.insert(QStringLiteral("x"));
    EXPECT_EQ(box.text(), QStringLiteral("ABI9IŞ-x"));
    // An empty function takes the filter off, so the "y" typed next stays lower case.
    box.setKeyFilter({});
    QTest::keyClicks(&box, QStringLiteral("y"));
    EXPECT_EQ(box.text(), QStringLiteral("ABI9IŞ-xy"));
}

TEST_F(DataControlTest, RepointingOpensTheOtherFileAndReleasingFreesIt) {
    makeDatabase(QStringLiteral("b.mdb"), {"Zeki"}, 20);
    auto c = control();
    forms::BoundLineEdit name;
    name.bind(c.get(), QStringLiteral("E_Adi"));
    c->Refresh();
    c->DatabaseName = path(QStringLiteral("b.mdb"));
    c->Refresh();
    EXPECT_EQ(name.text(), QStringLiteral("Zeki"));
    EXPECT_EQ(c->Recordset().recordCount(), 1);

    listen(*c);
    c->close();
    // Closing sends validate only; with no record left to show, no reposition follows.
    EXPECT_EQ(told, (std::vector<std::string>{"v:Close"}));
    EXPECT_FALSE(c->isOpen());
    EXPECT_FALSE(c->Database().isOpen());
    EXPECT_TRUE(name.text().isEmpty());
    // Nothing holds the file any more: it can be moved away and the control opened elsewhere.
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("b.mdb")), path(QStringLiteral("c.mdb"))));

    std::vector<QString> errors;
    QObject::connect(c.get(), &DataControl::error, [&](const QString& m) { errors.push_back(m); });
    // The control still points at b.mdb, which has just been renamed. tryRefresh turns the failure
    // into false and one error signal, while Refresh throws.
    EXPECT_FALSE(c->tryRefresh());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(c->isOpen());
    EXPECT_THROW(c->Refresh(), dao::Error);
}

TEST_F(DataControlTest, CompactionMovesEveryLiveControlToTheSubstituteAndBack) {
    makeDatabase(QStringLiteral("gecici.mdb"), {"Yedek"}, 20);
    auto first = control();
    auto second = control();
    auto gone = control();
    auto unpointed = std::make_unique<DataControl>(QStringLiteral("Sheets"));
    auto noTable = std::make_unique<DataControl>(QStringLiteral("Other"));
    {
        // Only a.mdb gets the table Other, so noTable can open there but not on the substitute.
        // The block ends the handle before any control opens the file.
        dao::Database db = dao::Database::open(path(QStringLiteral("a.mdb")));
        db.createTable({QStringLiteral("Other"), {{QStringLiteral("x"), dao::FieldType::Long, 0}}, {}});
    }
    noTable->DatabaseName = path(QStringLiteral("a.mdb"));
    first->Refresh();
    noTable->Refresh();

    // Constructing this object re-points the live controls that have a database; restore() puts
    // their own paths back. `second` was never refreshed, yet it is moved and readable as well.
    forms::DataControlsOnSubstitute moved(path(QStringLiteral("gecici.mdb")));
    EXPECT_EQ(first->DatabaseName, path(QStringLiteral("gecici.mdb")));
    EXPECT_EQ(second->Recordset().text(QStringLiteral("E_Adi")), QStringLiteral("Yedek"));
    EXPECT_FALSE(noTable->isOpen());  // the substitute has no such table: released
    EXPECT_TRUE(unpointed->DatabaseName.isEmpty());
    // A control destroyed in between must simply be left out by restore(), which would otherwise
    // reach a deleted object.
    gone.reset();

    moved.restore();
    EXPECT_EQ(first->DatabaseName, path(QStringLiteral("a.mdb")));
    EXPECT_EQ(first->Recordset().text(QStringLiteral("E_Adi")), QStringLiteral("Ali"));
    // Three records prove that a.mdb is being read again, as the substitute holds only one.
    EXPECT_EQ(second->Recordset().recordCount(), 3);
    // Released while on the substitute, this control is opened again because its table exists in
    // a.mdb.
    EXPECT_TRUE(noTable->isOpen());
    EXPECT_FALSE(unpointed->isOpen());
}

TEST_F(DataControlTest, RegistryListsTheControlsThatLive) {
    // The registry is shared by the whole process, so the test compares with the count found at
    // the start instead of assuming zero.
    const std::size_t before = DataControl::live().size();
    auto a = control();
    {
        auto b = control();
        EXPECT_EQ(DataControl::live().size(), before + 2);
        // New controls are added at the end, so the youngest is last; once it is destroyed, the
        // one before it is last again.
        EXPECT_EQ(DataControl::live().back(), b.get());
    }
    // Fatal on purpose: back() on an empty list is undefined.
    ASSERT_EQ(DataControl::live().size(), before + 1);
    EXPECT_EQ(DataControl::live().back(), a.get());
}

// ---- The picker's model ----------------------------------------------------------------------------

TEST_F(DataControlTest, TableModelShowsEveryRecordWithoutMovingTheControl) {
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back("Ad " + std::to_string(i));
    // These pointers refer to the strings in `names`, so they are collected only after that vector
    // has stopped growing; a reallocation would leave them dangling.
    std::vector<const char*> raw;
    for (const std::string& n : names)
        raw.push_back(n.c_str());
    makeDatabase(QStringLiteral("many.mdb"), raw, 20);
    auto c = control(QStringLiteral("many.mdb"));
    c->Refresh();
    // Any position other than the ends would do; the check further down needs one that reading the
    // model would visibly disturb.
    c->setAbsolutePosition(7);

    // Each pair is a column heading and the field shown under it. E_DERNO is not in the table, and
    // its column must stay empty without failing the model.
    forms::RecordsetTableModel model({{QStringLiteral("Ad Soyad"), QStringLiteral("e_adi")},
                                      {QStringLiteral("Dersane No"), QStringLiteral("E_DERNO")},
                                      {QStringLiteral("Kitap"), QStringLiteral("E_Kit")}});
    model.setSource(*c);
    EXPECT_EQ(model.rowCount(), 300);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Dersane No"));
    // The rows jump forward to the last one and back to 7, so the model has to serve them in any
    // order.
    for (int row : {0, 255, 256, 299, 7})
        EXPECT_EQ(model.data(model.index(row, 0)).toString(), QString::fromStdString(names[row])) << row;
    EXPECT_EQ(model.data(model.index(3, 1)).toString(), QString());  // a field the table lacks
    EXPECT_EQ(model.data(model.index(3, 2)).toString(), QString());  // Null
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(c->absolutePosition(), 7);

    c->moveFirst();
    c->deleteRecord();
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("Ad 0"));  // read before the change
    // The model keeps what it read: the deleted "Ad 0" stays visible until reload, which then
    // gives 299 rows starting with "Ad 1".
    model.reload();
    EXPECT_EQ(model.rowCount(), 299);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("Ad 1"));

    c->close();
    // A closed control is accepted as a source and gives an empty table.
    model.setSource(*c);
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace

namespace {

TEST_F(DataControlTest, BarButtonsMoveTheControlAndTheCaptionFollowsReposition) {
    auto c = control();
    forms::DataControlBar bar;
    bar.setDataControl(c.get());
    // absolutePosition counts from 0 and the caption from 1. The slot uses both bar and control,
    // so it relies on no reposition being sent once either is gone.
    QObject::connect(c.get(), &DataControl::reposition,
                     [&] { bar.setCaption(QStringLiteral("Record: %1").arg(c->absolutePosition() + 1)); });
    bar.resize(300, 23);
    c->Refresh();
    EXPECT_EQ(bar.caption(), QStringLiteral("Record: 1"));
    struct Click {
        const char* button;
        const char* caption;
    } clicks[] = {{"last", "Record: 3"}, {"next", "Record: 3"}, {"previous", "Record: 2"}, {"first", "Record: 1"},
                  {"previous", "Record: 1"}, {"next", "Record: 2"}};
    // The clicks run on from record 1: "next" at 3 and "previous" at 1 stay where they are.
    for (const Click& k : clicks) {
        // Buttons are found by object name, so these names are part of what the bar must keep.
        auto* b = bar.findChild<QToolButton*>(QLatin1String(k.button));
        ASSERT_NE(b, nullptr) << k.button;
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(bar.caption(), QLatin1String(k.caption)) << k.button;
    }
    // The control goes before the bar here, so the bar must notice the loss and not call through
    // an old pointer.
    c.reset();
    QTest::mouseClick(bar.findChild<QToolButton*>(QStringLiteral("next")), Qt::LeftButton);  // no control: nothing
}

}  // namespace
