#include "tools/SyntheticReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <random>

#include "core/AnswerKeyBoxes.h"
#include "core/CodePage.h"
#include "core/DersBasariLine.h"

namespace tools {

using namespace evaluation;

namespace {

const char16_t* const kFirstNames[] = {
    u"AYŞE",  u"MEHMET", u"FATMA",  u"MUSTAFA", u"ÇAĞLA", u"İSMAİL", u"GÜLŞEN", u"ÖMER",   u"ŞÜKRÜ", u"HÜLYA",
    u"İBRAHİM", u"ZEYNEP", u"EMİNE", u"ÜMİT",  u"DOĞAN", u"GÖKHAN", u"ÇİĞDEM", u"Işıl",  u"Gülçin", u"Ozan",
    u"Şeyma", u"Ilgın",  u"Büşra",  u"Çağrı",  u"ELİF",  u"HAKAN",  u"SEVGİ",  u"Tuğçe",  u"NURSEL", u"ERDAL",
};
const char16_t* const kSurnames[] = {
    u"YILMAZ", u"KAYA",   u"DEMİR", u"ŞAHİN",   u"ÇELİK", u"YILDIZ", u"ÖZTÜRK", u"AYDIN",  u"ÖZDEMİR", u"ARSLAN",
    u"DOĞAN",  u"KILIÇ",  u"ÇETİN", u"KARAGÖZ", u"GÜNEŞ", u"ŞİMŞEK", u"Aksoy",  u"Güler",  u"Işık",    u"Uğurlu",
    u"Karaca", u"Çakır",  u"Koç",   u"Türkoğlu", u"Erdoğan", u"Sönmez",
};

// Columns of a generated line. The first mode's file is in the columns of its check screen (name,
// number, the two answer strings, then the booklet), so that one file can be checked, corrected and
// evaluated; its telephone follows in columns the check does not read. The second mode's file has
// its booklet and department before the answers.
struct LineShape {
    int nameWidth = 25;
    int answers = 75;
    bool department = true;
    bool bookletLast = false;
};

LineShape shapeOf(core::Mode mode) {
    LineShape s;
    s.answers = mode == core::Mode::Zova2 ? 75 : (mode == core::Mode::DersBasari ? 100 : 120);
    s.department = mode == core::Mode::Zova2;
    if (mode == core::Mode::Zova) {
        s.nameWidth = 20;
        s.bookletLast = true;
    }
    return s;
}

ReaderColumnLayout layoutOf(const LineShape& s) {
    ReaderColumnLayout layout;
    int c = 1;
    auto next = [&](int field, int width) {
        layout.setColumns(field, c, c + width - 1);
        c += width;
    };
    next(NameField, s.nameWidth);
    layout.setColumns(SurnameField, 0, 0);
    next(NumberField, 11);
    if (!s.bookletLast) next(BookletField, 1);
    if (s.department)
        next(DepartmentField, 1);
    else
        layout.setColumns(DepartmentField, 0, 0);
    next(FirstAnswersField, s.answers);
    next(SecondAnswersField, s.answers);
    if (s.bookletLast) next(BookletField, 1);
    next(TelephoneField, 10);
    return layout;
}

QString randomKey(std::mt19937& rng, int length) {
    std::uniform_int_distribution<int> letter(0, 4);
    QString key(length, QLatin1Char(' '));
    for (int i = 0; i < length; ++i) key[i] = QChar(u'A' + letter(rng));
    return key;
}

void appendAnswers(QByteArray& line, const QString& key, std::mt19937& rng, double skill) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::uniform_int_distribution<int> letter(0, 4);
    for (QChar k : key) {
        const double r = u(rng);
        if (r < 0.12)
            line += ' ';
        else if (r < 0.125)
            line += '*';
        else if (u(rng) < skill)
            line += static_cast<char>(k.unicode());
        else
            line += static_cast<char>('A' + letter(rng));
    }
}

void appendDigits(QByteArray& line, std::mt19937& rng, int count, char first) {
    std::uniform_int_distribution<int> digit(0, 9);
    line += first;
    for (int i = 1; i < count; ++i) line += static_cast<char>('0' + digit(rng));
}

// The same lines in a seeded order of their own.
QByteArray shuffledLines(const QByteArray& bytes, std::uint32_t seed) {
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    std::mt19937 rng(seed * 2654435761u + 17u);
    std::shuffle(lines.begin(), lines.end(), rng);
    QByteArray out;
    out.reserve(bytes.size());
    for (const QByteArray& line : lines) {
        out += line;
        out += '\n';
    }
    return out;
}

// The course-achievement file: name 20 (code page 1254), group 3, student number 5, booklet 1,
// answers 100.
QByteArray dersBasariLines(const SyntheticReaderOptions& options, const SyntheticKeys& keys) {
    std::mt19937 rng(options.seed);
    std::uniform_int_distribution<int> firstName(0, std::size(kFirstNames) - 1);
    std::uniform_int_distribution<int> surname(0, std::size(kSurnames) - 1);
    std::uniform_int_distribution<int> booklet(0, 4);
    std::uniform_int_distribution<int> group(1, std::max(options.groups, 1));
    std::uniform_int_distribution<int> oneIn50(0, 49);
    std::uniform_real_distribution<double> skill(0.2, 0.95);

    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(options.sheets) * 131);
    QByteArray line;
    for (long n = 0; n < options.sheets; ++n) {
        line.clear();
        const QString name = QString::fromUtf16(kFirstNames[firstName(rng)]) + QLatin1Char(' ') +
                             QString::fromUtf16(kSurnames[surname(rng)]);
        line += core::encodeCp1254(name.left(20)).leftJustified(20, ' ');
        line += QByteArray::number(group(rng)).rightJustified(3, '0');
        line += QByteArray::number(10000 + n % 90000);
        const int b = booklet(rng);
        // A blank booklet is booklet A.
        const int odd = oneIn50(rng);
        line += odd == 0 ? ' ' : static_cast<char>((odd == 1 ? 'a' : 'A') + b);
        appendAnswers(line, keys.first[static_cast<std::size_t>(odd == 0 ? 0 : b)], rng, skill(rng));
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace

QByteArray toOem857(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case u'Ğ': out += '\xA6'; break;
        case u'Ü': out += '\x9A'; break;
        case u'Ş': out += '\x9E'; break;
        case u'İ': out += '\x98'; break;
        case u'Ö': out += '\x99'; break;
        case u'Ç': out += '\x80'; break;
        case u'ğ': out += '\xA7'; break;
        case u'ü': out += '\x81'; break;
        case u'ş': out += '\x9F'; break;
        case u'ı': out += '\x8D'; break;
        case u'ö': out += '\x94'; break;
        case u'ç': out += '\x87'; break;
        default: out += core::encodeCp1254(QStringView(&ch, 1)); break;
        }
    }
    return out;
}

