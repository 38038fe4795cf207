// Report rendering: a landscape score list of 16 columns with a mean under every count and score
// (report-footer Average), over 1,000 and 10,000 records: laid out, exported to PDF, and exported
// to XLSX, both as the viewer's export writes them. Prints the time per 1,000 records, pages per second and how the
// larger run scales against the smaller one.
#include "platform/report/Export.h"
#include "platform/report/Layout.h"
#include "platform/report/Painter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

using namespace report;

// The order matters: the field list, the header and detail columns and the generated rows all walk
// this array, so a name added or moved here changes them together. The spelling counts too:
// scoreList gives a name containing PUAN two decimals and leaves one starting with der_ without an
// average.
const char* const kCounts[] = {"E_GYD", "E_GYY", "E_GYPUAN", "der_GYE", "E_GKD", "E_GKY", "E_GKPUAN", "der_GKU",
                               "E_EBD", "E_EBY", "E_EBPUAN", "der_EBI", "E_ZOPUAN"};

ReportObject object(ObjectKind kind, const QString& value, int left, int top, int width, int decimals = -1) {
    ReportObject o;
    o.kind = kind;
    (kind == ObjectKind::Text ? o.text : o.value) = value;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = 240;
    o.decimals = decimals;
    return o;
}

Definition scoreList() {
    Definition d;
    d.name = QStringLiteral("Liste1");
    d.page.orientation = Orientation::Landscape;
    DataDefinition t;
    t.table = QStringLiteral("Zova");
    t.fields = {{"E_Adi", FieldKind::Text, 20}, {"E_Grno", FieldKind::Text, 11}, {"E_Tel", FieldKind::Text, 10}};
    for (const char* c : kCounts)
        t.fields.push_back({c, FieldKind::Number, 0});
    d.data.push_back(t);
    auto show = [&](SectionKind k, const char* name, int height) -> Section& {
        Section& s = d.section(k);
        s.name = name;
        s.height = height;
        s.visible = true;
        return s;
    };
    Section& ph = show(SectionKind::PageHeader, "Section2", 1850);
    ph.objects.push_back(object(ObjectKind::Text, "Özel Deneme Dershanesi", 0, 120, 10560));
    ph.objects.back().font.size = 12;
    ph.objects.push_back(object(ObjectKind::Text, "Sıra", 0, 1440, 480));
    ph.objects.push_back(object(ObjectKind::Text, "Adı Soyadı", 600, 1440, 3480));
    ph.objects.push_back(object(ObjectKind::Line, "", 0, 1800, 15600));
    Section& details = show(SectionKind::Details, "Section3", 270);
    Section& footer = show(SectionKind::ReportFooter, "Section4", 360);
    details.objects.push_back(object(ObjectKind::Special, "RecordNumber", 0, 0, 480, 0));
    details.objects.push_back(object(ObjectKind::Formula, "{Zova.E_Grno}+\" \"+trim({Zova.E_Adi})", 600, 0, 3480));
    footer.objects.push_back(object(ObjectKind::Text, "Ortalamalar", 2640, 60, 1320));
    // Thirteen columns 600 wide at a step of 700: the last starts at 4200 + 12 * 700 = 12600 and
    // ends at 13200, clear of the telephone column at 14400.
    int left = 4200;
    for (const char* c : kCounts) {
        const QString name = QString::fromLatin1(c);
        const int decimals = name.contains(QLatin1String("PUAN")) ? 2 : 0;
        ph.objects.push_back(object(ObjectKind::Text, name, left, 1440, 600));
        details.objects.push_back(object(ObjectKind::Field, "{Zova." + name + "}", left, 0, 600, decimals));
        // A der_ column gets no average, but left still moves on below, so the later averages stay
        // under their own columns.
        if (!name.startsWith(QLatin1String("der_")))
            footer.objects.push_back(object(ObjectKind::Formula, "Average({Zova." + name + "})", left, 60, 600, decimals));
        left += 700;
    }
    details.objects.push_back(object(ObjectKind::Field, "{Zova.E_Tel}", 14400, 0, 1160));
    details.objects.push_back(object(ObjectKind::Line, "", 0, 260, 15600));
    return d;
}

