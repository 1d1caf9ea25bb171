// Kelvoran: draws self-similar curves by recursive segment replacement.
#include "Fonts.h"
#include "Main.h"
#include "RealDialogs.h"
#include "TMainform.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char* argv[]) {
    // One logical pixel is one device pixel: the window scales itself.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING")) {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kelvoran"));
    kelvoran::InstallFontSubstitutions();

    kelvoran::RealDialogs dialogs;
    kelvoran::TMainform Mainform(kelvoran::TheMain(), dialogs);
    dialogs.SetParent(&Mainform);
    Mainform.show();
    return app.exec();
}
