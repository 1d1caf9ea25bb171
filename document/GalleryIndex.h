#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvoran {

// One example document as the gallery lists it.
struct GalleryEntry {
    std::string file;  // the document's name in the examples folder
    std::string group; // the heading it is shown under
    std::string name;
    std::string note; // one line
};

// The examples folder's index (gallery.txt, UTF-8): one entry a line, its four fields
// separated by tabs, in the order the gallery shows them. Lines starting with '#', blank lines
// and lines without exactly four non-empty fields are passed over; a file name holding a path
// separator is passed over too, so that the index can only name files of its own folder.
std::vector<GalleryEntry> ParseGalleryIndex(std::string_view text);

// The index's file name inside the examples folder.
inline constexpr std::string_view GalleryIndexName = "gallery.txt";

} // namespace kelvoran
