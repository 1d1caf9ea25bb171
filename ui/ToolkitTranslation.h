#pragma once

#include "UiLanguage.h"

#include <string>
#include <vector>

class QCoreApplication;

namespace kelvoran {

// Makes Qt's own texts (the Yes and No buttons, the file and colour dialogs, the overwrite
// question) Japanese like the rest of the window, whatever the system's language. Loads
// qtbase_ja.qm from Qt's translations folder; false when it is not there (the texts then stay
// English).
bool InstallJapaneseToolkitTexts(QCoreApplication& app);

// Puts the whole program into language: Japanese, the window's own texts, with Qt's texts from
// qtbase_ja; or English, from the catalogue built into the program (:/i18n/kelvoran_en.qm),
// with Qt's own texts as Qt writes them. A text the catalogue does not translate stays
// Japanese. The catalogues of an earlier call are taken out first, so a window made afterwards
// speaks the new language. False when a catalogue could not be loaded.
bool InstallUiLanguage(QCoreApplication& app, UiLanguage language);

// The program's start: takes --lang out of the arguments (saying on standard error what was
// wrong with a bad one), and installs the language it names, or the system's.
UiLanguage SetUpUiLanguage(QCoreApplication& app, std::vector<std::string>& arguments);

} // namespace kelvoran
