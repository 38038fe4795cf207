#include "core/CodePage.h"

#include <gtest/gtest.h>

#include <set>

namespace {

QByteArray allBytes() {
    QByteArray bytes(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);
    return bytes;
}

TEST(CodePage1254, EveryByteRoundTrips) {
    const QByteArray bytes = allBytes();
    const QString text = core::decodeCp1254(bytes);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(core::encodeCp1254(text), bytes);
    EXPECT_TRUE(core::canEncodeCp1254(text));
    std::set<char16_t> distinct;
    for (QChar c : text) distinct.insert(c.unicode());
    EXPECT_EQ(distinct.size(), 256u);
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(core::toCp1254(core::fromCp1254(static_cast<std::uint8_t>(b))), b);
        EXPECT_EQ(text[b], core::fromCp1254(static_cast<std::uint8_t>(b)));
    }
}

TEST(CodePage1254, MapsTheTurkishLettersAndTheUndefinedBytes) {
    struct {
        int byte;
        char16_t unicode;
    } cases[] = {{0x41, u'A'},    {0x80, 0x20AC},  {0x8A, 0x0160}, {0x9F, 0x0178}, {0xC7, 0x00C7},
                 {0xD0, 0x011E},  {0xD6, 0x00D6},  {0xDC, 0x00DC}, {0xDD, 0x0130}, {0xDE, 0x015E},
                 {0xE7, 0x00E7},  {0xF0, 0x011F},  {0xFD, 0x0131}, {0xFE, 0x015F}, {0xFF, 0x00FF},
                 {0x81, 0x0081},  {0x8D, 0x008D},  {0x8E, 0x008E}, {0x8F, 0x008F}, {0x90, 0x0090},
                 {0x9D, 0x009D},  {0x9E, 0x009E},  {0xA0, 0x00A0}};
    for (const auto& c : cases) {
        EXPECT_EQ(core::fromCp1254(static_cast<std::uint8_t>(c.byte)).unicode(), c.unicode) << c.byte;
        EXPECT_EQ(core::toCp1254(QChar(c.unicode)), c.byte) << c.byte;
    }
}

TEST(CodePage1254, CharactersOutsideThePageBecomeQuestionMarks) {
    // Ý and ð are Latin-1 but 1254 holds İ and ğ in their places.
    const QString text = QStringLiteral("aÝ\u4E2Dğð");
    EXPECT_FALSE(core::canEncodeCp1254(text));
    EXPECT_EQ(core::encodeCp1254(text), QByteArray("a??\xF0?"));
    EXPECT_EQ(core::toCp1254(QChar(0x00DD)), -1);
}

TEST(Oem857Conversion, ReplacesTheTwelveLetters) {
    struct {
        int oem;
        int ansi;
        const char* letter;
    } cases[] = {{0xA6, 0xD0, "Ğ"}, {0x9A, 0xDC, "Ü"}, {0x9E, 0xDE, "Ş"}, {0x98, 0xDD, "İ"},
                 {0x99, 0xD6, "Ö"}, {0x80, 0xC7, "Ç"}, {0xA7, 0xF0, "ğ"}, {0x81, 0xFC, "ü"},
                 {0x9F, 0xFE, "ş"}, {0x8D, 0xFD, "ı"}, {0x94, 0xF6, "ö"}, {0x87, 0xE7, "ç"}};
    std::set<int> converted;
    for (const auto& c : cases) {
        const QString read = core::decodeCp1254(QByteArray(1, static_cast<char>(c.oem)));
        EXPECT_EQ(Module1::ConvertOem857ToAnsi(read), QString::fromUtf8(c.letter)) << c.oem;
        QByteArray bytes(1, static_cast<char>(c.oem));
        core::convertOem857ToAnsiBytes(bytes);
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), c.ansi) << c.oem;
        converted.insert(c.oem);
    }
    // Every other byte passes unchanged, in both forms.
    const QByteArray bytes = allBytes();
    const QString once = Module1::ConvertOem857ToAnsi(core::decodeCp1254(bytes));
    QByteArray raw = bytes;
    core::convertOem857ToAnsiBytes(raw);
    ASSERT_EQ(once.size(), 256);
    EXPECT_EQ(core::encodeCp1254(once), raw);
    for (int b = 0; b < 256; ++b)
        if (!converted.count(b)) {
            EXPECT_EQ(static_cast<std::uint8_t>(raw[b]), b) << b;
        }
    // Converting a converted text again changes nothing.
    EXPECT_EQ(Module1::ConvertOem857ToAnsi(once), once);
}

