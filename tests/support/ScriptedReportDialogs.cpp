#include "support/ScriptedReportDialogs.h"

#include <QPrinter>

namespace testing_support {

bool ScriptedReportDialogs::print(QWidget*, QPrinter& printer, int pageCount) {
    ++printAsked;
    lastPageCount = pageCount;
    if (printAnswers.empty())
        return false;
    const QString file = printAnswers.front();
    printAnswers.pop_front();
    if (file.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
}

std::optional<report::ExportChoice> ScriptedReportDialogs::exportChoice(QWidget*, const QString& suggestedName) {
    ++exportAsked;
    lastSuggestedName = suggestedName;
    if (exportAnswers.empty())
        return std::nullopt;
    auto a = exportAnswers.front();
    exportAnswers.pop_front();
    return a;
}

std::unique_ptr<report::ProgressDisplay> ScriptedReportDialogs::progress(QWidget*, const QString& label) {
    class Scripted : public report::ProgressDisplay {
    public:
        explicit Scripted(ScriptedReportDialogs& d) : d_(d) {}
        bool advance(int, int) override {
            ++d_.progressAdvances;
            return d_.cancelProgressAfter < 0 || d_.progressAdvances < d_.cancelProgressAfter;
        }

    private:
        ScriptedReportDialogs& d_;
    };
    ++progressShown;
    lastProgressLabel = label;
    return std::make_unique<Scripted>(*this);
}

ScopedReportDialogs::ScopedReportDialogs() {
    auto d = std::make_unique<ScriptedReportDialogs>();
    d_ = d.get();
    report::setReportDialogs(std::move(d));
}

ScopedReportDialogs::~ScopedReportDialogs() { report::setReportDialogs(nullptr); }

}  // namespace testing_support