SyntheticKeys syntheticKeys(core::Mode mode, std::uint32_t seed) {
    const LineShape shape = shapeOf(mode);
    std::mt19937 rng(seed ^ 0x5EEDu);
    SyntheticKeys keys;
    const bool secondString = mode != core::Mode::DersBasari;
    for (int b = 0; b < 5; ++b) {
        keys.first[b] = randomKey(rng, shape.answers);
        if (secondString) keys.second[b] = randomKey(rng, shape.answers);
    }
    return keys;
}

int syntheticLineLength(core::Mode mode) {
    if (mode == core::Mode::DersBasari)
        return core::kDersBasariLineLength;
    const LineShape shape = shapeOf(mode);
    return shape.nameWidth + 11 + 1 + (shape.department ? 1 : 0) + 2 * shape.answers + 10;
}

QString syntheticReaderColumns(core::Mode mode) {
    auto row = [](int first, int last, const QString& what) {
        const QString columns =
            first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last);
        return QStringLiteral("  %1   %2\n").arg(columns, 9).arg(what);
    };
    if (mode == core::Mode::DersBasari) {
        // The course run cuts its lines at fixed columns, the ones core/DersBasariLine reads.
        return row(1, 20, QStringLiteral("name and surname (code page 1254)")) +
               row(21, 23, QStringLiteral("group number, 001 to the number of groups")) +
               row(24, 28, QStringLiteral("student number")) +
               row(29, 29, QStringLiteral("booklet A-E (now and then blank or in lower case)")) +
               row(30, 129, QStringLiteral("answers to questions 1 to 100 (blank: not marked)"));
    }
    const LineShape shape = shapeOf(mode);
    const ReaderColumnLayout layout = layoutOf(shape);
    const bool zova = mode == core::Mode::Zova;
    const QString answers = QString::number(shape.answers);
    struct Field {
        int field;
        QString what;
    } const fields[] = {
        {NameField, QStringLiteral("name and surname (code page 857)")},
        {NumberField, QStringLiteral("TC identity number")},
        {BookletField, QStringLiteral("booklet A-E")},
        {DepartmentField, QStringLiteral("department A, B or blank")},
        {FirstAnswersField, zova ? QStringLiteral("GY-GK answers, %1 questions").arg(answers)
                                 : QStringLiteral("first test's answers, %1 questions").arg(answers)},
        {SecondAnswersField, zova ? QStringLiteral("EB answers, %1 questions").arg(answers)
                                  : QStringLiteral("second test's answers, %1 questions").arg(answers)},
        {TelephoneField, QStringLiteral("telephone")},
    };
    std::vector<const Field*> shown;
    for (const Field& f : fields)
        if (layout.firstColumn(f.field) > 0) shown.push_back(&f);
    std::sort(shown.begin(), shown.end(),
              [&](const Field* a, const Field* b) { return layout.firstColumn(a->field) < layout.firstColumn(b->field); });
    QString text;
    for (const Field* f : shown) text += row(layout.firstColumn(f->field), layout.lastColumn(f->field), f->what);
    return text;
}