TEST(Oem857Conversion, ReaderLineExamples) {
    EXPECT_EQ(Module1::ConvertOem857ToAnsi(core::decodeCp1254("\x98ST")), QStringLiteral("İST"));
    // ç in 1254 already, and é of code page 857, stay as they are.
    EXPECT_EQ(Module1::ConvertOem857ToAnsi(core::decodeCp1254("\xE7\x82")), core::decodeCp1254("\xE7\x82"));
    EXPECT_EQ(Module1::ConvertOem857ToAnsi(core::decodeCp1254("AHMET Y\x99R\x9A\x8D")), QStringLiteral("AHMET YÖRÜı"));
    // Characters that no 1254 byte gives are kept.
    EXPECT_EQ(Module1::ConvertOem857ToAnsi(QStringLiteral("\u4E2D")), QStringLiteral("\u4E2D"));
    EXPECT_EQ(Module1::ConvertOem857ToAnsi(QString()), QString());
}

TEST(UpperCase1254, FollowsTheTurkishRules) {
    struct {
        const char* in;
        const char* upper;
    } cases[] = {{"i", "İ"}, {"ı", "I"}, {"ç", "Ç"}, {"ğ", "Ğ"}, {"ö", "Ö"}, {"ş", "Ş"}, {"ü", "Ü"},
                 {"a", "A"}, {"z", "Z"}, {"I", "I"}, {"İ", "İ"}, {"A", "A"}, {"1", "1"}, {" ", " "},
                 {"*", "*"}, {"ß", "ß"}, {"µ", "µ"}, {"ÿ", "Ÿ"}, {"š", "Š"}, {"œ", "Œ"}, {"é", "É"},
                 {"÷", "÷"}, {"â", "Â"}, {"ā", "ā"}};
    for (const auto& c : cases) {
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(QString(core::upperCaseCp1254(in[0])), QString::fromUtf8(c.upper)) << c.in;
    }
    EXPECT_EQ(core::toUpperCp1254(QStringLiteral("çiğdem ışık 12")), QStringLiteral("ÇİĞDEM IŞIK 12"));
    EXPECT_EQ(core::toLowerCp1254(QStringLiteral("ÇİĞDEM IŞIK AB*")), QStringLiteral("çiğdem ışık ab*"));
}

TEST(UpperCase1254, CharacterCodesOfTheKeyFilter) {
    EXPECT_EQ(core::upperCaseCp1254(std::uint8_t{'a'}), 'A');
    EXPECT_EQ(core::upperCaseCp1254(std::uint8_t{'i'}), 0xDD);
    EXPECT_EQ(core::upperCaseCp1254(std::uint8_t{0xFD}), 'I');
    EXPECT_EQ(core::upperCaseCp1254(std::uint8_t{0xE7}), 0xC7);
    EXPECT_EQ(core::upperCaseCp1254(std::uint8_t{0xFE}), 0xDE);
    for (int code : {0, 8, 13, 27, int{' '}, int{'0'}, int{'9'}, int{'A'}, 0xDF, 0xB5, 0xF7})
        EXPECT_EQ(core::upperCaseCp1254(static_cast<std::uint8_t>(code)), code) << code;
    // The byte rule and the character rule agree, and lower case undoes upper case for letters
    // that have both.
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(core::upperCaseCp1254(core::fromCp1254(byte)), core::fromCp1254(core::upperCaseCp1254(byte))) << b;
        EXPECT_EQ(core::lowerCaseCp1254(core::fromCp1254(byte)), core::fromCp1254(core::lowerCaseCp1254(byte))) << b;
        const std::uint8_t up = core::upperCaseCp1254(byte);
        if (up != byte) {
            EXPECT_EQ(core::lowerCaseCp1254(up), byte) << b;
        }
    }
}

TEST(UpperCase1254, TypedKeysGivePlainLettersForAToZ) {
    for (int b = 'a'; b <= 'z'; ++b)
        EXPECT_EQ(core::keyUpperCaseCp1254(static_cast<std::uint8_t>(b)), b - 0x20) << b;
    // Past a to z a typed key follows the Turkish rules: ı, ğ, ş, ö, ü, ç keep their own capitals.
    for (int b = 0; b < 256; ++b) {
        if (b >= 'a' && b <= 'z')
            continue;
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(core::keyUpperCaseCp1254(byte), core::upperCaseCp1254(byte)) << b;
    }
    EXPECT_EQ(core::keyUpperCaseCp1254(0xFD), 'I');
}

}  // namespace