ReportInput records(int n) {
    // The fixed seed gives the same sequence on each call, so the small run's rows are the first
    // rows of the large one and the two runs compare like with like.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> count(0, 40);
    QStringList columns{"E_Adi", "E_Grno", "E_Tel"};
    for (const char* c : kCounts)
        columns << c;
    ReportInput in;
    in.table1 = Rows(columns);
    for (int i = 0; i < n; ++i) {
        // Values go in the order of columns above. The name carries trailing blanks, which gives
        // the trim in the detail formula work to do, and the number needs a 64-bit literal because
        // 10000000000 does not fit in 32 bits.
        std::vector<QVariant> v{QStringLiteral("Öğrenci Adı %1      ").arg(i), QString::number(10000000000LL + i),
                                QStringLiteral("5321234567")};
        // Two draws of 0 to 40 give quarters from 0 to 50, for example 12 + 7 / 4.0 = 13.75, which
        // float holds exactly.
        for (size_t c = 0; c < std::size(kCounts); ++c)
            v.push_back(double(float(count(rng) + count(rng) / 4.0)));
        in.table1.append(std::move(v));
    }
    return in;
}

struct Run {
    double layout = 0, pdf = 0, xlsx = 0;
    size_t pages = 0;
};

// The records are made before the clock starts, so their cost stays out of the figures. A failed
// export ends the program, since the time of an unwritten file would mean nothing.
Run run(const Definition& def, int n, const QString& dir) {
    const ReportInput in = records(n);
    Run r;
    QElapsedTimer clock;
    clock.start();
    const Pages pages = layout(def, in);
    r.layout = clock.nsecsElapsed() / 1e9;
    r.pages = pages.pages.size();
    // The PDF as the viewer exports it: laid out again and written whole beside its target.
    clock.restart();
    if (exportReport(def, in, ExportFormat::Pdf, dir + QStringLiteral("/liste.pdf")) != ExportStatus::Written)
        std::abort();
    r.pdf = clock.nsecsElapsed() / 1e9;
    clock.restart();
    if (exportReport(def, in, ExportFormat::Xlsx, dir + QStringLiteral("/liste.xlsx")) != ExportStatus::Written)
        std::abort();
    r.xlsx = clock.nsecsElapsed() / 1e9;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is built, so the default has to be set
    // before it; a value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int small = std::max(1, n / 10);
    QTemporaryDir dir;
    const Definition def = scoreList();
    run(def, small, dir.path());  // warm the fonts and caches
    const Run s = run(def, small, dir.path());
    // The large run goes last because both write the same file names: the KB printed below is the
    // size of its liste.pdf.
    const Run r = run(def, n, dir.path());
    // For 10,000 records k is 10, so a layout of 0.5 s prints as 50 ms per 1,000 records.
    const double k = n / 1000.0;
    std::printf("Score list, %d records, %zu pages\n", n, r.pages);
    std::printf("  layout             %8.3f s  %8.1f ms per 1,000 records\n", r.layout, 1000 * r.layout / k);
    std::printf("  layout + PDF       %8.3f s  %8.1f ms per 1,000 records  %8.0f pages/s  (%.0f KB)\n", r.pdf,
                1000 * r.pdf / k, r.pages / r.pdf, QFileInfo(dir.path() + "/liste.pdf").size() / 1024.0);
    std::printf("  XLSX               %8.3f s  %8.1f ms per 1,000 records\n", r.xlsx, 1000 * r.xlsx / k);
    // With ten times the records, a ratio near 10 means the time grows in step with the count.
    std::printf("%d records: PDF %.3f s, XLSX %.3f s; %d / %d records take %.2f times as long to PDF, %.2f to XLSX\n",
                small, s.pdf, s.xlsx, n, small, r.pdf / s.pdf, r.xlsx / s.xlsx);
    return 0;
}
