// Kelvoran: draws self-similar curves by recursive segment replacement.
#include "Fonts.h"
#include "KelvoranApplication.h"
#include "Main.h"
#include "RealDialogs.h"
#include "TMainform.h"
#include "ToolkitTranslation.h"

#include <algorithm>
#include <iterator>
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

    // The arguments as the platform split them, Qt's own options taken out by the
    // application object, kept as the bytes they are: a file name need not be valid UTF-8,
    // and a round trip through QString would replace what is not.
    std::vector<std::string> arguments(argv, argv + argc);
    // --lang ja|en chooses the language over the system's; it is no part of a file name.
    kelvoran::SetUpUiLanguage(app, arguments);
    // --classic: the window exactly as first designed, its menu bar hidden. The option is taken
    // out before the rest is joined into a document's name.
    kelvoran::TMainform::StartOptions options;
    const auto classic = arguments.size() > 1
                             ? std::find(std::next(arguments.begin()), arguments.end(), "--classic")
                             : arguments.end();
    if (classic != arguments.end()) {
        options.classic = true;
        arguments.erase(classic);
    }
    kelvoran::TheMain().CommandLine = std::move(arguments);

    kelvoran::RealDialogs dialogs;
    kelvoran::TMainform Mainform(kelvoran::TheMain(), dialogs, options);
    dialogs.SetParent(&Mainform);
    Mainform.show();
    return app.exec();
}
