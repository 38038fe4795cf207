#include "core/Answers.h"

#include "core/Modes.h"

#include <algorithm>

#include "core/CodePage.h"
#include "core/SharedValues.h"

namespace core {
namespace {

// Letters A..O and the answer letters each accepts, as bits of 'A' + n.
constexpr std::array<std::uint8_t, 15> kAcceptMasks = {
    0x01, 0x02, 0x04, 0x08, 0x10,        // A B C D E
    0x03, 0x05, 0x09, 0x11,              // F=AB G=AC H=AD I=AE
    0x06, 0x0A, 0x12,                    // J=BC K=BD L=BE
    0x0C, 0x14,                          // M=CD N=CE
    0x18,                                // O=DE
};

// What a position does, with its range already folded in.
enum Kind : std::uint8_t {
    JudgeInRange,    // a key letter of the code table inside a range
    StopInRange,     // a key letter without entry inside a range: no verdict when answered
    OutsideRanges,   // any non-blank key letter but "X" outside every range: only a blank is appended
    EveryoneInRange, // "X" inside a range: right for every candidate
    EveryoneOutside, // "X" outside every range: nothing at all
    Cancelled,       // blank key: the answer in lower case
};

constexpr std::array<char16_t, 128> makeLowerAscii() {
    std::array<char16_t, 128> t{};
    for (unsigned c = 0; c < 128; ++c) t[c] = static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
    t['I'] = 0x0131;  // dotless ı, as the Turkish rules of the code page have it
    return t;
}
constexpr std::array<char16_t, 128> kLowerAscii = makeLowerAscii();

// Answer classes for judging: 0..4 the letters A..E, a blank, anything else.
constexpr unsigned kBlankAnswer = 5;
constexpr unsigned kOtherAnswer = 6;
constexpr unsigned kWrongClasses = 0x5F;  // every class but the blank can be wrong
constexpr std::array<std::uint8_t, 128> makeAnswerClass() {
    std::array<std::uint8_t, 128> t{};
    for (auto& c : t) c = kOtherAnswer;
    for (unsigned c = 0; c < 5; ++c) t['A' + c] = static_cast<std::uint8_t>(c);
    t[' '] = kBlankAnswer;
    return t;
}
constexpr std::array<std::uint8_t, 128> kAnswerClass = makeAnswerClass();

// Lower case of an answer character; the common letters stay out of the code page look-up.
inline QChar lowerAnswer(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x80 ? QChar(kLowerAscii[u]) : lowerCaseCp1254(c);
}

std::int16_t judgeMask(std::uint8_t mask, char16_t answer) {
    const unsigned n = static_cast<unsigned>(answer) - 'A';
    return n < 5 && (mask >> n & 1u) ? Right : Wrong;
}

}  // namespace

int answerKeyLength(Mode mode) { return modeFacts(mode).keyLength; }

QString AnswerKeyString(const QString& stored, int length) {
    return stored.isEmpty() ? QString(std::max(length, 0), QLatin1Char(' ')) : stored;
}

QString AnswerKeyString(const QString& stored, Mode mode) {
    return AnswerKeyString(stored, answerKeyLength(mode));
}

const QStringList& AnswerCodeTable() {
    static const QStringList table = {
        QStringLiteral("A"),  QStringLiteral("B"),  QStringLiteral("C"),  QStringLiteral("D"),
        QStringLiteral("E"),  QStringLiteral("AB"), QStringLiteral("AC"), QStringLiteral("AD"),
        QStringLiteral("AE"), QStringLiteral("BC"), QStringLiteral("BD"), QStringLiteral("BE"),
        QStringLiteral("CD"), QStringLiteral("CE"), QStringLiteral("DE"),
    };
    return table;
}

std::int16_t JudgeAnswer(const QString& keyLetter, const QString& answerLetter) {
    if (keyLetter.isEmpty()) return NoVerdict;
    const int index = keyLetter.at(0).unicode() - 65;
    if (index < 0 || index > 14) return NoVerdict;
    return !answerLetter.isEmpty() && AnswerCodeTable().at(index).contains(answerLetter) ? Right : Wrong;
}

std::int16_t JudgeAnswer(QChar keyLetter, QChar answerLetter) {
    const unsigned index = static_cast<unsigned>(keyLetter.unicode()) - 65u;
    if (index > 14) return NoVerdict;
    return judgeMask(kAcceptMasks[index], answerLetter.unicode());
}

double Net(int dogru, int yanlis, int dy) {
    const double net = dy != 0 ? dogru - static_cast<double>(yanlis) / dy : static_cast<double>(dogru);
    return net < 0 ? 0.0 : net;
}

QString keyErrorMessage() {
    return QStringLiteral("Cevap anahtarında hatalı giriş.") + core::shared::LineBreak +
           QStringLiteral("Lütfen cevap anahtarlarını kontrol edin. Tekrar değerlendirin.");
}

QString storedZovaGradedString(const QString& graded) {
    return graded.isEmpty() ? QStringLiteral(" ") : graded;
}

std::vector<SubjectRange> subjectRanges(std::span<const int> questionCounts) {
    std::vector<SubjectRange> ranges;
    ranges.reserve(questionCounts.size());
    long long before = 0;
    for (int count : questionCounts) {
        const long long last = before + count;
        ranges.push_back({static_cast<int>(std::clamp(before + 1, -2147483647LL, 2147483647LL)),
                          static_cast<int>(std::clamp(last, -2147483647LL, 2147483647LL))});
        before = last;
    }
    return ranges;
}

SubjectTally SheetTally::sum(int first, int last) const {
    SubjectTally t;
    first = std::max(first, 0);
    last = std::min(last, subjectCount - 1);
    for (int s = first; s <= last; ++s) {
        t.right += subjects[s].right;
        t.wrong += subjects[s].wrong;
    }
    return t;
}

double SheetTally::sumNet(int first, int last) const {
    const SubjectTally t = sum(first, last);
    return Net(t.right, t.wrong, dy);
}

PreparedKey::PreparedKey(QStringView key, std::span<const int> questionCounts, int positions) {
    subjectCount_ = static_cast<int>(std::min<std::size_t>(questionCounts.size(), kMaxSubjects));
    const std::vector<SubjectRange> ranges = subjectRanges(questionCounts.first(subjectCount_));
    positions = std::max(positions, 0);
    entries_.resize(static_cast<std::size_t>(positions));
    for (int i = 0; i < positions; ++i) {
        Entry& e = entries_[static_cast<std::size_t>(i)];
        e.accepts = 0;
        int subject = -1;
        for (int s = 0; s < subjectCount_; ++s) {
            if (ranges[static_cast<std::size_t>(s)].contains(i + 1)) {
                subject = s;
                break;
            }
        }
        const bool inRange = subject >= 0;
        e.subject = static_cast<std::int8_t>(subject);
        if (runs_.empty() || runs_.back().subject != subject) runs_.push_back({i, i, subject});
        runs_.back().end = i + 1;
        // A key shorter than the positions has no letter, and so no verdict, at the missing ones.
        const char16_t c = i < key.size() ? key[i].unicode() : 0;
        if (c == 'X') {
            e.kind = inRange ? EveryoneInRange : EveryoneOutside;
        } else if (c == ' ') {
            e.kind = Cancelled;
        } else if (!inRange) {
            e.kind = OutsideRanges;
        } else if (c >= 'A' && c <= 'O') {
            e.kind = JudgeInRange;
            e.accepts = kAcceptMasks[c - 'A'];
        } else {
            e.kind = StopInRange;
        }
    }
}

PreparedKey PreparedKey::wholeString(QStringView key, int positions) {
    const int count = std::max(positions, 0);
    return PreparedKey(key, std::span<const int>(&count, 1), positions);
}

bool PreparedKey::judge(QStringView answers, int dy, SheetTally& out) const {
    out.subjectCount = subjectCount_;
    out.dy = dy;
    out.keyErrorPosition = 0;
    out.subjects.fill(SubjectTally{});

    const qsizetype n = static_cast<qsizetype>(entries_.size());
    // Keeps the buffer of the previous sheet when nobody else holds it.
    out.graded.resize(n);
    QChar* g = out.graded.data();
    qsizetype len = 0;
    const QChar* a = answers.data();
    const qsizetype present = std::min(n, answers.size());
    const Entry* entries = entries_.data();

    bool stopped = false;
    for (const Run& run : runs_) {
        int right = 0;
        int wrong = 0;
        const qsizetype end = std::min<qsizetype>(run.end, present);
        qsizetype i = run.begin;
        for (; i < end; ++i) {
            const Entry e = entries[i];
            const QChar ans = a[i];
            const char16_t u = ans.unicode();
            switch (e.kind) {
            case JudgeInRange: {
                // Bit arithmetic only: right and wrong answers come in no predictable order, so a
                // branch on the verdict would be mispredicted half of the time.
                const unsigned cls = u < 0x80 ? kAnswerClass[u] : kOtherAnswer;
                const unsigned ok = (e.accepts >> cls) & 1u;
                const unsigned bad = ((kWrongClasses & ~unsigned{e.accepts}) >> cls) & 1u;
                right += static_cast<int>(ok);
                wrong += static_cast<int>(bad);
                if (u < 0x80) {
                    const char16_t low = kLowerAscii[u];
                    g[len++] = QChar(static_cast<char16_t>(u ^ ((u ^ low) & (0u - bad))));
                } else {
                    g[len++] = bad ? lowerCaseCp1254(ans) : ans;
                }
                break;
            }
            case StopInRange:
                if (u != ' ') stopped = true;
                else g[len++] = ans;
                break;
            case OutsideRanges:
                if (u == ' ') g[len++] = ans;
                break;
            case EveryoneInRange:
                ++right;
                g[len++] = ans;
                break;
            case EveryoneOutside:
                break;
            case Cancelled:
                g[len++] = lowerAnswer(ans);
                break;
            }
            if (stopped) {
                out.keyErrorPosition = static_cast<int>(i + 1);
                break;
            }
        }
        if (stopped) break;
        // No answer character at all: nothing to append, but "X" still counts the question right.
        for (i = std::max<qsizetype>(run.begin, present); i < run.end; ++i)
            right += entries[i].kind == EveryoneInRange;
        if (run.subject >= 0) {
            out.subjects[run.subject].right += right;
            out.subjects[run.subject].wrong += wrong;
        }
    }
    out.graded.truncate(len);
    for (int s = 0; s < kMaxSubjects; ++s)
        out.nets[s] = s < subjectCount_ ? Net(out.subjects[s].right, out.subjects[s].wrong, dy) : 0.0;
    return !stopped;
}

SheetTally judgeSheet(QStringView key, QStringView answers, std::span<const int> questionCounts,
                      int positions, int dy) {
    SheetTally tally;
    PreparedKey(key, questionCounts, positions).judge(answers, dy, tally);
    return tally;
}

}  // namespace core
