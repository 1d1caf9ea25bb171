#include "EmfWriter.h"
#include "CurvePicture.h"
#include "EmfRecords.h"
#include "PictureTestSupport.h"
#include "VectorTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

using namespace kelvoran;
using namespace kelvoran::picturetest;

namespace {

class EmfWriterTest : public testing::Test {
protected:
    void SetUp() override {
        line = Curve(5); // 244 points: five polylines
        style.penWidthItem = 4;
        style.bgColor = 0x00B0D0FF;
        style.PenColor = 0x00112233;
        pic =
            std::make_unique<CurvePicture>(CurvePicture::Build(*line, ResetView(630, 624), style));
        bytes = EmfBytes(*pic, SizeOfImageAt96Dpi(630, 8000, 7924));
        records = EmfRecords(bytes);
        ASSERT_FALSE(records.empty());
    }
    std::unique_ptr<Tpolyline> line;
    PictureStyle style;
    std::unique_ptr<CurvePicture> pic;
    QByteArray bytes;
    std::vector<EmfRecord> records;
};

} // namespace

TEST_F(EmfWriterTest, RecordsFollowEachOtherToTheEnd) {
    std::uint64_t total = 0;
    for (const EmfRecord& r : records) {
        EXPECT_EQ(r.size % 4, 0u) << "record " << r.type;
        EXPECT_GE(r.size, 8u);
        total += r.size;
    }
    EXPECT_EQ(total, static_cast<std::uint64_t>(bytes.size()));
    EXPECT_EQ(records.front().type, emf::EMR_HEADER);
    EXPECT_EQ(records.back().type, emf::EMR_EOF);
    EXPECT_EQ(records.back().size, 20u);
    EXPECT_EQ(U32(bytes, records.back().offset + 16), 20u) << "EOF repeats its size";
}

TEST_F(EmfWriterTest, HeaderDescribesTheFile) {
    const qsizetype h = 0;
    EXPECT_EQ(U32(bytes, h + 4), 108u);            // header with both extensions
    EXPECT_EQ(U32(bytes, h + 40), emf::Signature); // " EMF"
    EXPECT_EQ(U32(bytes, h + 44), 0x00010000u);    // version
    EXPECT_EQ(U32(bytes, h + 48), static_cast<std::uint32_t>(bytes.size()));   // nBytes
    EXPECT_EQ(U32(bytes, h + 52), static_cast<std::uint32_t>(records.size())); // nRecords
    EXPECT_EQ(U16(bytes, h + 56), 3u); // handles: 0, brush, pen
    EXPECT_EQ(U16(bytes, h + 58), 0u);
    EXPECT_EQ(U32(bytes, h + 60), 0u); // no description
    EXPECT_EQ(U32(bytes, h + 68), 0u); // no palette
    // Reference device: 8000 units to the frame's 16669 hundredths of a millimetre, square, in
    // lowest terms (16669 = 79 * 211 shares nothing with 800000): 800000 units on 16669 mm,
    // large enough for the frame, and the same in micrometres.
    EXPECT_EQ(I32(bytes, h + 72), 800000);
    EXPECT_EQ(I32(bytes, h + 76), 800000);
    EXPECT_EQ(I32(bytes, h + 80), 16669);
    EXPECT_EQ(I32(bytes, h + 84), 16669);
    EXPECT_EQ(I32(bytes, h + 100), 16669000);
    EXPECT_EQ(I32(bytes, h + 104), 16669000);
    // Frame, inclusive: the image's 630 pixels at 96 dpi in 0.01 mm, 630 * 2540 / 96 =
    // 16668.75, rounded 16669 and so ending at 16668; the height in the picture's proportions,
    // 16669 * 7924 / 8000 = 16510.64, ending at 16510.
    EXPECT_EQ(I32(bytes, h + 24), 0);
    EXPECT_EQ(I32(bytes, h + 28), 0);
    EXPECT_EQ(I32(bytes, h + 32), 16668);
    EXPECT_EQ(I32(bytes, h + 36), 16510);
    // Bounds, inclusive device units: the drawing is clipped to the picture, 8000 x 7924.
    EXPECT_EQ(I32(bytes, h + 8), 0);
    EXPECT_EQ(I32(bytes, h + 12), 0);
    EXPECT_EQ(I32(bytes, h + 16), 7999);
    EXPECT_EQ(I32(bytes, h + 20), 7923);
}

