#pragma once
// What sets the three modes apart, in one table: their database file and tables, the answer keys'
// length and fields, the colour and the caption. Code that differs by mode reads these facts
// instead of switching over the mode.
#include "core/Booklets.h"
#include "core/ExamContext.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace core {

// The modes in menu order.
inline constexpr std::array<Mode, 3> kModes{Mode::Zova, Mode::Zova2, Mode::DersBasari};

// The position of a mode in kModes: what tables held per mode are indexed by.
constexpr std::size_t modeIndex(Mode mode) {
    for (std::size_t i = 0; i < kModes.size(); ++i)
        if (kModes[i] == mode)
            return i;
    return 0;
}

struct ModeFacts {
    Mode mode;
    const char* captionPrefix;    // the main caption's first word with its blank: "ZOVA "
    std::uint32_t colorBgr;       // background of the main window and the mode's panels (0x00BBGGRR)
    const char* databaseFile;     // the file of every table below, named without a path
    const char* constantsTable;   // one record of constants per exam
    const char* keyTable;         // one record of booklet keys per exam
    const char* workingKeyTable;  // the one record that holds the current exam's keys
    const char* readSheetTable;   // the read sheets of the reader file
    const char* resultPrefix;     // an exam's result table is this prefix and the exam number
    int keyLength;                // positions of one answer string, and of one stored key string
    int keyStrings;               // key strings per booklet: sozel_x, and in the ZOVA modes sayisal_x
    std::array<int, 2> keyHalves;  // the two boxes a key string is typed into (their sum is keyLength)
    bool keySaveWritesWorkingKey;  // saving a booklet's key also writes it into the working-key record
};

const ModeFacts& modeFacts(Mode mode);

// The stored field of a booklet's key string: string 0 is "sozel_a" .. "sozel_e", string 1
// "sayisal_a" .. "sayisal_e" (field names match without regard to case).
QString keyFieldName(int keyString, int booklet);

// The result table of an exam: the mode's prefix and the number exactly as typed.
QString resultTableName(Mode mode, const QString& examNo);

}  // namespace core
