#pragma once
// The counting of the question analysis: for every booklet (and, per group, every group and
// booklet), part and question position, how many candidates marked A to E, left the question blank
// or made an invalid mark, beside the booklet's key character, and each count as a share of the
// candidates of that booklet (and group). Plain data in, rows out; no database, no widgets.
//
// The counts are kept per (group, booklet) key in a hash, as many keys as the records bring, each
// with one dense table per part, so a whole exam is counted in one pass over its records and every
// percentage rests on the candidates of the row's own key.
#include <QHashFunctions>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace reports {

// The columns counted per row, in the table's order: a b c d e bos gecersiz.
inline constexpr int kFrequencyColumns = 7;

// One part of the analysed answer strings: its name (the row's sozelsayisal), the booklet keys A to
// E and how many positions it covers.
struct FrequencyPart {
    QString name;
    std::array<QString, 5> keys;
    int positions = 0;
};

// What the analysis reads of one result record. A Null booklet or group is the empty text.
struct AnalysedRecord {
    QString booklet;
    QString group;  // read only when counting by group
    std::vector<QString> answers;  // one graded answer string per part, in the parts' order
};

// One row of Frekans (group empty) or Frekans1. A count that no answer reached, and its share,
// are empty.
struct FrequencyRow {
    QString booklet;
    QString group;
    QString part;
    int question = 0;  // from 1
    QString key;       // the key character, or a blank
    std::array<std::optional<std::int32_t>, kFrequencyColumns> counts;
    std::array<std::optional<double>, kFrequencyColumns> percentages;
};

// The column an answer character counts in: 0..4 for A to E (either case), 5 for a blank, 6 for
// "*"; nothing for any other character.
std::optional<int> frequencyColumn(QChar answer);

// The key character of a booklet at a position (from 1): only the booklets "A" to "E" have keys; a
// blank for any other booklet and past the end of the key.
QString keyCharacter(const std::array<QString, 5>& keys, const QString& booklet, int position);

class FrequencyCounter {
public:
    // byGroup: the rows are kept per group and booklet, else per booklet alone.
    FrequencyCounter(std::vector<FrequencyPart> parts, bool byGroup);

    // Counts one record: it joins the candidates of its key; unless its booklet is empty or a
    // single blank, every position of every part gets its row and the record's answer there is
    // counted. An empty answer string counts nowhere; a position past its end neither.
    void add(const AnalysedRecord& record);

    // Candidates of a key so far (group empty when not counting by group).
    long candidates(const QString& group, const QString& booklet) const;

    // Every row with its shares, key by key in the order the records first brought them; within a
    // key position by position, the parts of a position in their order. One row at a time, so a
    // large analysis by group is never held as rows.
    void forEachRow(const std::function<void(const FrequencyRow&)>& visit) const;
    std::vector<FrequencyRow> rows() const;
    // The number of rows rows() gives.
    long rowCount() const;

private:
    using Key = std::pair<QString, QString>;  // (group, booklet)
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept { return qHash(key); }
    };
    using Counts = std::array<std::int32_t, kFrequencyColumns>;
    struct Entry {
        long candidates = 0;
        bool writesRows = false;
        std::vector<std::vector<Counts>> parts;  // [part][position - 1]
    };

    std::vector<FrequencyPart> parts_;
    bool byGroup_;
    std::unordered_map<Key, std::size_t, KeyHash> slots_;
    std::vector<Key> order_;
    std::vector<Entry> entries_;
};

}  // namespace reports