// Right after the header everything is clipped to the picture: the background reaches past
// it, and so may a zoomed curve.
TEST_F(EmfWriterTest, ClipFollowsTheHeader) {
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[1].type, emf::EMR_INTERSECTCLIPRECT);
    EXPECT_EQ(records[1].size, 24u);
    EXPECT_EQ(I32(bytes, records[1].offset + 8), 0);
    EXPECT_EQ(I32(bytes, records[1].offset + 12), 0);
    EXPECT_EQ(I32(bytes, records[1].offset + 16), 8000);
    EXPECT_EQ(I32(bytes, records[1].offset + 20), 7924);
}

TEST_F(EmfWriterTest, BackgroundPenAndPolylines) {
    std::vector<std::uint32_t> types;
    for (const EmfRecord& r : records) {
        types.push_back(r.type);
    }
    std::vector<std::uint32_t> expected = {
        emf::EMR_HEADER,       emf::EMR_INTERSECTCLIPRECT, emf::EMR_CREATEBRUSHINDIRECT,
        emf::EMR_SELECTOBJECT, emf::EMR_SELECTOBJECT,      emf::EMR_RECTANGLE,
        emf::EMR_EXTCREATEPEN, emf::EMR_SELECTOBJECT};
    expected.insert(expected.end(), pic->polylineCount(), emf::EMR_POLYLINE);
    expected.insert(expected.end(), {emf::EMR_SELECTOBJECT, emf::EMR_SELECTOBJECT,
                                     emf::EMR_DELETEOBJECT, emf::EMR_DELETEOBJECT, emf::EMR_EOF});
    ASSERT_EQ(types, expected);

    // After the clip, brush 1: solid, the background colour (COLORREF is 0x00BBGGRR too).
    EXPECT_EQ(U32(bytes, records[2].offset + 8), 1u);
    EXPECT_EQ(U32(bytes, records[2].offset + 12), 0u);
    EXPECT_EQ(U32(bytes, records[2].offset + 16), 0x00B0D0FFu);
    EXPECT_EQ(U32(bytes, records[3].offset + 8), 1u);
    EXPECT_EQ(U32(bytes, records[4].offset + 8), emf::NULL_PEN);
    // The filled rectangle reaches 500 units past the picture.
    EXPECT_EQ(I32(bytes, records[5].offset + 8), 0);
    EXPECT_EQ(I32(bytes, records[5].offset + 12), 0);
    EXPECT_EQ(I32(bytes, records[5].offset + 16), 8500);
    EXPECT_EQ(I32(bytes, records[5].offset + 20), 7924 + 500);
    // Pen 2: geometric, solid, round ends and joins, 40 units wide, the pen colour.
    const qsizetype pen = records[6].offset;
    EXPECT_EQ(U32(bytes, pen + 8), 2u);
    EXPECT_EQ(U32(bytes, pen + 28), emf::PS_GEOMETRIC);
    EXPECT_EQ(U32(bytes, pen + 32), 40u);
    EXPECT_EQ(U32(bytes, pen + 36), 0u);
    EXPECT_EQ(U32(bytes, pen + 40), 0x00112233u);
    EXPECT_EQ(U32(bytes, pen + 48), 0u) << "no style entries";
    EXPECT_EQ(U32(bytes, records[7].offset + 8), 2u);

    // Each polyline: its bounds, its count and its 32-bit points.
    for (int k = 0; k < pic->polylineCount(); ++k) {
        const EmfRecord& r = records[8 + k];
        const auto poly = pic->polyline(k);
        ASSERT_EQ(U32(bytes, r.offset + 24), poly.size());
        ASSERT_EQ(r.size, 28 + 8 * poly.size());
        int l = INT_MAX, t = INT_MAX, rt = INT_MIN, b = INT_MIN;
        for (std::size_t j = 0; j < poly.size(); ++j) {
            EXPECT_EQ(I32(bytes, r.offset + 28 + 8 * j), poly[j].x());
            EXPECT_EQ(I32(bytes, r.offset + 32 + 8 * j), poly[j].y());
            l = std::min(l, poly[j].x());
            t = std::min(t, poly[j].y());
            rt = std::max(rt, poly[j].x());
            b = std::max(b, poly[j].y());
        }
        EXPECT_EQ(I32(bytes, r.offset + 8), l);
        EXPECT_EQ(I32(bytes, r.offset + 12), t);
        EXPECT_EQ(I32(bytes, r.offset + 16), rt);
        EXPECT_EQ(I32(bytes, r.offset + 20), b);
    }
    const std::size_t tail = 8 + pic->polylineCount();
    EXPECT_EQ(U32(bytes, records[tail].offset + 8), emf::BLACK_PEN);
    EXPECT_EQ(U32(bytes, records[tail + 1].offset + 8), emf::WHITE_BRUSH);
    EXPECT_EQ(U32(bytes, records[tail + 2].offset + 8), 1u);
    EXPECT_EQ(U32(bytes, records[tail + 3].offset + 8), 2u);
}

