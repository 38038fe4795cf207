#include "core/GroupRanks.h"

#include "core/CodePage.h"

namespace core {

std::optional<long long> groupNumber(QStringView group) {
    qsizetype b = 0;
    qsizetype e = group.size();
    while (b < e && group[b] == u' ') ++b;
    while (e > b && group[e - 1] == u' ') --e;
    if (b == e) return std::nullopt;
    bool negative = false;
    if (group[b] == u'+' || group[b] == u'-') {
        negative = group[b] == u'-';
        ++b;
    }
    if (b == e || e - b > 18) return std::nullopt;
    long long value = 0;
    for (qsizetype i = b; i < e; ++i) {
        const char16_t c = group[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

bool sameGroup(QStringView a, QStringView b) {
    const std::optional<long long> x = groupNumber(a);
    const std::optional<long long> y = groupNumber(b);
    if (x || y) return x && y && *x == *y;
    return toUpperCp1254(a) == toUpperCp1254(b);
}

int GroupRankCounter::next(QStringView group) {
    if (rank_ == 0 || !sameGroup(current_, group)) {
        current_ = group.toString();
        rank_ = 0;
    }
    return ++rank_;
}

}  // namespace core
