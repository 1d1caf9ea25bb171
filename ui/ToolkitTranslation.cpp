#include "ToolkitTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace kelvoran {

namespace {

// The name of the translators installed here, so that a change of language finds them.
const QString LanguageTranslator = QStringLiteral("KelvoranLanguage");

// The application owns the translator, so it lives as long as the texts are looked up.
bool InstallCatalogue(QCoreApplication& app, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(&app);
    translator->setObjectName(LanguageTranslator);
    if (!translator->load(name, folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace

bool InstallJapaneseToolkitTexts(QCoreApplication& app) {
    return InstallCatalogue(app, QStringLiteral("qtbase_ja"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool InstallUiLanguage(QCoreApplication& app, UiLanguage language) {
    for (QTranslator* earlier :
         app.findChildren<QTranslator*>(LanguageTranslator, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(earlier);
        delete earlier;
    }
    if (language == UiLanguage::Japanese) {
        return InstallJapaneseToolkitTexts(app);
    }
    // Qt's own texts are English as they are.
    return InstallCatalogue(app, QStringLiteral("kelvoran_en"), QStringLiteral(":/i18n"));
}

UiLanguage SetUpUiLanguage(QCoreApplication& app, std::vector<std::string>& arguments) {
    const LanguageOption option = TakeLanguageOption(arguments);
    if (!option.error.empty()) {
        std::fprintf(stderr, "kelvoran: %s\n", option.error.c_str());
    }
    const UiLanguage language = option.language.value_or(SystemUiLanguage(QLocale::system()));
    InstallUiLanguage(app, language);
    return language;
}

} // namespace kelvoran
