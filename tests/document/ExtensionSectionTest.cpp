#include "ExtensionSection.h"
#include "DocumentReader.h"
#include "DocumentWriter.h"

#include "DocumentSamples.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvoran {
namespace {

using samples::DefaultDocument;
using samples::TwoSegmentDocument;
using samples::TwoSegmentGenerator;

FigureSettings Snowflake() {
    FigureSettings f;
    f.initiatorSides = 3;
    return f;
}

// Every setting away from its default.
FigureSettings EverythingSet() {
    FigureSettings f;
    f.initiatorSides = 12;
    f.initiatorInward = true;
    f.fill = true;
    f.fillRule = FillRule::NonZero;
    f.fillColor = 0x00563412; // written red first: 123456
    f.gradient = true;
    f.penEndColor = 0x00FFEE01;
    return f;
}

TEST(ExtensionSectionTest, DefaultsWriteThePlainDocument) {
    EXPECT_EQ(WriteDocument(DefaultGenerator(), FigureSettings{}), DefaultDocument);
    EXPECT_EQ(WriteDocument(DefaultGenerator(), FigureSettings{}).size(), 261u);
    EXPECT_EQ(WriteDocument(TwoSegmentGenerator(), FigureSettings{}), TwoSegmentDocument);
    EXPECT_EQ(WriteExtensionSection(FigureSettings{}), "");
}

TEST(ExtensionSectionTest, SectionFollowsTheLastRow) {
    EXPECT_EQ(WriteDocument(DefaultGenerator(), Snowflake()),
              DefaultDocument + "[Kelvoran extensions]\r\ninitiator=3\r\n");
    EXPECT_EQ(WriteExtensionSection(EverythingSet()),
              "[Kelvoran extensions]\r\ninitiator=12\r\ninward=1\r\nfill=nonzero\r\n"
              "fill_color=123456\r\npen_end=01EEFF\r\n");
}

TEST(ExtensionSectionTest, RoundTripsWhole) {
    FigureSettings keptColour; // a second line colour chosen, then switched off
    keptColour.penEndColor = 0x00000000;
    FigureSettings evenOdd;
    evenOdd.fill = true;
    for (const FigureSettings& f :
         {FigureSettings{}, Snowflake(), EverythingSet(), keptColour, evenOdd}) {
        const std::string bytes = WriteDocument(TwoSegmentGenerator(), f);
        const LoadResult r = ParseDocument(bytes);
        ASSERT_EQ(r.error, LoadError::None) << bytes;
        EXPECT_EQ(r.figure, f) << bytes;
        EXPECT_EQ(WriteDocument(r.generator, r.figure), bytes);
    }
}

TEST(ExtensionSectionTest, ReaderTakesEveryKey) {
    const LoadResult r = ParseDocument(
        DefaultDocument +
        "[Kelvoran extensions]\r\nfill=evenodd\r\nfill_color=ff0080\r\ninitiator=6\r\n"
        "inward=1\r\ngradient=0\r\npen_end=00ff00\r\n");
    ASSERT_EQ(r.error, LoadError::None);
    EXPECT_EQ(r.figure.initiatorSides, 6);
    EXPECT_TRUE(r.figure.initiatorInward);
    EXPECT_TRUE(r.figure.fill);
    EXPECT_EQ(r.figure.fillRule, FillRule::EvenOdd);
    EXPECT_EQ(r.figure.fillColor, 0x008000FFu);
    EXPECT_FALSE(r.figure.gradient); // gradient=0 holds even before pen_end
    EXPECT_EQ(r.figure.penEndColor, 0x0000FF00u);
}

TEST(ExtensionSectionTest, UnknownKeysAndOtherLinesAreIgnored) {
    const LoadResult r =
        ParseDocument(DefaultDocument + "[Kelvoran extensions]\r\nsparkle=9\r\n\r\nno equals sign"
                                        "\r\ninitiator=4\r\n");
    ASSERT_EQ(r.error, LoadError::None);
    EXPECT_EQ(r.figure.initiatorSides, 4);
}

TEST(ExtensionSectionTest, TextWithoutTheMarkerStaysIgnored) {
    for (const std::string tail :
         {"initiator=3\r\n", "\r\n[Kelvoran extensions]\r\ninitiator=3\r\n",
          "[kelvoran extensions]\r\ninitiator=3\r\n", "junk\r\ninitiator=99\r\n"}) {
        const LoadResult r = ParseDocument(DefaultDocument + tail);
        ASSERT_EQ(r.error, LoadError::None) << tail;
        EXPECT_EQ(r.figure, FigureSettings{}) << tail;
    }
}

TEST(ExtensionSectionTest, BadValuesRefuseTheDocumentWithTheLine) {
    for (const std::string line :
         {"initiator=0", "initiator=13", "initiator=3x", "initiator=+3", "initiator=", "inward=yes",
          "inward=2", "fill=on", "fill=EvenOdd", "fill_color=12345", "fill_color=12345G",
          "pen_end=#00FF00", "gradient=true"}) {
        const LoadResult r = ParseDocument(
            DefaultDocument + "[Kelvoran extensions]\r\ninitiator=5\r\n" + line + "\r\n");
        EXPECT_EQ(r.error, LoadError::BadExtension) << line;
        EXPECT_EQ(r.detail, line);
    }
}

} // namespace
} // namespace kelvoran
