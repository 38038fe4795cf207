#pragma once
// Synthetic reader files for the three modes, for tests, benchmarks and the generate-reader-file
// tool: seeded, any number of sheets, names with Turkish letters, answers, booklets A to E and
// booklet keys that fit them. The two ZOVA modes' files have the reader's code page 857 letters,
// departments and telephones, and a column layout that reads them; the course-achievement file has
// its 129 fixed columns in code page 1254, with groups, student numbers and a few booklets left
// blank or marked in lower case.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

#include "core/ExamContext.h"
#include "evaluation/ReaderLayout.h"

namespace tools {

struct SyntheticReaderOptions {
    core::Mode mode = core::Mode::Zova2;
    long sheets = 100;
    std::uint32_t seed = 1;
    // The first mode's exam is read in two parts, each into a file of its own: the second part's
    // file holds the same candidates (names, numbers, booklets, answers) as the first part's file of
    // the same seed, in another order, as the sheets of another session come out of the reader.
    bool secondPart = false;
    // Course achievement: how many groups the candidates are spread over, coded "001", "002", ...
    int groups = 40;
};

// The booklet keys the generated answers were drawn against (letters A to E only).
struct SyntheticKeys {
    std::array<QString, 5> first;   // sozel_a .. sozel_e
    std::array<QString, 5> second;  // sayisal_a .. sayisal_e (empty in course achievement)
};

struct SyntheticReader {
    QByteArray bytes;  // the file, lines ended by CR LF
    evaluation::ReaderColumnLayout layout;  // the ZOVA modes
    SyntheticKeys keys;
};

// The keys of a seed alone (the same as generateSyntheticReader gives for that seed and mode).
SyntheticKeys syntheticKeys(core::Mode mode, std::uint32_t seed);

SyntheticReader generateSyntheticReader(const SyntheticReaderOptions& options);

// Writes the reader file, in the ZOVA modes its layout file, and the keys its answers were drawn
// against when `keysPath` names a file; false when one of them could not be written.
bool writeSyntheticReader(const SyntheticReaderOptions& options, const QString& readerPath, const QString& layoutPath,
                          const QString& keysPath = QString());

// The keys of a reader file as the mode's answer-key panel takes them: for each booklet A to E, one
// line per key box, exactly as long as the box, under a heading that names the booklet and the box
// ("Kitapçık A, Genel Yetenek, sorular 1-40:"), with a few lines on how to put them in first.
QString syntheticKeyText(core::Mode mode, const SyntheticKeys& keys, const QString& readerName);

// Where the keys go beside a reader file: its folder, its name without the last suffix followed by
// "-anahtar.txt" (okuma.dat gives okuma-anahtar.txt).
QString syntheticKeysPath(const QString& readerPath);

// What a generated file of the mode holds, for a reader of the tool's help: one line per field
// with its columns ("   1-25   name and surname"), each ended by a line feed.
QString syntheticReaderColumns(core::Mode mode);

// The length of a generated line of the mode, without its CR LF.
int syntheticLineLength(core::Mode mode);

// A Unicode text in code page 857 bytes as the reader writes them: the twelve Turkish letters by
// their 857 codes, other characters by their code page 1254 bytes.
QByteArray toOem857(const QString& text);

}  // namespace tools