TEST(EmfWriter, ThinnestPenIsCosmeticAndEmptyPicturesAreValid) {
    const auto line = Line({});
    PictureStyle style;
    style.penWidthItem = 0;
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(800, 600), style);
    const QByteArray bytes = EmfBytes(pic, SizeForWidthMm(200, 8000, 6000));
    const std::vector<EmfRecord> records = EmfRecords(bytes);
    ASSERT_EQ(records.size(), 13u); // nothing between the pen and the clean-up
    EXPECT_EQ(records[6].type, emf::EMR_EXTCREATEPEN);
    EXPECT_EQ(U32(bytes, records[6].offset + 28), emf::PS_COSMETIC);
    EXPECT_EQ(U32(bytes, records[6].offset + 32), 1u);
    EXPECT_EQ(U32(bytes, 52), 13u);
    // Frame of 200 x 150 mm, inclusive.
    EXPECT_EQ(I32(bytes, 32), 19999);
    EXPECT_EQ(I32(bytes, 36), 14999);
}

TEST(EmfWriter, WritesTheFileOrSaysItCouldNot) {
    const auto line = Curve(2);
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(400, 300), PictureStyle{});
    QTemporaryDir dir;
    const PhysicalSize size{100, 75};
    ASSERT_TRUE(ExportEmf(pic, size, dir.filePath("a.emf")));
    QFile f(dir.filePath("a.emf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), EmfBytes(pic, size));
    EXPECT_FALSE(ExportEmf(pic, size, dir.filePath("missing/a.emf")));
}

// With the gradient and the fill off, their colours change nothing: the file is the one-pen
// picture the tests above take apart record by record.
TEST(EmfWriter, OptionsOffLeaveTheOnePenPicture) {
    const auto line = Curve(5);
    PictureStyle style;
    PictureStyle other = style;
    other.penEndColor = Rgb(1, 2, 3);
    other.fillColor = Rgb(4, 5, 6);
    other.fillRule = FillRule::NonZero;
    const PhysicalSize size{100, 100};
    const ViewState view = ResetView(630, 624);
    EXPECT_EQ(EmfBytes(CurvePicture::Build(*line, view, other), size),
              EmfBytes(CurvePicture::Build(*line, view, style), size));
}

// Along a gradient every change of colour selects a new pen: at least 64 of them from the pen
// colour to the end colour, each polyline drawn with the pen of its own colour, and only two
// pens alive at a time.
TEST(EmfWriter, GradientIsAPenPerColourStep) {
    const auto line = Curve(8);
    PictureStyle style;
    style.penWidthItem = 3;
    style.PenColor = Rgb(200, 0, 10);
    style.gradient = true;
    style.penEndColor = Rgb(0, 100, 250);
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(630, 624), style);
    const QByteArray bytes = EmfBytes(pic, {100, 100});
    const std::vector<EmfRecord> records = EmfRecords(bytes);
    EXPECT_EQ(U16(bytes, 56), 4u) << "handles: 0, brush, and two pens taking turns";
    std::vector<std::uint32_t> penColours;
    std::uint32_t selected = 0;
    int polylines = 0;
    std::set<std::uint32_t> alive;
    std::map<std::uint32_t, std::uint32_t> colourOf;
    for (const EmfRecord& r : records) {
        if (r.type == emf::EMR_EXTCREATEPEN) {
            const std::uint32_t handle = U32(bytes, r.offset + 8);
            EXPECT_EQ(U32(bytes, r.offset + 32), 30u);
            colourOf[handle] = U32(bytes, r.offset + 40);
            penColours.push_back(colourOf[handle]);
            alive.insert(handle);
            EXPECT_LE(alive.size(), 2u);
        } else if (r.type == emf::EMR_SELECTOBJECT && colourOf.count(U32(bytes, r.offset + 8))) {
            selected = U32(bytes, r.offset + 8);
        } else if (r.type == emf::EMR_DELETEOBJECT) {
            alive.erase(U32(bytes, r.offset + 8));
        } else if (r.type == emf::EMR_POLYLINE) {
            ASSERT_LT(polylines, pic.polylineCount());
            EXPECT_EQ(colourOf[selected], pic.polylineColor(polylines));
            const auto poly = pic.polyline(polylines);
            ASSERT_EQ(U32(bytes, r.offset + 24), poly.size());
            EXPECT_EQ(I32(bytes, r.offset + 28), poly[0].x());
            ++polylines;
        }
    }
    EXPECT_EQ(polylines, pic.polylineCount());
    ASSERT_GE(penColours.size(), 64u);
    EXPECT_EQ(penColours.front(), style.PenColor);
    EXPECT_EQ(penColours.back(), style.penEndColor);
    EXPECT_TRUE(alive.empty() || alive == std::set<std::uint32_t>{1}) << "all deleted at the end";
}