SyntheticReader generateSyntheticReader(const SyntheticReaderOptions& options) {
    const LineShape shape = shapeOf(options.mode);
    SyntheticReader out;
    out.keys = syntheticKeys(options.mode, options.seed);
    if (options.mode == core::Mode::DersBasari) {
        out.bytes = dersBasariLines(options, out.keys);
        return out;
    }
    out.layout = layoutOf(shape);

    std::mt19937 rng(options.seed);
    std::uniform_int_distribution<int> firstName(0, std::size(kFirstNames) - 1);
    std::uniform_int_distribution<int> surname(0, std::size(kSurnames) - 1);
    std::uniform_int_distribution<int> booklet(0, 4);
    std::uniform_int_distribution<int> department(0, 9);
    std::uniform_real_distribution<double> skill(0.2, 0.95);

    const int lineLength = syntheticLineLength(options.mode);
    out.bytes.reserve(static_cast<qsizetype>(options.sheets) * (lineLength + 2));
    QByteArray line;
    for (long n = 0; n < options.sheets; ++n) {
        line.clear();
        QString name = QString::fromUtf16(kFirstNames[firstName(rng)]) + QLatin1Char(' ') +
                       QString::fromUtf16(kSurnames[surname(rng)]);
        QByteArray nameBytes = toOem857(name.left(shape.nameWidth));
        nameBytes.append(QByteArray(shape.nameWidth - nameBytes.size(), ' '));
        line += nameBytes;
        appendDigits(line, rng, 11, static_cast<char>('1' + booklet(rng)));
        const int b = booklet(rng);
        const char bookletLetter = static_cast<char>('A' + b);
        if (!shape.bookletLast) line += bookletLetter;
        if (shape.department) {
            const int d = department(rng);
            line += d < 6 ? 'A' : (d < 9 ? 'B' : ' ');
        }
        const double level = skill(rng);
        appendAnswers(line, out.keys.first[b], rng, level);
        appendAnswers(line, out.keys.second[b], rng, level);
        if (shape.bookletLast) line += bookletLetter;
        appendDigits(line, rng, 10, '5');
        out.bytes += line;
        out.bytes += "\r\n";
    }
    if (options.secondPart) out.bytes = shuffledLines(out.bytes, options.seed);
    return out;
}

QString syntheticKeyText(core::Mode mode, const SyntheticKeys& keys, const QString& readerName) {
    const char* modeName = mode == core::Mode::Zova ? "ZOVA" : (mode == core::Mode::Zova2 ? "ZOVA2" : "Ders Başarı");
    QString text = QStringLiteral(
                       "Answer keys of %1 (%2): its answers were drawn against them.\n"
                       "Choose the exam, then \"Cevap Anahtarları\" in the menu \"Bilgi\". For each booklet, choose it\n"
                       "under \"Kitapçık Türü\", copy each key line below into the box its heading names (a pasted\n"
                       "line as long as its box replaces what the box held), and press \"Kaydet\" before the next one.\n")
                       .arg(readerName, QString::fromUtf8(modeName));
    const std::vector<core::AnswerKeyBox>& boxes = core::answerKeyBoxes(mode);
    for (int b = 0; b < 5; ++b) {
        const QChar letter(u'A' + b);
        text += QLatin1Char('\n');
        for (const core::AnswerKeyBox& box : boxes) {
            const QString& key = (box.keyString == 0 ? keys.first : keys.second)[static_cast<std::size_t>(b)];
            text += QStringLiteral("Kitapçık %1, %2, sorular %3-%4:\n")
                        .arg(letter)
                        .arg(box.caption)
                        .arg(box.firstQuestion)
                        .arg(box.firstQuestion + box.width - 1);
            text += key.mid(box.firstPosition, box.width) + QLatin1Char('\n');
        }
    }
    return text;
}

QString syntheticKeysPath(const QString& readerPath) {
    const QFileInfo reader(readerPath);
    return reader.dir().filePath(reader.completeBaseName() + QStringLiteral("-anahtar.txt"));
}

namespace {

bool writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

bool writeSyntheticReader(const SyntheticReaderOptions& options, const QString& readerPath, const QString& layoutPath,
                          const QString& keysPath) {
    const SyntheticReader reader = generateSyntheticReader(options);
    if (!writeWhole(readerPath, reader.bytes)) return false;
    if (options.mode != core::Mode::DersBasari && !writeLayoutFile(layoutPath, reader.layout)) return false;
    return keysPath.isEmpty() ||
           writeWhole(keysPath, syntheticKeyText(options.mode, reader.keys, QFileInfo(readerPath).fileName()).toUtf8());
}

}  // namespace tools
