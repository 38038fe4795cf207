#include "checking/SheetAsKey.h"

#include "core/FixedColumns.h"
#include "core/Modes.h"
#include "core/SharedValues.h"
#include "db/ExamRecords.h"

namespace checking {

bool isKeyCharacter(QChar c) {
    return (c >= u'A' && c <= u'O') || c == u'X' || c == u' ';
}

std::optional<BadKeyCharacter> firstBadKeyCharacter(const std::vector<KeyBox>& boxes) {
    for (const KeyBox& box : boxes)
        for (int i = 0; i < box.text.size(); ++i)
            if (!isKeyCharacter(box.text[i]))
                return BadKeyCharacter{box.test, box.firstQuestion + i, box.text[i]};
    return std::nullopt;
}

QString keyStoredPromptPrefix() { return QStringLiteral("Cevap Anahtarı olarak atama tamam.") + core::shared::LineBreak; }

SheetKeyResult storeSheetAsKey(core::Mode mode, const QString& booklet, const std::vector<KeyBox>& boxes,
                               const QString& examNo, dao::Recordset* keys, dao::Database* database) {
    const int index = core::exactBookletIndex(booklet);
    if (index < 0)
        return {SheetKeyOutcome::NotABooklet, {}};
    if (examNo.isEmpty())
        return {SheetKeyOutcome::NoExam, QStringLiteral("Sınav no girilmedi")};
    if (const auto bad = firstBadKeyCharacter(boxes))
        return {SheetKeyOutcome::BadCharacter,
                QStringLiteral("Cevap anahtarında hatalı giriş.") + core::shared::LineBreak + QStringLiteral("Kitapçık ") + booklet +
                    QStringLiteral(", ") + bad->test + QStringLiteral(", soru ") + QString::number(bad->question) +
                    QStringLiteral(": ") + bad->character};

    const core::ModeFacts& facts = core::modeFacts(mode);
    db::BookletKey key;
    for (int s = 0; s < facts.keyStrings; ++s) {
        const std::size_t first = static_cast<std::size_t>(2 * s);
        key.strings[s] = core::padToWidth(first < boxes.size() ? QStringView(boxes[first].text) : QStringView(),
                                          facts.keyHalves[0]) +
                         core::padToWidth(first + 1 < boxes.size() ? QStringView(boxes[first + 1].text) : QStringView(),
                                          facts.keyHalves[1]);
    }
    const SheetKeyResult notStored{SheetKeyOutcome::NotStored, QStringLiteral("Cevap anahtarı kaydedilemedi.")};
    if (!keys || !database ||
        !dao::tolerate([&] { db::saveBookletKey(*database, *keys, mode, examNo, index, key, true); }))
        return notStored;
    return {SheetKeyOutcome::Stored, {}};
}

}  // namespace checking