// The fill: its rule, a brush of the fill colour and the square's corners as one polygon,
// before the pen.
TEST(EmfWriter, FillIsAPolygonUnderTheLine) {
    for (FillRule rule : {FillRule::EvenOdd, FillRule::NonZero}) {
        const auto square = Square(1);
        PictureStyle style;
        style.fill = true;
        style.fillRule = rule;
        style.fillColor = Rgb(10, 20, 30);
        // 800 x 600: the corners (0.25, -0.25) and (0.75, 0.25) lie at pixels (300, 500) and
        // (500, 300), picture units times 10.
        const CurvePicture pic = CurvePicture::Build(*square, ResetView(800, 600), style);
        const QByteArray bytes = EmfBytes(pic, {100, 75});
        const std::vector<EmfRecord> records = EmfRecords(bytes);
        std::vector<std::uint32_t> types;
        for (const EmfRecord& r : records) {
            types.push_back(r.type);
        }
        const std::vector<std::uint32_t> head = {
            emf::EMR_HEADER,          emf::EMR_INTERSECTCLIPRECT,   emf::EMR_CREATEBRUSHINDIRECT,
            emf::EMR_SELECTOBJECT,    emf::EMR_SELECTOBJECT,        emf::EMR_RECTANGLE,
            emf::EMR_SETPOLYFILLMODE, emf::EMR_CREATEBRUSHINDIRECT, emf::EMR_SELECTOBJECT,
            emf::EMR_POLYGON,         emf::EMR_EXTCREATEPEN};
        ASSERT_GE(types.size(), head.size());
        EXPECT_EQ(std::vector<std::uint32_t>(types.begin(), types.begin() + 11), head);
        EXPECT_EQ(U16(bytes, 56), 4u);
        EXPECT_EQ(U32(bytes, records[6].offset + 8),
                  rule == FillRule::EvenOdd ? emf::ALTERNATE : emf::WINDING);
        EXPECT_EQ(U32(bytes, records[7].offset + 8), 3u);
        EXPECT_EQ(U32(bytes, records[7].offset + 16), Rgb(10, 20, 30));
        const qsizetype polygon = records[9].offset;
        ASSERT_EQ(U32(bytes, polygon + 24), 5u) << "four corners and the first again";
        const int expected[5][2] = {
            {3000, 5000}, {5000, 5000}, {5000, 3000}, {3000, 3000}, {3000, 5000}};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(I32(bytes, polygon + 28 + 8 * i), expected[i][0]);
            EXPECT_EQ(I32(bytes, polygon + 32 + 8 * i), expected[i][1]);
        }
        EXPECT_EQ(types.back(), emf::EMR_EOF);
    }
}

