#include "db/ExamRecords.h"

#include "core/Answers.h"

namespace db {

// ---- Finding an exam's record ---------------------------------------------------------------------

namespace {

// The index of a table whose first field is the exam number; empty when it has none.
QString examNumberIndex(const dao::TableDef& def) {
    for (const dao::IndexDef& index : def.indexes)
        if (!index.fields.isEmpty() && index.fields.front().compare(QLatin1String(kExamNumberField),
                                                                     Qt::CaseInsensitive) == 0)
            return index.name;
    return {};
}

// Makes the index current; false for a recordset that has no indexes (a data control's query).
bool useIndex(dao::Recordset& rs, const QString& index) {
    if (index.isEmpty())
        return false;
    try {
        rs.setIndex(index);
        return true;
    } catch (const dao::Error& e) {
        if (e.code() != dao::Error::IndexNotFound)
            throw;
        return false;
    }
}

}  // namespace

ExamLookup lookUpExam(dao::Recordset& rs, const QString& examNo) {
    if (rs.recordCount() <= 0)
        return ExamLookup::NoRecords;
    if (useIndex(rs, examNumberIndex(rs.tableDef()))) {
        rs.seek(QVariant(examNo));
    } else {
        rs.moveFirst();
        rs.findFirst({QLatin1String(kExamNumberField), dao::Criterion::Equals, QVariant(examNo)});
    }
    return rs.noMatch() ? ExamLookup::NotFound : ExamLookup::Found;
}

bool findExamRecord(dao::Recordset* rs, const QString& examNo) {
    if (!rs)
        return false;
    bool found = false;
    dao::tolerate([&] { found = lookUpExam(*rs, examNo) == ExamLookup::Found; });
    return found;
}

void findOrAddExamRecord(dao::Recordset& rs, const QString& examNo) {
    if (lookUpExam(rs, examNo) == ExamLookup::Found)
        return;
    rs.addNew();
    try {
        rs.setValue(QLatin1String(kExamNumberField), examNo);
        rs.update();
    } catch (const dao::Error&) {
        dao::tolerate([&] { rs.cancelUpdate(); });
        throw;
    }
    rs.setBookmark(rs.lastModified());
}

QStringList examNumbersInDateOrder(dao::Recordset& constants) {
    QStringList numbers;
    constants.setIndex(QLatin1String(kDateIndex));
    if (constants.recordCount() <= 0)
        return numbers;
    constants.moveFirst();
    while (!constants.eof()) {
        const QString no = constants.text(QLatin1String(kExamNumberField));
        if (!no.isEmpty())
            numbers << no;
        constants.moveNext();
    }
    return numbers;
}

// ---- Booklet keys ----------------------------------------------------------------------------------

BookletKey readBookletKey(const dao::Recordset& keys, core::Mode mode, int booklet) {
    BookletKey key;
    for (int s = 0; s < core::modeFacts(mode).keyStrings; ++s)
        key.strings[static_cast<std::size_t>(s)] = keys.text(core::keyFieldName(s, booklet));
    return key;
}

namespace {

void storeBookletKey(dao::Recordset& rs, core::Mode mode, int booklet, const BookletKey& key) {
    rs.edit();
    try {
        for (int s = 0; s < core::modeFacts(mode).keyStrings; ++s)
            rs.setValue(core::keyFieldName(s, booklet), key.strings[static_cast<std::size_t>(s)]);
        rs.update();
    } catch (const dao::Error&) {
        dao::tolerate([&] { rs.cancelUpdate(); });
        throw;
    }
}

}  // namespace

void writeBookletKey(dao::Recordset& keys, core::Mode mode, int booklet, const BookletKey& key) {
    storeBookletKey(keys, mode, booklet, key);
}

void writeWorkingBookletKey(dao::Recordset& workingKeys, core::Mode mode, int booklet, const BookletKey& key) {
    workingKeys.moveFirst();
    storeBookletKey(workingKeys, mode, booklet, key);
}

void saveBookletKey(dao::Database& database, dao::Recordset& keys, core::Mode mode, const QString& examNo,
                    int booklet, const BookletKey& key, bool addMissing) {
    dao::Transaction transaction(database);
    if (addMissing)
        findOrAddExamRecord(keys, examNo);
    else if (lookUpExam(keys, examNo) != ExamLookup::Found)
        throw dao::Error(dao::Error::NoCurrentRecord, "no key record of exam " + examNo.toStdString());
    writeBookletKey(keys, mode, booklet, key);
    const core::ModeFacts& facts = core::modeFacts(mode);
    if (facts.keySaveWritesWorkingKey && database.hasTable(QLatin1String(facts.workingKeyTable))) {
        dao::Recordset working = database.openTable(QLatin1String(facts.workingKeyTable));
        if (working.recordCount() > 0)
            writeWorkingBookletKey(working, mode, booklet, key);
    }
    transaction.commit();
}

// ---- Constants -------------------------------------------------------------------------------------

namespace {

using ContextText = QString core::ExamContext::*;

// Where a mode's constants lie in its table and where the exam context keeps them.
struct ConstantsLayout {
    const char* highestScore;  // nullptr: the mode's table has none
    const char* coefficient;
    const char* course;
    std::vector<QString> questionCounts;
    std::vector<QString> analysisCounts;
    ConstantsTexts texts;
    std::vector<ContextText> analysisValues;
};

// In the order of core::Mode.
const ConstantsLayout& layoutOf(core::Mode mode) {
    using C = core::ExamContext;
    static const std::array<ConstantsLayout, 3> layouts{{
        {"aoobp", nullptr, nullptr,
         {"turss", "matss", "itass", "cogss", "tkuss", "tyuss", "gelss", "ogrss", "rehss", "pross", "ogyss",
          "olcss"},
         {"sosss", "fbss"}, {&C::ZovaInstitution, &C::ZovaExamDate, nullptr},
         {&C::SozelQuestionCount, &C::SayisalQuestionCount}},
        {"aoobp", nullptr, nullptr, {"turss", "matss", "geoss", "tarss", "cogss", "vatss"}, {},
         {&C::Zova2Institution, &C::Zova2ExamDate, nullptr}, {}},
        {nullptr, "SOZ_SAP", "Ders1", {"sosss"}, {"sosss"},
         {&C::DersBasariInstitution, &C::DersBasariExamDate, &C::DersBasariCourse}, {&C::DersBasariQuestionCount}},
    }};
    return layouts[core::modeIndex(mode)];
}

StoredNumber storedNumber(const dao::Recordset& rs, const dao::TableDef& def, const QString& field) {
    StoredNumber n;
    dao::tolerate([&] { n.value = rs.value(field); });
    const dao::FieldDef* f = def.field(field);
    n.single = f && f->type == dao::FieldType::Single;
    return n;
}

}  // namespace

const ConstantsTexts& constantsTexts(core::Mode mode) { return layoutOf(mode).texts; }

const std::vector<QString>& questionCountFields(core::Mode mode) { return layoutOf(mode).questionCounts; }

ExamConstants readExamConstants(core::Mode mode, const dao::Recordset& rs) {
    const ConstantsLayout& layout = layoutOf(mode);
    ExamConstants c;
    dao::TableDef def;
    dao::tolerate([&] { def = rs.tableDef(); });
    dao::tolerate([&] { c.institution = rs.text(QStringLiteral("der_adi")); });
    dao::tolerate([&] { c.date = rs.value(QStringLiteral("tarih")); });
    if (layout.course)
        dao::tolerate([&] { c.course = rs.text(QLatin1String(layout.course)); });
    c.dy = storedNumber(rs, def, QStringLiteral("dy"));
    if (layout.highestScore)
        c.highestScore = storedNumber(rs, def, QLatin1String(layout.highestScore));
    if (layout.coefficient)
        c.coefficient = storedNumber(rs, def, QLatin1String(layout.coefficient));
    for (const QString& field : layout.questionCounts)
        c.questionCounts.push_back(storedNumber(rs, def, field));
    for (const QString& field : layout.analysisCounts)
        c.analysisCounts.push_back(storedNumber(rs, def, field));
    return c;
}

// ---- The exam context ------------------------------------------------------------------------------

namespace {

void loadConstants(core::Mode mode, const dao::Recordset& rs, core::ExamContext& context) {
    const ConstantsLayout& layout = layoutOf(mode);
    const ExamConstants c = readExamConstants(mode, rs);
    context.clearConstants(mode);
    context.*layout.texts.institution = c.institution;
    context.*layout.texts.date = core::dateText(c.date);
    if (layout.texts.course)
        context.*layout.texts.course = c.course;
    for (std::size_t i = 0; i < layout.analysisValues.size(); ++i)
        context.*layout.analysisValues[i] = c.analysisCounts[i].numberText();
}

// The context's keys of a key string: the two ZOVA modes share the sozel and sayisal sets.
std::array<QString, 5>& contextKeys(core::ExamContext& context, core::Mode mode, int keyString) {
    if (mode == core::Mode::DersBasari)
        return context.DersBasariKey;
    return keyString == 0 ? context.AnswerKeySozel : context.AnswerKeySayisal;
}

void loadKeys(core::Mode mode, const dao::Recordset& rs, core::ExamContext& context) {
    const core::ModeFacts& facts = core::modeFacts(mode);
    for (int b = 0; b < core::kBookletCount; ++b)
        for (int s = 0; s < facts.keyStrings; ++s)
            dao::tolerate([&] {
                contextKeys(context, mode, s)[static_cast<std::size_t>(b)] =
                    core::AnswerKeyString(rs.text(core::keyFieldName(s, b)), facts.keyLength);
            });
}

void writeWorkingKeys(core::Mode mode, dao::Recordset& rs, core::ExamContext& context) {
    if (!rs.isOpen())
        return;
    dao::tolerate([&] { rs.moveFirst(); });
    dao::tolerate([&] { rs.edit(); });
    for (int b = 0; b < core::kBookletCount; ++b)
        for (int s = 0; s < core::modeFacts(mode).keyStrings; ++s)
            dao::tolerate([&] {
                rs.setValue(core::keyFieldName(s, b), contextKeys(context, mode, s)[static_cast<std::size_t>(b)]);
            });
    if (!dao::tolerate([&] { rs.update(); }))
        dao::tolerate([&] { rs.cancelUpdate(); });
}

}  // namespace

void loadExamContext(core::Mode mode, const QString& examNo, const ExamRecordsets& rs, core::ExamContext& context) {
    if (findExamRecord(rs.constants, examNo))
        loadConstants(mode, *rs.constants, context);

    context.clearKeys(mode);
    if (findExamRecord(rs.keys, examNo))
        loadKeys(mode, *rs.keys, context);

    if (rs.workingKeys)
        writeWorkingKeys(mode, *rs.workingKeys, context);
}

}  // namespace db
