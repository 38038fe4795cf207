// Writes a synthetic optical-reader file for one of the three modes, for trying the evaluation on
// realistic data of any size: in the ZOVA modes with the column layout file that reads it, in course
// achievement ("dersbasari") the 129 fixed columns, its candidates spread over --groups groups; and
// beside it the answer keys its answers were drawn against, as the answer-key panel takes them.
// --help says what each mode's file holds, where the program looks for it and how the keys go in.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

#include "evaluation/ReaderLayout.h"
#include "tools/SyntheticReader.h"

namespace {

const char kUsage[] =
    "usage: generate-reader-file [--mode zova|zova2|dersbasari] [--sheets N] [--seed S] [--part 1|2]\n"
    "                            [--groups G] [--out FILE] [--install DIR | --layout FILE] [--keys FILE]\n";

int usage() {
    std::fputs(kUsage, stderr);
    std::fputs("generate-reader-file --help says more.\n", stderr);
    return 2;
}

QString modeSection(core::Mode mode, const char* name, const char* title, const char* file, const char* after) {
    return QStringLiteral("%1 (%2): writes %3, lines of %4 characters ended by CR LF:\n")
               .arg(QLatin1String(name), QString::fromUtf8(title), QLatin1String(file))
               .arg(tools::syntheticLineLength(mode)) +
           tools::syntheticReaderColumns(mode) + QString::fromUtf8(after) + QLatin1Char('\n');
}

void help() {
    QString text = QString::fromLatin1(kUsage) + QStringLiteral(R"(
Writes a file of synthetic answer sheets as the optical reader writes them, for trying an evaluation
of the program: names with Turkish letters, booklets A to E and answers drawn against random keys.
The same options give the same file.

  --mode M       zova, zova2 (the default) or dersbasari
  --sheets N     how many sheets (default 1000)
  --seed S       seed of names, numbers, booklets and answers (default 1)
  --part 1|2     zova: the file of the exam's first run (default) or of its second run, which
                 holds the candidates of the first of the same seed, in another order
  --groups G     dersbasari: the candidates are spread over groups 001 to G (default 40, at most 999)
  --out FILE     the reader file (default okuma.dat, in dersbasari ZOZ.dat), in the current folder
                 or, with --install, in DIR
  --install DIR  the program's installation folder (the folder of its program file, install/ for
                 make run): the layout file is written there, where the program reads it, and so is
                 the reader file unless --out names it
  --layout FILE  where to write the layout file instead (default: the current folder)
  --keys FILE    where to write the answer keys (default: beside the reader file, its name with
                 -anahtar.txt for its suffix: okuma-anahtar.txt, ZOZ-anahtar.txt)

)");
    text += modeSection(core::Mode::Zova, "zova", "ZOVA, two parts", "okuma.dat",
                        "  Layout file Degzova.ini. Columns 1-272 are those of the read-sheet check (\"&Kontrol\",\n"
                        "  which asks for the name without .dat), so a file can be checked and corrected before it\n"
                        "  is evaluated; the check writes the telephone after them back as it was. The pass panel\n"
                        "  evaluates one part per run (GY-GK or EB), each from a file of its own: write --part 1\n"
                        "  and --part 2 with the same seed under two names (their keys are the same).\n");
    text += modeSection(core::Mode::Zova2, "zova2", "ZOVA2", "okuma.dat", "  Layout file Degzova2.ini.\n");
    text += modeSection(core::Mode::DersBasari, "dersbasari", "Ders Başarı", "ZOZ.dat",
                        "  No layout file. The run asks for the file name (\"ZOZ\" proposed), adds \".dat\" and\n"
                        "  reads the file from the installation folder.\n");
    text += QStringLiteral(R"(The evaluation of both ZOVA modes opens the column-layout window ("Değerlendirme"), which reads its
layout from Degzova.ini or Degzova2.ini in the program's installation folder: written there (with
--install), the window opens with every column box filled in. The reader file itself is picked in
the file dialog of the run.

Until the keys are in, every sheet scores nothing. The keys file holds, for each booklet A to E, one
line per box of the answer-key panel ("&Cevap Anahtarları" in the menu "&Bilgi", once the exam is
chosen), under a heading naming the booklet and the box. Choose the booklet under "Kitapçık Türü",
paste each line into its box (a line as long as the box replaces what the box held) and press
"Kay&det" before choosing the next booklet.
)");
    std::fputs(text.toUtf8().constData(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    tools::SyntheticReaderOptions options;
    options.sheets = 1000;
    QString out;
    QString layout;
    QString install;
    QString keys;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            help();
            return 0;
        }
        if (i + 1 >= args.size()) return usage();
        const QString v = args[++i];
        bool ok = true;
        if (a == QLatin1String("--mode")) {
            if (v == QLatin1String("zova2"))
                options.mode = core::Mode::Zova2;
            else if (v == QLatin1String("zova"))
                options.mode = core::Mode::Zova;
            else if (v == QLatin1String("dersbasari"))
                options.mode = core::Mode::DersBasari;
            else
                return usage();
        } else if (a == QLatin1String("--sheets")) {
            options.sheets = v.toLong(&ok);
            if (!ok || options.sheets < 0) return usage();
        } else if (a == QLatin1String("--seed")) {
            options.seed = v.toUInt(&ok);
            if (!ok) return usage();
        } else if (a == QLatin1String("--part")) {
            if (v != QLatin1String("1") && v != QLatin1String("2")) return usage();
            options.secondPart = v == QLatin1String("2");
        } else if (a == QLatin1String("--groups")) {
            options.groups = v.toInt(&ok);
            if (!ok || options.groups < 1 || options.groups > 999) return usage();
        } else if (a == QLatin1String("--out")) {
            out = v;
        } else if (a == QLatin1String("--layout")) {
            layout = v;
        } else if (a == QLatin1String("--install")) {
            install = v;
        } else if (a == QLatin1String("--keys")) {
            keys = v;
        } else {
            return usage();
        }
    }
    if (!install.isEmpty() && !layout.isEmpty()) return usage();
    // The folder must be there already: a mistyped name should not become a new folder the
    // program never looks in.
    if (!install.isEmpty() && !QFileInfo(install).isDir()) {
        std::fprintf(stderr, "generate-reader-file: %s is not a folder\n", qPrintable(install));
        return 1;
    }
    auto inFolder = [&](const QString& name) { return install.isEmpty() ? name : QDir(install).filePath(name); };
    if (out.isEmpty())
        out = inFolder(options.mode == core::Mode::DersBasari ? QStringLiteral("ZOZ.dat") : QStringLiteral("okuma.dat"));
    if (layout.isEmpty()) layout = inFolder(evaluation::layoutFileName(options.mode));
    if (keys.isEmpty()) keys = tools::syntheticKeysPath(out);
    // Each file must be a file of its own: one written over another would leave one of them lost.
    const bool zova = options.mode != core::Mode::DersBasari;
    const auto same = [](const QString& a, const QString& b) { return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath(); };
    if (same(keys, out) || (zova && (same(layout, out) || same(layout, keys)))) return usage();
    if (!tools::writeSyntheticReader(options, out, layout, keys)) {
        const QStringList files = zova ? QStringList{out, layout, keys} : QStringList{out, keys};
        std::fprintf(stderr, "generate-reader-file: cannot write %s\n", qPrintable(files.join(QStringLiteral(", "))));
        return 1;
    }
    if (zova)
        std::printf("%ld sheets written to %s, layout in %s\n", options.sheets, qPrintable(out), qPrintable(layout));
    else
        std::printf("%ld sheets in %d groups written to %s\n", options.sheets, options.groups, qPrintable(out));
    std::printf("answer keys in %s\n", qPrintable(keys));
    return 0;
}