// Where a reader puts the picture, worked out from the header alone: the frame's width is the
// image's pixels at 96 dpi; logical units are device units (no mapping is set); the device's
// units per millimetre, the same in its whole millimetres and its micrometres, make 8000 units
// exactly the frame's width. Every point of the curve then lies, in millimetres, where the PNG
// has it at 96 dpi (the PNG's pixel is the point's unit times width / 8000, and a pixel is
// 25.4 / 96 mm), within the frame's rounding to 0.01 mm.
TEST(EmfWriter, PictureLandsOnTheFrameWhereThePngHasIt) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{600, 500}, Case{630, 624}, Case{1, 1}, Case{3, 1400},
                         Case{30000, 30000}, Case{1000, 1}, Case{29999, 7}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const auto line = Curve(4);
        const ViewState view = ResetView(c.width, c.height);
        const CurvePicture pic = CurvePicture::Build(*line, view, PictureStyle{});
        const QByteArray bytes = EmfBytes(pic, SizeOfImageAt96Dpi(c.width, 8000, pic.height()));
        const EmfPlacement p = ReadPlacement(bytes);

        // The frame: width * 2540 / 96 hundredths, rounded; the height in the picture's
        // proportions, rounded; inclusive, from the origin.
        const std::int64_t frameWidth = (std::int64_t{c.width} * 2540 + 48) / 96;
        const std::int64_t frameHeight = (frameWidth * pic.height() * 2 + 8000) / 16000;
        EXPECT_EQ(p.frameLeft, 0);
        EXPECT_EQ(p.frameTop, 0);
        EXPECT_EQ(p.frameRight, frameWidth - 1);
        EXPECT_EQ(p.frameBottom, frameHeight - 1);
        // No mapping: a logical unit is a device unit.
        EXPECT_EQ(p.mapMode, 1u);
        // The device: square, its millimetres and micrometres agreeing, and 8000 units across
        // the frame exactly: 8000 * mm / units = frameWidth / 100.
        EXPECT_EQ(p.devicePixelsX, p.devicePixelsY);
        EXPECT_EQ(p.deviceMmX, p.deviceMmY);
        EXPECT_EQ(std::int64_t{p.deviceMicrometersX}, std::int64_t{1000} * p.deviceMmX);
        EXPECT_EQ(std::int64_t{p.deviceMicrometersY}, std::int64_t{1000} * p.deviceMmY);
        EXPECT_EQ(std::int64_t{800000} * p.deviceMmX, frameWidth * p.devicePixelsX);
        // Down the picture the frame agrees to its rounding: MetaHeight units against its
        // height.
        EXPECT_LE(
            std::fabs(100.0L * pic.height() * p.deviceMmY / p.devicePixelsY - (p.frameBottom + 1)),
            0.5L + 1e-9L);
        // The bounds: the picture's rectangle, to which the drawing is clipped.
        EXPECT_EQ(p.boundsLeft, 0);
        EXPECT_EQ(p.boundsTop, 0);
        EXPECT_EQ(p.boundsRight, 7999);
        EXPECT_EQ(p.boundsBottom, pic.height() - 1);

        // Each point in millimetres through the header, against the PNG's pixel at 96 dpi:
        // apart by the frame's rounding to 0.01 mm, and downwards also by what the rounding of
        // MetaHeight stretches the PNG (the EMF keeps the picture's proportions).
        const long double mmPerUnit = static_cast<long double>(p.deviceMmX) / p.devicePixelsX;
        const long double pngStretch =
            std::fabs(static_cast<long double>(c.width) * pic.height() / 8000 - c.height) * 25.4L /
            96;
        for (const QPoint& q : pic.points()) {
            const long double x = q.x(), y = q.y();
            const long double pngX = x * c.width / 8000 * 25.4L / 96;
            const long double pngY = y * c.height / pic.height() * 25.4L / 96;
            const long double reachX = 0.005L * (1 + std::fabs(x) / 8000);
            const long double reachY =
                0.005L * (1 + std::fabs(y) / 8000) + pngStretch * std::fabs(y) / pic.height();
            ASSERT_LE(std::fabs(x * mmPerUnit - pngX), reachX) << q.x();
            ASSERT_LE(std::fabs(y * mmPerUnit - pngY), reachY) << q.y();
        }
    }
    // The case of the issue exactly: 600 x 500 is 158.75 x 132.30 mm, and 8000 units are
    // 158.75 mm.
    const auto line = Curve(2);
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(600, 500), PictureStyle{});
    const EmfPlacement p = ReadPlacement(EmfBytes(pic, SizeOfImageAt96Dpi(600, 8000, 6667)));
    EXPECT_EQ(p.frameRight + 1, 15875);
    EXPECT_EQ(p.frameBottom + 1, 13230);
    EXPECT_EQ(8000 * 100 * std::int64_t{p.deviceMmX}, 15875 * std::int64_t{p.devicePixelsX});
}
