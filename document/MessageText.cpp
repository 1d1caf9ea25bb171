/*
 * Makes text printable by walking it one UTF-8 sequence at a time. DecodeUtf8 yields a code point
 * or rejects the lead byte, IsControl picks the characters to escape, and Escape spells them.
 * TextForMessage counts each passed character as one and each escape as its full length, and stops
 * before a piece would pass the limit.
 */
#include "MessageText.h"

#include <cstdint>
#include <cstdio>

namespace kelvoran {

namespace {

// The length of the well-formed UTF-8 sequence at the start of text and its code point; 0 when
// the first byte does not start one (overlong forms, surrogates and values past U+10FFFF
// included).
std::size_t DecodeUtf8(std::string_view text, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // 0xC0 and 0xC1 are left out as leads, because they could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of text is rejected, so its bytes are each escaped as \xHH.
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    // E0 80 80 decodes to 0, below the three-byte minimum 0x800, so it is rejected as overlong. ED
    // A0 80 gives 0xD800, a surrogate, and is rejected too.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// Characters that change how the following text is shown rather than being shown.
bool IsControl(char32_t code) {
    return code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F) || code == 0x200E ||
           code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

std::string Escape(char32_t code) {
    switch (code) {
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    default:
        break;
    }
    char text[16];
    if (code < 0x80) {
        std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned>(code));
    } else {
        std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(code));
    }
    return text;
}

} // namespace

std::string TextForMessage(std::string_view text, std::size_t maxCharacters) {
    std::string shown;
    std::size_t characters = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(text.substr(pos), code);
        std::string piece;
        std::size_t width = 1;
        if (length == 0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[pos]));
            piece = hex;
            width = piece.size();
        } else if (code == '\\') {
            piece = "\\\\";
            width = 2;
        } else if (IsControl(code)) {
            piece = Escape(code);
            width = piece.size();
        } else {
            piece = std::string(text.substr(pos, length));
        }
        // The check covers the whole piece, so an escape is never split. With nothing shown yet
        // and maxCharacters 3, the four-character piece \x1B is not added at all.
        if (characters + width > maxCharacters) {
            shown += " \xE2\x80\xA6 (" + std::to_string(text.size()) + " bytes in all)";
            return shown;
        }
        shown += piece;
        characters += width;
        // An undecodable byte advances by one byte only, so each following byte gets its own
        // chance to decode.
        pos += length == 0 ? 1 : length;
    }
    return shown;
}

} // namespace kelvoran
