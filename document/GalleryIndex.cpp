/*
 * Parses a tab-separated index into entries, one for each line of exactly four non-empty fields.
 * Blank lines, lines starting with # and malformed lines are skipped rather than reported, and a
 * CR before each LF is dropped.
 */
#include "GalleryIndex.h"

namespace kelvoran {

std::vector<GalleryEntry> ParseGalleryIndex(std::string_view text) {
    std::vector<GalleryEntry> entries;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::vector<std::string> fields;
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = line.find('\t', start);
            // When no tab is left, tab - start wraps around and substr takes the rest of the line.
            fields.emplace_back(line.substr(start, tab - start));
            if (tab == std::string_view::npos) {
                break;
            }
            start = tab + 1;
        }
        bool usable = fields.size() == 4;
        for (const std::string& field : fields) {
            usable = usable && !field.empty();
        }
        // The first field must be a single name: it may not contain a slash and may not be . or ..
        if (!usable || fields[0].find('/') != std::string::npos || fields[0] == "." ||
            fields[0] == "..") {
            continue;
        }
        entries.push_back(GalleryEntry{fields[0], fields[1], fields[2], fields[3]});
    }
    return entries;
}

} // namespace kelvoran
