#include "evaluation/Ranking.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "core/GroupRanks.h"

namespace evaluation {

namespace {

// The records in walk order: from the last back for ranks from the top, from the first on within
// groups, with the group of each.
struct Walk {
    std::vector<dao::Bookmark> order;
    std::vector<QString> groups;
};

Walk walk(dao::Recordset& table, const RankPass& pass, const std::function<void(long)>& advance) {
    // A table without that index keeps the order it had.
    dao::tolerate([&] { table.setIndex(pass.index); });
    Walk w;
    const long count = table.recordCount();
    if (count <= 0) return w;
    w.order.reserve(static_cast<std::size_t>(count));
    if (pass.groupField.isEmpty()) {
        for (table.moveLast(); !table.bof(); table.movePrevious()) {
            if (advance) advance(1);
            w.order.push_back(table.bookmark());
        }
    } else {
        w.groups.reserve(static_cast<std::size_t>(count));
        for (table.moveFirst(); !table.eof(); table.moveNext()) {
            if (advance) advance(1);
            w.order.push_back(table.bookmark());
            w.groups.push_back(table.text(pass.groupField));
        }
    }
    return w;
}

std::vector<long> ranksOfWalk(const Walk& w, bool withinGroups) {
    std::vector<long> ranks(w.order.size());
    core::GroupRankCounter counter;
    for (std::size_t i = 0; i < w.order.size(); ++i)
        ranks[i] = withinGroups ? counter.next(w.groups[i]) : static_cast<long>(i + 1);
    return ranks;
}

bool indexHoldsAny(const dao::TableDef& def, const QString& index, const QStringList& fields) {
    const dao::IndexDef* i = def.index(index);
    if (!i) return false;
    for (const QString& f : i->fields)
        for (const QString& g : fields)
            if (f.compare(g, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

std::vector<long> ranksFromTheTop(std::span<const RankKey> keys) {
    std::vector<long> byIndex(keys.size());
    std::iota(byIndex.begin(), byIndex.end(), 0L);
    // The index order: Null first, then by value, equal keys in the order they were added.
    std::sort(byIndex.begin(), byIndex.end(), [&](long a, long b) {
        const RankKey& x = keys[static_cast<std::size_t>(a)];
        const RankKey& y = keys[static_cast<std::size_t>(b)];
        if (x.null != y.null) return x.null;
        if (!x.null && x.value != y.value) return x.value < y.value;
        return a < b;
    });
    std::vector<long> ranks(keys.size());
    const long n = static_cast<long>(keys.size());
    for (long place = 0; place < n; ++place) ranks[static_cast<std::size_t>(byIndex[static_cast<std::size_t>(place)])] = n - place;
    return ranks;
}

std::vector<long> ranksWithinGroups(std::span<const GroupValue> groups, std::span<const long> orderRanks) {
    const std::size_t n = groups.size();
    // Each text's place among the distinct texts in the index's order; texts it holds equal share
    // one place, so their records follow the ordering rank among themselves, as in the index.
    std::vector<QString> texts;
    std::unordered_map<QString, int> place;
    for (const GroupValue& g : groups)
        if (!g.null && place.emplace(g.text, 0).second) texts.push_back(g.text);
    std::sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) { return dao::compareText(a, b) < 0; });
    int p = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0 && dao::compareText(texts[i - 1], texts[i]) != 0) ++p;
        place[texts[i]] = p;
    }
    std::vector<int> key(n);
    for (std::size_t i = 0; i < n; ++i) key[i] = groups[i].null ? -1 : place[groups[i].text];
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (key[a] != key[b]) return key[a] < key[b];
        if (orderRanks[a] != orderRanks[b]) return orderRanks[a] < orderRanks[b];
        return a < b;
    });
    std::vector<long> ranks(n);
    core::GroupRankCounter counter;
    for (std::size_t i : order) ranks[i] = counter.next(groups[i].null ? QString() : groups[i].text);
    return ranks;
}

long writeRanksByWalking(dao::Recordset& table, std::span<const RankPass> passes,
                         const std::function<void(long)>& advance) {
    if (passes.empty() || table.recordCount() <= 0) return 0;
    const dao::TableDef def = table.tableDef();
    long ranked = 0;
    // Ranks of a group of passes, per record, stored together once the group is complete.
    std::unordered_map<dao::Bookmark, std::vector<double>> pending;
    std::vector<const RankPass*> group;
    QStringList groupFields;
    auto store = [&] {
        if (group.empty()) return;
        std::vector<dao::Bookmark> records;
        records.reserve(pending.size());
        for (const auto& entry : pending) records.push_back(entry.first);
        // In the table's own order, which keeps the writes close together in the file.
        std::sort(records.begin(), records.end());
        for (dao::Bookmark b : records) {
            const std::vector<double>& ranks = pending[b];
            table.setBookmark(b);
            table.edit();
            for (std::size_t p = 0; p < group.size(); ++p) table.setValue(group[p]->rankField, ranks[p]);
            table.update();
        }
        ranked = std::max<long>(ranked, static_cast<long>(records.size()));
        pending.clear();
        group.clear();
        groupFields.clear();
    };
    for (const RankPass& pass : passes) {
        // A walk over an index that holds a rank of this group needs that rank stored first.
        if (indexHoldsAny(def, pass.index, groupFields)) store();
        const Walk w = walk(table, pass, advance);
        const std::vector<long> ranks = ranksOfWalk(w, !pass.groupField.isEmpty());
        const std::size_t slot = group.size();
        for (std::size_t i = 0; i < w.order.size(); ++i) {
            std::vector<double>& r = pending[w.order[i]];
            r.resize(slot + 1, 0.0);
            r[slot] = static_cast<double>(ranks[i]);
        }
        group.push_back(&pass);
        groupFields << pass.rankField;
    }
    store();
    return ranked;
}

}  // namespace evaluation
