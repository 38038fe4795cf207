#pragma once
// Code page 1254 (Windows Turkish) text, the code page of every file the program reads and writes,
// and the conversion of the optical reader's DOS (code page 857) Turkish letters.
#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace core {

// The character of one 1254 byte. The bytes that code page 1254 leaves undefined (81, 8D, 8E,
// 8F, 90, 9D, 9E hex) become the C1 controls of the same value, so every byte round-trips.
QChar fromCp1254(std::uint8_t byte);

// The 1254 byte of a character, or -1 when the code page has no such character.
int toCp1254(QChar ch);

// Whole texts. Decoding never fails; encoding writes '?' for a character that 1254 lacks.
QString decodeCp1254(QByteArrayView bytes);
QByteArray encodeCp1254(QStringView text);
bool canEncodeCp1254(QStringView text);

// Upper and lower case by the Turkish rules of code page 1254: i <-> İ, ı <-> I, ç ğ ö ş ü <->
// Ç Ğ Ö Ş Ü, the other Latin letters of the page as usual (ÿ -> Ÿ, š -> Š, œ -> Œ). Characters
// without case (digits, blanks, control codes, ß, µ) and characters outside 1254 are unchanged.
std::uint8_t upperCaseCp1254(std::uint8_t byte);
std::uint8_t lowerCaseCp1254(std::uint8_t byte);
QChar upperCaseCp1254(QChar ch);
QChar lowerCaseCp1254(QChar ch);
QString toUpperCp1254(QStringView text);
QString toLowerCp1254(QStringView text);

// The upper case a typed key becomes in the answer-key and read-sheet boxes: "a" to "z" give "A"
// to "Z" ("i" gives "I", a valid key letter, never "İ", which every evaluation refuses); the other
// letters of the page follow the Turkish rules above (ı -> I, ğ -> Ğ, ş -> Ş).
std::uint8_t keyUpperCaseCp1254(std::uint8_t byte);

// The same letter conversion as Module1::ConvertOem857ToAnsi, on raw 1254 bytes in place
// (for reading large reader files without a detour through QString).
void convertOem857ToAnsiBytes(QByteArray& bytes);

}  // namespace core

namespace Module1 {

// Replaces in a text read as 1254 the twelve code page 857 codes of the Turkish letters
// (Ğ Ü Ş İ Ö Ç ğ ü ş ı ö ç) by the 1254 letters; every other character is kept. The result has
// the same length, and converting it again changes nothing.
QString ConvertOem857ToAnsi(const QString& text);

}  // namespace Module1
