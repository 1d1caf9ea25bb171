#pragma once

#include <optional>
#include <string>
#include <vector>

class QLocale;

namespace kelvoran {

// The languages the window speaks. Japanese is the source text of every message.
enum class UiLanguage { Japanese, English };

struct LanguageOption {
    std::optional<UiLanguage> language; // nothing: not given, or not one of ja and en
    std::string error;                  // what was wrong with it, empty when nothing was
};

// Takes "--lang ja|en" (or "--lang=ja|en") out of the program's arguments (the program's own
// path first), so that what remains names the document to open. The last one given counts.
LanguageOption TakeLanguageOption(std::vector<std::string>& arguments);

// English on a system whose language is English, Japanese on every other one.
UiLanguage SystemUiLanguage(const QLocale& system);

} // namespace kelvoran
