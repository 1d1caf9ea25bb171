#include "EmfWriter.h"

#include "CurvePicture.h"
#include "ExportFile.h"
#include "ViewTransform.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace kelvoran {

namespace {

// Little-endian records, each padded to a multiple of four bytes with its size patched in at
// the end.
class RecordWriter {
public:
    void begin(std::uint32_t type) {
        start_ = bytes_.size();
        u32(type);
        u32(0); // size, patched by end()
    }
    void end() {
        while (bytes_.size() % 4 != 0) {
            bytes_.append('\0');
        }
        patch(start_ + 4, static_cast<std::uint32_t>(bytes_.size() - start_));
        ++records_;
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes_.append(static_cast<char>((v >> (8 * i)) & 0xFFu));
        }
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void u16(std::uint16_t v) {
        bytes_.append(static_cast<char>(v & 0xFFu));
        bytes_.append(static_cast<char>(v >> 8));
    }
    void rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
        i32(l);
        i32(t);
        i32(r);
        i32(b);
    }
    void patch(qsizetype at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes_[at + i] = static_cast<char>((v >> (8 * i)) & 0xFFu);
        }
    }
    qsizetype size() const { return bytes_.size(); }
    std::uint32_t records() const { return records_; }
    QByteArray take() { return std::move(bytes_); }

private:
    QByteArray bytes_;
    qsizetype start_ = 0;
    std::uint32_t records_ = 0;
};

struct Bounds {
    std::int64_t left = LLONG_MAX;
    std::int64_t top = LLONG_MAX;
    std::int64_t right = LLONG_MIN;
    std::int64_t bottom = LLONG_MIN;
    void add(std::int64_t x, std::int64_t y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
};

std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// The reference device: square units, exactly as many per millimetre as the picture has per
// millimetre of the frame, 8000 units across frameWidth hundredths; in whole millimetres and in
// micrometres alike, and where the numbers allow at least as large as the frame.
struct ReferenceDevice {
    std::int32_t units = 0;
    std::int32_t mm = 0;
    std::int32_t micrometres = 0;
};

ReferenceDevice DeviceFor(std::int32_t frameWidth, std::int32_t frameHeight) {
    constexpr std::int64_t Largest = INT_MAX;
    // Units per millimetre: 8000 / (width / 100) = 800000 / width, in lowest terms.
    constexpr std::int64_t UnitsTimesHundredths = std::int64_t{MetaWidth} * 100;
    const std::int64_t width = std::max(frameWidth, 1);
    const std::int64_t common = std::gcd(UnitsTimesHundredths, width);
    const std::int64_t units = UnitsTimesHundredths / common;
    const std::int64_t mm = width / common;
    if (mm * 1000 > Largest) {
        // Wider than the micrometres can say exactly (some two kilometres): the nearest.
        return ReferenceDevice{MetaWidth, static_cast<std::int32_t>((width + 50) / 100),
                               static_cast<std::int32_t>(std::min(width * 10, Largest))};
    }
    const std::int64_t frameMm = (std::max<std::int64_t>(width, frameHeight) + 99) / 100;
    const std::int64_t wanted = (frameMm + mm - 1) / mm;
    const std::int64_t times =
        std::max<std::int64_t>(1, std::min({wanted, Largest / units, Largest / (mm * 1000)}));
    return ReferenceDevice{static_cast<std::int32_t>(units * times),
                           static_cast<std::int32_t>(mm * times),
                           static_cast<std::int32_t>(mm * times * 1000)};
}

} // namespace

