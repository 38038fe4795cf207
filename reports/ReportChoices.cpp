/*
 * Holds the sort orders of the three modes and the pick lists built from them. One table row
 * supplies both the text a list shows and the text applySortChoice looks up, so the two cannot
 * drift apart. ReportChoices creates its combo boxes and lists hidden, as children of the host,
 * and resetForConfirmedExam puts them back to the default picks and empties the exam choice.
 * applySortChoice reads no widget: the caller passes it the picked text.
 */
#include "reports/ReportChoices.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

namespace reports {

// Each row gives the list text, the index name stored in the target and whether the order is
// grouped; row order is the order shown in the list. Only "Grup No" is grouped.
const std::vector<SortOrder>& sortOrders(core::Mode mode) {
    static const std::vector<SortOrder> zova = {
        {QStringLiteral("Adı Soyadı"), QStringLiteral("E_Adi"), false},
        {QStringLiteral("TC Kimlik No"), QStringLiteral("Numara"), false},
        {QStringLiteral("G Yetenek Puanı"), QStringLiteral("der_GYE"), false},
        {QStringLiteral("G Kültür Puanı"), QStringLiteral("der_GKU"), false},
        {QStringLiteral("E Bilimleri Puanı"), QStringLiteral("der_EBI"), false},
        {QStringLiteral("ZOVA Puanı"), QStringLiteral("der_ZOV"), false},
    };
    static const std::vector<SortOrder> zova2 = {
        {QStringLiteral("Adı Soyadı"), QStringLiteral("E_Adi"), false},
        {QStringLiteral("TC Kimlik No"), QStringLiteral("Numara"), false},
        {QStringLiteral("G Yetenek Puanı"), QStringLiteral("der_GYE"), false},
        {QStringLiteral("G Kültür Puanı"), QStringLiteral("der_GKU"), false},
        {QStringLiteral("ZOVA1 Puanı"), QStringLiteral("der_ZOV1"), false},
        {QStringLiteral("ZOVA2 Puanı"), QStringLiteral("der_ZOV2"), false},
        {QStringLiteral("ZOVA3 Puanı"), QStringLiteral("der_ZOV3"), false},
    };
    static const std::vector<SortOrder> dersBasari = {
        {QStringLiteral("Adı Soyadı"), QStringLiteral("E_Adi"), false},
        {QStringLiteral("Öğrenci No"), QStringLiteral("E_DERNO"), false},
        {QStringLiteral("Puan"), QStringLiteral("der_sos"), false},
        {QStringLiteral("Grup No"), QStringLiteral("GrupSos"), true},
    };
    switch (mode) {
    case core::Mode::Zova: return zova;
    case core::Mode::Zova2: return zova2;
    case core::Mode::DersBasari: break;
    }
    return dersBasari;
}

namespace {

QStringList entriesOf(core::Mode mode) {
    QStringList entries;
    for (const SortOrder& order : sortOrders(mode))
        entries << order.entry;
    return entries;
}

}  // namespace

const QStringList& zovaSortEntries() {
    static const QStringList entries = entriesOf(core::Mode::Zova);
    return entries;
}

const QStringList& zova2SortEntries() {
    static const QStringList entries = entriesOf(core::Mode::Zova2);
    return entries;
}

const QStringList& dersBasariSortEntries() {
    static const QStringList entries = entriesOf(core::Mode::DersBasari);
    return entries;
}

void applySortChoice(core::Mode mode, const QString& text, SortTarget target) {
    const bool dersBasari = mode == core::Mode::DersBasari;
    // Cleared before the search, so going from "Grup No" back to "Puan" turns grouping off again;
    // in the other modes the flag keeps its value.
    if (dersBasari)
        target.listByGroup = 0;
    for (const SortOrder& order : sortOrders(mode)) {
        if (order.entry.compare(text, Qt::CaseSensitive) == 0) {
            target.index = order.index;
            if (dersBasari && order.grouped)
                target.listByGroup = 1;
            break;
        }
    }
    // Written even when no entry matched: an empty or unknown text becomes the caption while index
    // keeps the earlier order.
    target.caption = text;
}

void setPickText(QComboBox* box, const QString& text) {
    if (!box)
        return;
    // Keeps the box's change signals from reaching handlers while the pick is set in code. A text
    // that is not in the list gives -1, which clears the pick.
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

namespace {

QComboBox* makePickList(QWidget* host, const char* name, const QStringList& entries) {
    auto* box = new QComboBox(host);
    box->setObjectName(QLatin1String(name));
    box->setEditable(false);
    box->addItems(entries);
    // Adding entries to an empty box selects the first one, so the pick is cleared to start with
    // none chosen.
    box->setCurrentIndex(-1);
    box->hide();
    return box;
}

QListWidget* makeList(QWidget* host, const char* name) {
    auto* list = new QListWidget(host);
    list->setObjectName(QLatin1String(name));
    list->hide();
    return list;
}

}  // namespace

ReportChoices::ReportChoices(QWidget* host)
    : QObject(host),
      Combo2(makePickList(host, "Combo2", zovaSortEntries())),
      Combo4(makePickList(host, "Combo4", zova2SortEntries())),
      Combo6(makePickList(host, "Combo6", dersBasariSortEntries())),
      List1(makeList(host, "List1")),
      List2(makeList(host, "List2")) {}

void ReportChoices::resetForConfirmedExam() {
    setPickText(Combo2, QString::fromUtf16(kZovaDefaultSort));
    setPickText(Combo4, QString::fromUtf16(kZova2DefaultSort));
    setPickText(Combo6, QString::fromUtf16(kDersBasariDefaultSort));
    if (List1)
        List1->clear();
    if (List2)
        List2->clear();
    // Slots 1 to 3 are emptied together with the count below; slot 0 is not touched here.
    for (int i = 1; i <= 3; ++i)
        PickedExamNos[i].clear();
    PickedExamCount = 0;
}

}  // namespace reports
