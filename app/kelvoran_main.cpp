// Kelvoran: draws self-similar curves by recursive segment replacement.
#include "Fonts.h"
#include "KelvoranApplication.h"
#include "Main.h"
#include "RealDialogs.h"
#include "TMainform.h"

#include <QFile>

#include <string>
#include <utility>
#include <vector>

int main(int argc, char* argv[]) {
    // One logical pixel is one device pixel: the window scales itself.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING")) {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    }
    kelvoran::KelvoranApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kelvoran"));
    kelvoran::InstallFontSubstitutions();

    // The arguments as the platform split them (Qt's own options taken out), in the file
    // system's encoding: the window's start-up opens the document they name.
    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments()) {
        arguments.push_back(QFile::encodeName(argument).toStdString());
    }
    kelvoran::TheMain().CommandLine = std::move(arguments);

    kelvoran::RealDialogs dialogs;
    kelvoran::TMainform Mainform(kelvoran::TheMain(), dialogs);
    dialogs.SetParent(&Mainform);
    Mainform.show();
    return app.exec();
}
