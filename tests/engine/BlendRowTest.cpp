#include "BlendRow.h"
#include "FixedSeedRandom.h"
#include "StrokeKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

using namespace kelvoran;

namespace {

constexpr int One = 1 << StrokeOneShift;

struct Row {
    std::vector<std::int16_t> a, b;
};

} // namespace

// Every share a pixel can hold, alone and summed with a second worker's, both signs, up to the
// ends of 16 bits: the row of eight at a time gives the plain row's colours, pixel for pixel,
// for pens and backgrounds from black to white, and clears the shares of both workers.
TEST(BlendRow, EightAtATimeGivesThePlainColours) {
    struct Colours {
        QRgb pen, background;
    };
    const Colours colourCases[] = {{qRgb(0, 0, 0), qRgb(255, 255, 255)},
                                   {qRgb(255, 255, 255), qRgb(0, 0, 0)},
                                   {qRgb(0, 0, 160), qRgb(255, 255, 255)},
                                   {qRgb(200, 17, 99), qRgb(3, 250, 128)},
                                   {qRgb(77, 77, 77), qRgb(77, 77, 77)}};
    constexpr int Lo = std::numeric_limits<std::int16_t>::min();
    constexpr int Hi = std::numeric_limits<std::int16_t>::max();
    Row plain;
    // Every value from -2 One to 2 One, then the ends of the range.
    for (int v = -2 * One; v <= 2 * One; ++v) {
        plain.a.push_back(static_cast<std::int16_t>(v));
    }
    for (const int v : {Lo, Lo + 1, -One - 1, One + 1, Hi - 1, Hi}) {
        plain.a.push_back(static_cast<std::int16_t>(v));
    }
    // A second worker: sums that cancel, add up past one, and pass the ends of 16 bits.
    testgen::Lcg random(20261217);
    for (std::size_t i = 0; i < plain.a.size(); ++i) {
        const int pick = static_cast<int>(random.Below(4));
        const int v = pick == 0   ? -plain.a[i]
                      : pick == 1 ? static_cast<int>(random.Below(2 * One + 1)) - One
                      : pick == 2 ? (plain.a[i] >= 0 ? Hi : Lo)
                                  : 0;
        plain.b.push_back(static_cast<std::int16_t>(std::clamp(v, Lo, Hi)));
    }
    // Widths that leave a tail of every length after the groups of eight.
    for (const int width : {static_cast<int>(plain.a.size()), 7, 9, 15, 16, 17}) {
        for (const Colours& c : colourCases) {
            for (const bool second : {false, true}) {
                SCOPED_TRACE(testing::Message() << "width " << width << " second " << second
                                                << " pen " << std::hex << c.pen);
                Row slow{std::vector<std::int16_t>(plain.a.begin(), plain.a.begin() + width),
                         std::vector<std::int16_t>(plain.b.begin(), plain.b.begin() + width)};
                Row fast = slow;
                std::vector<QRgb> expected(static_cast<std::size_t>(width));
                std::vector<QRgb> actual(static_cast<std::size_t>(width), 0x12345678);
                BlendRowPlain(slow.a.data(), second ? slow.b.data() : nullptr, expected.data(),
                              width, c.pen, c.background);
                BlendRow(fast.a.data(), second ? fast.b.data() : nullptr, actual.data(), width,
                         c.pen, c.background);
                ASSERT_EQ(actual, expected);
                EXPECT_EQ(fast.a, std::vector<std::int16_t>(static_cast<std::size_t>(width), 0));
                if (second) {
                    EXPECT_EQ(fast.b,
                              std::vector<std::int16_t>(static_cast<std::size_t>(width), 0));
                }
            }
        }
    }
}

// The plain row by hand: coverage by size, clamped to one pixel, to the nearest 1/255.
TEST(BlendRow, PlainRowTakesCoverageBySizeToTheNearestLevel) {
    struct Case {
        int a, b;
        unsigned alpha;
    };
    const Case cases[] = {
        {0, 0, 0},           {One, 0, 255},       {-One, 0, 255},       {One / 2, 0, 128},
        {8, 0, 0},           {9, 0, 1},           {One, One, 255},      {One / 2, -One / 2, 0},
        {-3000, -3000, 255}, {32767, 32767, 255}, {-32768, -32768, 255}};
    const QRgb pen = qRgb(0, 0, 160);
    const QRgb background = qRgb(255, 255, 255);
    for (const Case& c : cases) {
        std::int16_t a = static_cast<std::int16_t>(c.a);
        std::int16_t b = static_cast<std::int16_t>(c.b);
        QRgb out = 0;
        BlendRowPlain(&a, &b, &out, 1, pen, background);
        EXPECT_EQ(out, BlendPixel(pen, background, c.alpha)) << c.a << " + " << c.b;
    }
    EXPECT_EQ(BlendPixel(pen, background, 0), background);
    EXPECT_EQ(BlendPixel(pen, background, 255), pen);
}
