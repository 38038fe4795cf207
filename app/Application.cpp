#include "app/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/Ana.h"
#include "platform/forms/Program.h"

namespace app {

int runApplication(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sınav Değerlendirme"));
    QTranslator qtTurkish;
    if (qtTurkish.load(QStringLiteral("qtbase_tr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTurkish);
    Ana ana;
    if (!ana.Form_Load())
        return 0;
    ana.show();
    ana.activateWindow();
    const int code = qapp.exec();
    forms::runClosingStep();
    return code;
}

}  // namespace app
