#include "core/Modes.h"

namespace core {

namespace {

constexpr std::array<ModeFacts, 3> kFacts{{
    {Mode::Zova, "ZOVA ", 0x808080, "sinav.mdb", "sabit", "Cevap", "gecicicevap", "YUGECICI", "yux", 120, 2,
     {60, 60}, true},
    // The second mode shares sinav.mdb and its working-key record with the first.
    {Mode::Zova2, "ZOVA2 ", 0xC00000, "sinav.mdb", "sabit2", "cevap2", "gecicicevap", "ZOGECICI2", "zo2", 75, 2,
     {40, 35}, true},
    // Course achievement keeps its tables in zoz.mdb under the first mode's names.
    {Mode::DersBasari, "ZOZ ", 0xC0C000, "zoz.mdb", "sabit", "Cevap", "gecicicevap", "YUGECICI", "yux", 100, 1,
     {50, 50}, false},
}};

}  // namespace

const ModeFacts& modeFacts(Mode mode) {
    for (const ModeFacts& f : kFacts)
        if (f.mode == mode)
            return f;
    return kFacts.front();
}

QString keyFieldName(int keyString, int booklet) {
    const QString prefix = keyString == 0 ? QStringLiteral("sozel_") : QStringLiteral("sayisal_");
    return prefix + QChar(u'a' + booklet);
}

QString resultTableName(Mode mode, const QString& examNo) {
    return QLatin1String(modeFacts(mode).resultPrefix) + examNo;
}

QString readSheetTableName(Mode mode) { return QLatin1String(modeFacts(mode).readSheetTable); }

}  // namespace core
