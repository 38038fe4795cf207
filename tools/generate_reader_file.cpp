// Writes a synthetic optical-reader file for one of the three modes, for trying the evaluation on
// realistic data of any size: in the ZOVA modes with the column layout file that reads it, in course
// achievement ("dersbasari") the 129 fixed columns, its candidates spread over --groups groups.
//
//   generate-reader-file [--mode zova|zova2|dersbasari] [--sheets N] [--seed S] [--part 1|2] [--groups G]
//                        [--out FILE] [--layout FILE]
//
// The first mode's exam comes in two parts: --part 2 writes the second part's file, the candidates
// of --part 1 (the default) of the same seed in another order.
// Defaults: zova2, 1000 sheets, seed 1, 40 groups, "okuma.dat" ("ZOZ.dat" in course achievement, the
// name its run proposes) and the mode's layout file (Degzova2.ini or Degzova.ini) in the current
// folder.
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include "evaluation/ReaderLayout.h"
#include "tools/SyntheticReader.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: generate-reader-file [--mode zova|zova2|dersbasari] [--sheets N] [--seed S] [--part 1|2] "
                 "[--groups G] [--out FILE] [--layout FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    tools::SyntheticReaderOptions options;
    options.sheets = 1000;
    QString out = QStringLiteral("okuma.dat");
    QString layout;
    bool outGiven = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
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
            outGiven = true;
        } else if (a == QLatin1String("--layout")) {
            layout = v;
        } else {
            return usage();
        }
    }
    if (options.mode == core::Mode::DersBasari && !outGiven) out = QStringLiteral("ZOZ.dat");
    if (layout.isEmpty()) layout = evaluation::layoutFileName(options.mode);
    if (!tools::writeSyntheticReader(options, out, layout)) {
        std::fprintf(stderr, "generate-reader-file: cannot write %s or %s\n", qPrintable(out), qPrintable(layout));
        return 1;
    }
    if (options.mode == core::Mode::DersBasari)
        std::printf("%ld sheets in %d groups written to %s\n", options.sheets, options.groups, qPrintable(out));
    else
        std::printf("%ld sheets written to %s, layout in %s\n", options.sheets, qPrintable(out), qPrintable(layout));
    return 0;
}