QByteArray EmfBytes(const CurvePicture& picture, const PhysicalSize& size) {
    using namespace emf;
    const QRect background = picture.backgroundRect();
    const int pen = picture.penWidth();

    // What the drawing covers, inclusive, in device units: the background (a rectangle filled
    // without outline leaves out its right and bottom edges) and every line with half its pen.
    Bounds bounds;
    bounds.add(background.left(), background.top());
    bounds.add(background.left() + background.width() - 1,
               background.top() + background.height() - 1);
    const std::int64_t halfPen = pen / 2 + 1;
    for (const QPoint& p : picture.points()) {
        bounds.add(p.x() - halfPen, p.y() - halfPen);
        bounds.add(p.x() + halfPen, p.y() + halfPen);
    }

    const std::int32_t frameWidth = MmToHundredths(size.widthMm);
    // The height in the picture's proportions from the width as written, so that the device's
    // one scale puts the picture's bottom on the frame's too (the size's own height is the same
    // before the width is rounded).
    const std::int32_t frameHeight = static_cast<std::int32_t>(std::min<std::int64_t>(
        (std::int64_t{frameWidth} * std::max(picture.height(), 0) * 2 + MetaWidth) /
            (2 * MetaWidth),
        INT_MAX));
    const ReferenceDevice device = DeviceFor(frameWidth, frameHeight);

    // Everything is clipped to the picture, as on the screen: a zoomed curve and the
    // background's margin reach past it. Readers that put the bounds' corner on the frame's
    // then find the picture where the frame says.
    bounds.left = std::max<std::int64_t>(bounds.left, 0);
    bounds.top = std::max<std::int64_t>(bounds.top, 0);
    bounds.right = std::min<std::int64_t>(bounds.right, MetaWidth - 1);
    bounds.bottom = std::min<std::int64_t>(bounds.bottom, picture.height() - 1);

    RecordWriter w;
    w.begin(EMR_HEADER);
    w.rect(Clamp32(bounds.left), Clamp32(bounds.top), Clamp32(bounds.right),
           Clamp32(bounds.bottom));
    // The frame is inclusive-inclusive, as readers take it: W hundredths end at W - 1.
    w.rect(0, 0, std::max(frameWidth, 1) - 1, std::max(frameHeight, 1) - 1);
    w.u32(Signature);
    w.u32(0x00010000); // version
    const qsizetype bytesAt = w.size();
    w.u32(0); // bytes, patched below
    const qsizetype recordsAt = w.size();
    w.u32(0); // records, patched below
    // Handles: the reserved index 0, the brush and the pen, then the fill's brush and a second
    // pen that takes turns with the first along a gradient.
    const std::uint32_t fillBrush = 3;
    const std::uint32_t spareHandle = picture.filled() ? 4 : 3;
    w.u16(static_cast<std::uint16_t>(3 + (picture.filled() ? 1 : 0) +
                                     (picture.hasGradient() ? 1 : 0)));
    w.u16(0); // reserved
    w.u32(0); // description: none
    w.u32(0); // its offset
    w.u32(0); // palette entries
    w.i32(device.units);
    w.i32(device.units);
    w.i32(device.mm);
    w.i32(device.mm);
    w.u32(0); // pixel format: none
    w.u32(0); // its offset
    w.u32(0); // not OpenGL
    w.i32(device.micrometres);
    w.i32(device.micrometres);
    w.end();

    w.begin(EMR_INTERSECTCLIPRECT);
    w.rect(0, 0, MetaWidth, picture.height());
    w.end();

    // The background: a solid brush, no pen.
    w.begin(EMR_CREATEBRUSHINDIRECT);
    w.u32(1);                               // handle
    w.u32(0);                               // BS_SOLID
    w.u32(picture.bgColor() & 0x00FFFFFFu); // COLORREF is 0x00BBGGRR as well
    w.u32(0);                               // hatch
    w.end();
    w.begin(EMR_SELECTOBJECT);
    w.u32(1);
    w.end();
    w.begin(EMR_SELECTOBJECT);
    w.u32(NULL_PEN);
    w.end();
    w.begin(EMR_RECTANGLE);
    w.rect(background.left(), background.top(), background.left() + background.width(),
           background.top() + background.height());
    w.end();

    // The fill of a closed figure under the line: its rule, a solid brush, one polygon, still
    // without outline.
    if (picture.filled()) {
        const std::vector<QPoint>& polygon = picture.fillPolygon();
        w.begin(EMR_SETPOLYFILLMODE);
        w.u32(picture.fillRule() == FillRule::EvenOdd ? ALTERNATE : WINDING);
        w.end();
        w.begin(EMR_CREATEBRUSHINDIRECT);
        w.u32(fillBrush);
        w.u32(0); // BS_SOLID
        w.u32(picture.fillColor() & 0x00FFFFFFu);
        w.u32(0); // hatch
        w.end();
        w.begin(EMR_SELECTOBJECT);
        w.u32(fillBrush);
        w.end();
        Bounds b;
        for (const QPoint& p : polygon) {
            b.add(p.x(), p.y());
        }
        w.begin(EMR_POLYGON);
        w.rect(Clamp32(b.left), Clamp32(b.top), Clamp32(b.right), Clamp32(b.bottom));
        w.u32(static_cast<std::uint32_t>(polygon.size()));
        for (const QPoint& p : polygon) {
            w.i32(p.x());
            w.i32(p.y());
        }
        w.end();
    }

    // The pen: solid with round ends and joins, its width in logical units; width 0 is the
    // thinnest line the device draws, a cosmetic pen (whose width must be given as 1).
    auto createPen = [&](std::uint32_t handle, std::uint32_t colour) {
        w.begin(EMR_EXTCREATEPEN);
        w.u32(handle);
        w.u32(0); // no brush bitmap: its offset and size,
        w.u32(0);
        w.u32(0); // and the offset and size of its bits
        w.u32(0);
        w.u32(pen > 0 ? PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND
                      : PS_COSMETIC | PS_SOLID);
        w.u32(pen > 0 ? static_cast<std::uint32_t>(pen) : 1u);
        w.u32(0); // BS_SOLID
        w.u32(colour & 0x00FFFFFFu);
        w.u32(0); // hatch
        w.u32(0); // no style entries,
        w.u32(0); // though some readers expect room for one
        w.end();
        w.begin(EMR_SELECTOBJECT);
        w.u32(handle);
        w.end();
    };
    std::uint32_t penHandle = 2;
    std::uint32_t penColour = picture.polylineColor(0);
    createPen(penHandle, penColour);

    for (int k = 0; k < picture.polylineCount(); ++k) {
        // Along a gradient each new colour is a new pen, the one before deleted once replaced.
        if (picture.polylineColor(k) != penColour) {
            penColour = picture.polylineColor(k);
            const std::uint32_t next = penHandle == 2 ? spareHandle : 2;
            createPen(next, penColour);
            w.begin(EMR_DELETEOBJECT);
            w.u32(penHandle);
            w.end();
            penHandle = next;
        }
        const std::span<const QPoint> line = picture.polyline(k);
        Bounds b;
        for (const QPoint& p : line) {
            b.add(p.x(), p.y());
        }
        w.begin(EMR_POLYLINE);
        w.rect(Clamp32(b.left), Clamp32(b.top), Clamp32(b.right), Clamp32(b.bottom));
        w.u32(static_cast<std::uint32_t>(line.size()));
        for (const QPoint& p : line) {
            w.i32(p.x());
            w.i32(p.y());
        }
        w.end();
    }

    // Stock objects back in, then the picture's own ones deleted.
    w.begin(EMR_SELECTOBJECT);
    w.u32(BLACK_PEN);
    w.end();
    w.begin(EMR_SELECTOBJECT);
    w.u32(WHITE_BRUSH);
    w.end();
    w.begin(EMR_DELETEOBJECT);
    w.u32(1);
    w.end();
    w.begin(EMR_DELETEOBJECT);
    w.u32(penHandle);
    w.end();
    if (picture.filled()) {
        w.begin(EMR_DELETEOBJECT);
        w.u32(fillBrush);
        w.end();
    }
    w.begin(EMR_EOF);
    w.u32(0);  // palette entries
    w.u32(16); // their offset
    w.u32(20); // this record's size again
    w.end();

    w.patch(recordsAt, w.records());
    w.patch(bytesAt, static_cast<std::uint32_t>(w.size()));
    return w.take();
}

bool ExportEmf(const CurvePicture& picture, const PhysicalSize& size, const QString& path) {
    return WriteWholeFile(path, EmfBytes(picture, size));
}

} // namespace kelvoran
