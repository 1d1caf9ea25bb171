#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

// Reads an enhanced metafile's records as a reader does, independently of the writer: the
// little-endian fields by their MS-EMF offsets.
namespace kelvoran::picturetest {

struct EmfRecord {
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    qsizetype offset = 0;
};

inline std::uint32_t U32(const QByteArray& b, qsizetype at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    }
    return v;
}
inline std::int32_t I32(const QByteArray& b, qsizetype at) {
    return static_cast<std::int32_t>(U32(b, at));
}
inline std::uint16_t U16(const QByteArray& b, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                      (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

// The records one after the other, as far as their sizes lead.
inline std::vector<EmfRecord> EmfRecords(const QByteArray& bytes) {
    std::vector<EmfRecord> out;
    qsizetype at = 0;
    while (at + 8 <= bytes.size()) {
        EmfRecord r{U32(bytes, at), U32(bytes, at + 4), at};
        out.push_back(r);
        if (r.size < 8) {
            break;
        }
        at += r.size;
    }
    return out;
}

// What decides where a reader puts the picture: the header's frame (0.01 mm, inclusive) and
// reference device, and the mapping set before the first drawing record.
struct EmfPlacement {
    std::int32_t frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
    std::int32_t boundsLeft = 0, boundsTop = 0, boundsRight = 0, boundsBottom = 0;
    std::int32_t devicePixelsX = 0, devicePixelsY = 0;
    std::int32_t deviceMmX = 0, deviceMmY = 0;
    std::int32_t deviceMicrometersX = 0, deviceMicrometersY = 0;
    std::uint32_t mapMode = 1; // MM_TEXT until a record says otherwise
    std::int32_t windowX = 1, windowY = 1;
    std::int32_t viewportX = 1, viewportY = 1;
};

inline EmfPlacement ReadPlacement(const QByteArray& bytes) {
    EmfPlacement p;
    p.boundsLeft = I32(bytes, 8);
    p.boundsTop = I32(bytes, 12);
    p.boundsRight = I32(bytes, 16);
    p.boundsBottom = I32(bytes, 20);
    p.frameLeft = I32(bytes, 24);
    p.frameTop = I32(bytes, 28);
    p.frameRight = I32(bytes, 32);
    p.frameBottom = I32(bytes, 36);
    p.devicePixelsX = I32(bytes, 72);
    p.devicePixelsY = I32(bytes, 76);
    p.deviceMmX = I32(bytes, 80);
    p.deviceMmY = I32(bytes, 84);
    if (U32(bytes, 4) >= 108) {
        p.deviceMicrometersX = I32(bytes, 100);
        p.deviceMicrometersY = I32(bytes, 104);
    }
    for (const EmfRecord& r : EmfRecords(bytes)) {
        constexpr std::uint32_t SetWindowExtEx = 9, SetViewportExtEx = 11, SetMapMode = 17;
        if (r.type == SetMapMode) {
            p.mapMode = U32(bytes, r.offset + 8);
        } else if (r.type == SetWindowExtEx) {
            p.windowX = I32(bytes, r.offset + 8);
            p.windowY = I32(bytes, r.offset + 12);
        } else if (r.type == SetViewportExtEx) {
            p.viewportX = I32(bytes, r.offset + 8);
            p.viewportY = I32(bytes, r.offset + 12);
        } else if (r.type != 1) {
            break; // the first record that draws or selects
        }
    }
    return p;
}

} // namespace kelvoran::picturetest
