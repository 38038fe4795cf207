#include "core/Booklets.h"

#include "core/CodePage.h"

namespace core {

int exactBookletIndex(QStringView letter) {
    if (letter.size() != 1) return -1;
    const char16_t c = letter[0].unicode();
    return c >= u'A' && c < u'A' + kBookletCount ? c - u'A' : -1;
}

int bookletIndex(QStringView letter) {
    if (letter.isEmpty() || letter == u" ") return 0;
    if (letter.size() != 1) return -1;
    const QChar upper = upperCaseCp1254(letter[0]);
    return exactBookletIndex(QStringView(&upper, 1));
}

}  // namespace core
