/*
 * Pulls the language choice out of the program's arguments and picks a language from the system
 * locale when none is given. TakeLanguageOption rebuilds the argument list without the option,
 * keeping the other arguments in order and never examining the first one. Its result feeds
 * SystemUiLanguage only as a fallback, so a valid option always overrides the locale.
 */
#include "UiLanguage.h"

#include <QLocale>

#include <string_view>

namespace kelvoran {

namespace {

constexpr std::string_view LanguageFlag = "--lang";

// Matching is exact and case-sensitive: "JA" or "en-US" yield nullopt, which the caller turns into
// an error.
std::optional<UiLanguage> LanguageNamed(std::string_view name) {
    if (name == "ja") {
        return UiLanguage::Japanese;
    }
    if (name == "en") {
        return UiLanguage::English;
    }
    return std::nullopt;
}

} // namespace

// Accepts both "--lang en" and "--lang=en"; when the option appears more than once, the last one
// decides both the language and the error. Example: {"prog","--lang","en","x"} leaves {"prog","x"}
// and English. A trailing "--lang" with nothing after it gets an empty value and so an error.
LanguageOption TakeLanguageOption(std::vector<std::string>& arguments) {
    LanguageOption option;
    std::vector<std::string> rest;
    rest.reserve(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view a = arguments[i];
        std::optional<std::string_view> value;
        if (i > 0 && a == LanguageFlag) {
            if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                value = std::string_view();
            }
        } else if (i > 0 && a.substr(0, LanguageFlag.size() + 1) == "--lang=") {
            value = a.substr(LanguageFlag.size() + 1);
        }
        if (!value) {
            rest.push_back(arguments[i]);
            continue;
        }
        option.language = LanguageNamed(*value);
        option.error = option.language ? std::string()
                                       : "--lang takes ja or en, not '" + std::string(*value) + "'";
    }
    arguments = std::move(rest);
    return option;
}

// Only English maps to English; every other locale language, including unknown ones, gives
// Japanese.
UiLanguage SystemUiLanguage(const QLocale& system) {
    return system.language() == QLocale::English ? UiLanguage::English : UiLanguage::Japanese;
}

} // namespace kelvoran
