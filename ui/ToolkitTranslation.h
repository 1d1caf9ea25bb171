#pragma once

class QCoreApplication;

namespace kelvoran {

// Makes Qt's own texts (the Yes and No buttons, the file and colour dialogs, the overwrite
// question) Japanese like the rest of the window, whatever the system's language. Loads
// qtbase_ja.qm from Qt's translations folder; false when it is not there (the texts then stay
// English).
bool InstallJapaneseToolkitTexts(QCoreApplication& app);

} // namespace kelvoran
