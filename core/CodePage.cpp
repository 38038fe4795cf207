#include "core/CodePage.h"

#include <array>

namespace core {
namespace {

// 80..9F hex of code page 1254; the undefined bytes keep their own value as C1 controls.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,  // 98
};

constexpr char16_t byteToUnicode(unsigned b) {
    if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
    switch (b) {  // A0..FF is Latin-1 but for the six Turkish letters
    case 0xD0: return 0x011E;  // Ğ
    case 0xDD: return 0x0130;  // İ
    case 0xDE: return 0x015E;  // Ş
    case 0xF0: return 0x011F;  // ğ
    case 0xFD: return 0x0131;  // ı
    case 0xFE: return 0x015F;  // ş
    default: return static_cast<char16_t>(b);
    }
}

struct Tables {
    std::array<char16_t, 256> toUnicode{};
    std::array<std::uint8_t, 256> upper{};
    std::array<std::uint8_t, 256> lower{};
};

constexpr Tables makeTables() {
    Tables t{};
    for (unsigned b = 0; b < 256; ++b) {
        t.toUnicode[b] = byteToUnicode(b);
        t.upper[b] = static_cast<std::uint8_t>(b);
        t.lower[b] = static_cast<std::uint8_t>(b);
    }
    auto pair = [&t](unsigned lo, unsigned up) {
        t.upper[lo] = static_cast<std::uint8_t>(up);
        t.lower[up] = static_cast<std::uint8_t>(lo);
    };
    for (unsigned c = 'a'; c <= 'z'; ++c) pair(c, c - 0x20);
    // Turkish dotted and dotless i replace the plain pair.
    t.upper['i'] = 0xDD;
    t.lower['I'] = 0xFD;
    t.upper[0xFD] = 'I';
    t.lower[0xDD] = 'i';
    pair(0x9A, 0x8A);  // š Š
    pair(0x9C, 0x8C);  // œ Œ
    pair(0xFF, 0x9F);  // ÿ Ÿ
    for (unsigned c = 0xE0; c <= 0xFE; ++c) {
        if (c == 0xF7 || c == 0xFD) continue;  // ÷ has no case; ı is done above
        pair(c, c - 0x20);                     // includes ğ Ğ (F0 D0) and ş Ş (FE DE)
    }
    return t;
}

constexpr Tables kTables = makeTables();

// Reverse map for the characters above FF hex (and the Latin-1 ones that 1254 replaced).
int highToByte(char16_t u) {
    for (unsigned i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == u) return static_cast<int>(0x80 + i);
    switch (u) {
    case 0x011E: return 0xD0;
    case 0x0130: return 0xDD;
    case 0x015E: return 0xDE;
    case 0x011F: return 0xF0;
    case 0x0131: return 0xFD;
    case 0x015F: return 0xFE;
    default: return -1;
    }
}

// The twelve letters: code page 857 byte, 1254 byte of the same letter.
constexpr std::array<std::array<std::uint8_t, 2>, 12> kOem857 = {{
    {0xA6, 0xD0},  // Ğ
    {0x9A, 0xDC},  // Ü
    {0x9E, 0xDE},  // Ş
    {0x98, 0xDD},  // İ
    {0x99, 0xD6},  // Ö
    {0x80, 0xC7},  // Ç
    {0xA7, 0xF0},  // ğ
    {0x81, 0xFC},  // ü
    {0x9F, 0xFE},  // ş
    {0x8D, 0xFD},  // ı
    {0x94, 0xF6},  // ö
    {0x87, 0xE7},  // ç
}};

constexpr std::array<std::uint8_t, 256> makeOemBytes() {
    std::array<std::uint8_t, 256> m{};
    for (unsigned b = 0; b < 256; ++b) m[b] = static_cast<std::uint8_t>(b);
    for (const auto& p : kOem857) m[p[0]] = p[1];
    return m;
}
constexpr std::array<std::uint8_t, 256> kOemBytes = makeOemBytes();

}  // namespace

QChar fromCp1254(std::uint8_t byte) { return QChar(kTables.toUnicode[byte]); }

int toCp1254(QChar ch) {
    const char16_t u = ch.unicode();
    if (u < 0x80) return u;
    if (u >= 0xA0 && u <= 0xFF) {
        // Latin-1 except where 1254 put a Turkish letter in place of Ð Ý Þ ð ý þ.
        return kTables.toUnicode[u] == u ? u : -1;
    }
    return highToByte(u);
}

QString decodeCp1254(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* p = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        p[i] = QChar(kTables.toUnicode[static_cast<std::uint8_t>(bytes[i])]);
    return out;
}

QByteArray encodeCp1254(QStringView text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char* p = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = toCp1254(text[i]);
        p[i] = static_cast<char>(b < 0 ? '?' : b);
    }
    return out;
}

bool canEncodeCp1254(QStringView text) {
    for (QChar c : text)
        if (toCp1254(c) < 0) return false;
    return true;
}

std::uint8_t upperCaseCp1254(std::uint8_t byte) { return kTables.upper[byte]; }
std::uint8_t lowerCaseCp1254(std::uint8_t byte) { return kTables.lower[byte]; }

std::uint8_t keyUpperCaseCp1254(std::uint8_t byte) {
    if (byte >= 'a' && byte <= 'z')
        return static_cast<std::uint8_t>(byte - 0x20);
    return kTables.upper[byte];
}

QChar upperCaseCp1254(QChar ch) {
    const char16_t u = ch.unicode();
    if (u >= 'a' && u <= 'z') return u == 'i' ? QChar(0x0130) : QChar(u - 0x20);
    if (u < 0x80) return ch;
    const int b = toCp1254(ch);
    return b < 0 ? ch : fromCp1254(kTables.upper[b]);
}

QChar lowerCaseCp1254(QChar ch) {
    const char16_t u = ch.unicode();
    if (u >= 'A' && u <= 'Z') return u == 'I' ? QChar(0x0131) : QChar(u + 0x20);
    if (u < 0x80) return ch;
    const int b = toCp1254(ch);
    return b < 0 ? ch : fromCp1254(kTables.lower[b]);
}

QString toUpperCp1254(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) out[i] = upperCaseCp1254(text[i]);
    return out;
}

QString toLowerCp1254(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) out[i] = lowerCaseCp1254(text[i]);
    return out;
}

void convertOem857ToAnsiBytes(QByteArray& bytes) {
    char* p = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        p[i] = static_cast<char>(kOemBytes[static_cast<std::uint8_t>(p[i])]);
}

}  // namespace core

namespace Module1 {

QString ConvertOem857ToAnsi(const QString& text) {
    QString out(text.size(), Qt::Uninitialized);
    QChar* p = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const int b = c.unicode() < 0x80 ? -1 : core::toCp1254(c);
        p[i] = b < 0 ? c : core::fromCp1254(core::kOemBytes[b]);
    }
    return out;
}

}  // namespace Module1
