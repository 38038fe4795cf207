#pragma once
// The settings file sinav.ini: 18 lines in code page 1254 ending in CR LF, found by their position.
// Start-up reads three values from it; the general settings window shows and writes all of it.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace app {

inline constexpr char kSinavIni[] = "sinav.ini";
inline constexpr int kSinavIniLines = 18;

// The lines of a text file decoded from code page 1254, without their line ends (CR LF, CR or LF);
// nothing when the file cannot be opened.
std::optional<QStringList> readIniLines(const QString& path);
// Writes the lines in code page 1254, each ended by CR LF, over any file there. Throws
// std::runtime_error when the file cannot be created or written.
void writeIniLines(const QString& path, const QStringList& lines);

// The default file: the single line "Zivode=1".
QStringList defaultIniLines();

// What start-up takes from the file. A line past the end of the file keeps the text read last
// (for line 1, what follows its key), so the flags of a short file are tested on that.
struct StartupSettings {
    std::int16_t startMode = 0;  // unchanged by a line 1 without the key or with a bad number
    bool logoOnLists = false;
    bool namesFromFile = false;
};
StartupSettings readStartupSettings(const QStringList& lines, std::int16_t startModeBefore = 0);

// Leading and trailing blanks removed (blanks only, not tabs).
QString trimBlanks(const QString& text);
// The text after the first "=", or the whole text when it has none.
QString afterKey(const QString& line);

// Everything the general settings window shows, in the file's terms.
struct GeneralSettings {
    // The window's box arrays: txtFields(0..35) (19 and 20 are not used) and Text1(0..23).
    std::array<QString, 36> txtFields;
    std::array<QString, 24> Text1;
    int check1 = 0;  // Check1 "Listelerde Logo olsun": 0 cleared, 1 checked, 2 greyed
    int check2 = 0;  // Check2 "İsimler dosyadan alınsın"

    // Fills from the lines of a file (line 1 is not read here: the start mode comes from
    // StartMode). A missing line leaves its boxes empty; line 18 missing clears Check2; a check
    // number other than 0, 1, 2 leaves the box as it was.
    void readFrom(const QStringList& lines);
    // The 18 lines "&Tamam" writes.
    QStringList toLines(std::int16_t startMode) const;
};

// Where the boxes of a keyed line are: the key and each value's box, in order.
struct IniBox {
    enum Array { TxtFields, Text1 } array;
    int index;
};
struct IniLineLayout {
    int line;            // 1-based
    const char* key;     // "Sozel=" ...
    std::array<IniBox, 6> boxes;
    int count;
};
// Lines 2 to 12 and 15 to 17.
const std::array<IniLineLayout, 14>& iniValueLines();

}  // namespace app
