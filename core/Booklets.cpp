#include "core/Booklets.h"

#include "core/CodePage.h"

namespace core {

int bookletIndex(QStringView letter) {
    if (letter.isEmpty() || letter == u" ") return 0;
    if (letter.size() != 1) return -1;
    const char16_t c = upperCaseCp1254(letter[0]).unicode();
    return c >= u'A' && c <= u'E' ? c - u'A' : -1;
}

}  // namespace core
