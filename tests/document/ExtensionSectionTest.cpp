/*
 * Tests the extension section, the text that follows the last row. It starts with a "[Kelvoran
 * extensions]" line and has one key=value line per setting that differs from its default.
 * WriteExtensionSection builds it from FigureSettings and DocumentLook and returns an empty string
 * when nothing differs, so WriteDocument then writes the plain document. ParseDocument reads the
 * section back into LoadResult's figure and look. It passes over unknown keys, blank lines and
 * lines without '='. A bad value refuses the whole document with LoadError::BadExtension, and the
 * offending line goes into detail, with control characters escaped and long lines cut. Most tests
 * write, read and write again, expecting the same bytes.
 */
#include "ExtensionSection.h"
#include "DocumentReader.h"
#include "DocumentWriter.h"

#include "DocumentSamples.h"
#include "MessageText.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace kelvoran {
namespace {

using samples::DefaultDocument;
using samples::TwoSegmentDocument;
using samples::TwoSegmentGenerator;

// Only the initiator's side count is changed here.
FigureSettings Snowflake() {
    FigureSettings f;
    f.initiatorSides = 3;
    return f;
}

// Every setting away from its default.
FigureSettings EverythingSet() {
    // Colours are held as 0x00BBGGRR and written red byte first: 0x00FFEE01 becomes 01EEFF.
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

// Default settings add no bytes, so the default document keeps its 261 bytes.
TEST(ExtensionSectionTest, DefaultsWriteThePlainDocument) {
    EXPECT_EQ(WriteDocument(DefaultGenerator(), FigureSettings{}), DefaultDocument);
    EXPECT_EQ(WriteDocument(DefaultGenerator(), FigureSettings{}).size(), 261u);
    EXPECT_EQ(WriteDocument(TwoSegmentGenerator(), FigureSettings{}), TwoSegmentDocument);
    EXPECT_EQ(WriteExtensionSection(FigureSettings{}), "");
}

// The marker follows straight after the last row's CRLF. The keys come in the writer's order:
// initiator, inward, fill, fill_color, pen_end. EverythingSet's gradient gets no line of its own
// here; the pen_end line is all the section holds for it.
TEST(ExtensionSectionTest, SectionFollowsTheLastRow) {
    EXPECT_EQ(WriteDocument(DefaultGenerator(), Snowflake()),
              DefaultDocument + "[Kelvoran extensions]\r\ninitiator=3\r\n");
    EXPECT_EQ(WriteExtensionSection(EverythingSet()),
              "[Kelvoran extensions]\r\ninitiator=12\r\ninward=1\r\nfill=nonzero\r\n"
              "fill_color=123456\r\npen_end=01EEFF\r\n");
}

// Five settings sets are written, read back, compared and written again. They include a second
// line colour of 0 with the gradient off, and a fill with the default rule.
TEST(ExtensionSectionTest, RoundTripsWhole) {
    FigureSettings keptColour; // a second line colour chosen, then switched off
    keptColour.penEndColor = 0x00000000;
    FigureSettings evenOdd;
    evenOdd.fill = true;
    for (const FigureSettings& f :
         {FigureSettings{}, Snowflake(), EverythingSet(), keptColour, evenOdd}) {
        // The same generator is used each time, so any change in the bytes comes from the settings
        // alone.
        const std::string bytes = WriteDocument(TwoSegmentGenerator(), f);
        const LoadResult r = ParseDocument(bytes);
        ASSERT_EQ(r.error, LoadError::None) << bytes;
        EXPECT_EQ(r.figure, f) << bytes;
        EXPECT_EQ(WriteDocument(r.generator, r.figure), bytes);
    }
}

// The keys come in an order unlike the writer's, with lower-case hexadecimal. "ff0080" is read red
// first, so it becomes 0x008000FF.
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

// An unknown key, a blank line and a line without '=' are all passed over, and the known key after
// them is still read.
TEST(ExtensionSectionTest, UnknownKeysAndOtherLinesAreIgnored) {
    const LoadResult r =
        ParseDocument(DefaultDocument + "[Kelvoran extensions]\r\nsparkle=9\r\n\r\nno equals sign"
                                        "\r\ninitiator=4\r\n");
    ASSERT_EQ(r.error, LoadError::None);
    EXPECT_EQ(r.figure.initiatorSides, 4);
}

// The marker must follow the last row at once and match its case exactly. Text without it is never
// parsed, so even initiator=99 there gives no error.
TEST(ExtensionSectionTest, TextWithoutTheMarkerStaysIgnored) {
    for (const std::string tail :
         {"initiator=3\r\n", "\r\n[Kelvoran extensions]\r\ninitiator=3\r\n",
          "[kelvoran extensions]\r\ninitiator=3\r\n", "junk\r\ninitiator=99\r\n"}) {
        const LoadResult r = ParseDocument(DefaultDocument + tail);
        ASSERT_EQ(r.error, LoadError::None) << tail;
        EXPECT_EQ(r.figure, FigureSettings{}) << tail;
    }
}

// Each bad line comes after a good one and still refuses the document. Counts of 0 and 13 fail
// while 3 and 12 pass. Flags must be exactly 0 or 1, fill words are lower case, colours take
// exactly six hexadecimal digits, and signs, a '#' and empty values are refused.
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

// A key given twice takes its last value, as reading the lines in order would: the writer never
// repeats one, and refusing a hand-edited file that does would only lose it.
TEST(ExtensionSectionTest, ARepeatedKeyTakesItsLastValue) {
    // Each case holds the section lines and the settings they should give.
    struct Case {
        const char* lines;
        FigureSettings expected;
    };
    FigureSettings hexagon;
    hexagon.initiatorSides = 6;
    FigureSettings unfilled;
    FigureSettings nonzero;
    nonzero.fill = true;
    nonzero.fillRule = FillRule::NonZero;
    FigureSettings secondEnd;
    secondEnd.gradient = true;
    secondEnd.penEndColor = 0x00FF0000; // 0000FF, red first
    FigureSettings gradientOff;
    gradientOff.penEndColor = 0x0000FF00;
    // In the last case, gradient=0 after pen_end turns the gradient off and keeps the end colour.
    const Case cases[] = {
        {"initiator=3\r\ninitiator=6\r\n", hexagon},
        {"fill=nonzero\r\nfill=off\r\n", unfilled},
        {"fill=evenodd\r\nfill=nonzero\r\n", nonzero},
        {"pen_end=00FF00\r\npen_end=0000FF\r\n", secondEnd},
        {"gradient=1\r\npen_end=00FF00\r\ngradient=0\r\n", gradientOff},
    };
    for (const Case& c : cases) {
        const LoadResult r = ParseDocument(DefaultDocument + "[Kelvoran extensions]\r\n" + c.lines);
        ASSERT_EQ(r.error, LoadError::None) << c.lines;
        EXPECT_EQ(r.figure, c.expected) << c.lines;
        // Saved again, every key is written once.
        const std::string again = WriteDocument(r.generator, r.figure);
        // Written again, the settings give one line per key and read back the same.
        EXPECT_EQ(ParseDocument(again).figure, c.expected) << c.lines;
    }
    // A bad value is refused wherever it stands, even when a good one follows.
    EXPECT_EQ(ParseDocument(DefaultDocument + "[Kelvoran extensions]\r\ninitiator=99\r\n"
                                              "initiator=3\r\n")
                  .error,
              LoadError::BadExtension);
}

// Values are taken as written: nothing is unescaped or trimmed, so escapes and control
// characters are outside every form, and a refused line is shown with them made harmless.
TEST(ExtensionSectionTest, EscapesAndControlCharactersAreRefusedAndShownSafely) {
    struct Case {
        std::string line;
        std::string detail;
    } cases[] = {
        {"fill=\x1B[2J", "fill=\\x1B[2J"},
        {"fill=\x1B]0;owned\x07", "fill=\\x1B]0;owned\\x07"},
        {"fill_color=\x1B[2J\x1B]0;t\x07", "fill_color=\\x1B[2J\\x1B]0;t\\x07"},
        {"pen_end=\\x41\\x42", "pen_end=\\\\x41\\\\x42"},
        {"fill=off\\n", "fill=off\\\\n"},
        {"initiator=3\t", "initiator=3\\t"},
        {"inward=1\xC2\x9B", "inward=1\\u009B"},
        {"gradient=\x7F", "gradient=\\x7F"},
        {std::string("initiator=3\0", 12), "initiator=3\\x00"},
        {"fill=\xE2\x80\xAE"
         "ffo",
         "fill=\\u202Effo"},
    };
    // Every one of these values is outside its key's form, so each line is refused.
    for (const Case& c : cases) {
        const LoadResult r =
            ParseDocument(DefaultDocument + "[Kelvoran extensions]\r\n" + c.line + "\r\n");
        EXPECT_EQ(r.error, LoadError::BadExtension) << c.detail;
        EXPECT_EQ(r.detail, c.detail);
    }
    // Blanks around "=" make another key, which is passed over as unknown keys are.
    const LoadResult spaced =
        ParseDocument(DefaultDocument + "[Kelvoran extensions]\r\ninitiator = 3\r\n");
    // "initiator " with its blank is another key, so the line is passed over and the settings stay
    // at their defaults.
    ASSERT_EQ(spaced.error, LoadError::None);
    EXPECT_EQ(spaced.figure, FigureSettings{});
}

// A line as long as a document may be: refused or passed over as a short one is, and a refused
// one is shown cut to about 200 characters.
TEST(ExtensionSectionTest, AMegabyteLineIsShownCut) {
    const std::string head = DefaultDocument + "[Kelvoran extensions]\r\n";
    // The room makes each test document exactly 2^20 bytes: the heading and the line's CRLF take
    // the rest.
    const std::size_t room = (std::size_t{1} << 20) - head.size() - 2;
    const std::string badValue = "fill_color=" + std::string(room - 11, 'A');
    const LoadResult bad = ParseDocument(head + badValue + "\r\n");
    ASSERT_EQ(bad.error, LoadError::BadExtension);
    // The detail keeps the first MessageDetailCharacters bytes, then an ellipsis and the line's
    // full length in bytes.
    EXPECT_EQ(bad.detail, badValue.substr(0, MessageDetailCharacters) + " \xE2\x80\xA6 (" +
                              std::to_string(badValue.size()) + " bytes in all)");

    const std::string escapes = "pen_end=" + std::string(room - 8, '\x1B');
    const LoadResult controls = ParseDocument(head + escapes + "\r\n");
    ASSERT_EQ(controls.error, LoadError::BadExtension);
    // Each escape byte would take four characters, yet the detail stays short and holds no raw
    // escape byte.
    EXPECT_LT(controls.detail.size(), MessageDetailCharacters + 40);
    EXPECT_EQ(controls.detail.find('\x1B'), std::string::npos);

    const std::string unknown = "sparkle=" + std::string(room - 8, 'x');
    // A megabyte unknown key is passed over, and the key after it is still read.
    const LoadResult passed = ParseDocument(head + unknown + "\r\ninitiator=5\r\n");
    ASSERT_EQ(passed.error, LoadError::None);
    EXPECT_EQ(passed.figure.initiatorSides, 5);
}

// The look a document keeps: the line colour (the start of a colour along the curve), the
// background and the pen width.
DocumentLook EveryLookSet() {
    // Every look field is moved off its default.
    DocumentLook look;
    look.penColor = 0x00123456;        // written red first: 563412
    look.backgroundColor = 0x00FFFFFF; // white
    look.penWidthItem = 0;
    return look;
}

// A plain document reads back with the same look defaults the writer compares against, so it
// round-trips with no section.
TEST(ExtensionSectionTest, LookAtItsDefaultsWritesNothing) {
    EXPECT_EQ(WriteExtensionSection(FigureSettings{}, DocumentLook{}), "");
    EXPECT_EQ(WriteDocument(DefaultGenerator(), FigureSettings{}, DocumentLook{}), DefaultDocument);
    const LoadResult r = ParseDocument(DefaultDocument);
    ASSERT_EQ(r.error, LoadError::None);
    EXPECT_EQ(r.look, DocumentLook{});
    // The defaults, as the window starts with them: dark red on pale orange, item 2.
    EXPECT_EQ(r.look.penColor, 160u);
    EXPECT_EQ(r.look.backgroundColor, 11587839u);
    EXPECT_EQ(r.look.penWidthItem, 2);
}

// The look keys come in the order pen, background, pen_width, and only those that differ are
// written: width item 10 alone gives a single line.
TEST(ExtensionSectionTest, LookIsWrittenWhereItDiffers) {
    EXPECT_EQ(WriteExtensionSection(FigureSettings{}, EveryLookSet()),
              "[Kelvoran extensions]\r\npen=563412\r\nbackground=FFFFFF\r\npen_width=0\r\n");
    DocumentLook wide;
    wide.penWidthItem = 10;
    EXPECT_EQ(WriteDocument(DefaultGenerator(), FigureSettings{}, wide),
              DefaultDocument + "[Kelvoran extensions]\r\npen_width=10\r\n");
}

// Figure keys come before look keys, so pen_end precedes pen. Both colours read back, with the
// gradient set again from the section.
TEST(ExtensionSectionTest, GradientKeepsBothOfItsColours) {
    // The fault this guards: a colour along the curve kept its end but not its start, and the
    // document reopened in other colours.
    FigureSettings gradient;
    gradient.gradient = true;
    gradient.penEndColor = 0x00FF0000; // blue
    DocumentLook green;
    green.penColor = 0x0000FF00;
    const std::string bytes = WriteDocument(TwoSegmentGenerator(), gradient, green);
    EXPECT_EQ(bytes, TwoSegmentDocument + "[Kelvoran extensions]\r\npen_end=0000FF\r\n"
                                          "pen=00FF00\r\n");
    const LoadResult r = ParseDocument(bytes);
    ASSERT_EQ(r.error, LoadError::None);
    EXPECT_TRUE(r.figure.gradient);
    EXPECT_EQ(r.figure.penEndColor, 0x00FF0000u);
    EXPECT_EQ(r.look.penColor, 0x0000FF00u);
}

// Three looks are crossed with two settings sets, and each pair must survive write, read and
// write.
TEST(ExtensionSectionTest, LookRoundTripsWithEveryOtherSetting) {
    DocumentLook blackOnWhite;
    blackOnWhite.penColor = 0;
    blackOnWhite.backgroundColor = 0x00FFFFFF;
    for (const DocumentLook& look : {DocumentLook{}, EveryLookSet(), blackOnWhite}) {
        for (const FigureSettings& f : {FigureSettings{}, EverythingSet()}) {
            const std::string bytes = WriteDocument(TwoSegmentGenerator(), f, look);
            const LoadResult r = ParseDocument(bytes);
            ASSERT_EQ(r.error, LoadError::None) << bytes;
            EXPECT_EQ(r.look, look) << bytes;
            EXPECT_EQ(r.figure, f) << bytes;
            EXPECT_EQ(WriteDocument(r.generator, r.figure, r.look), bytes);
        }
    }
}

// Look keys are read in any order and hexadecimal in either case. "0a0b0c" is read red first into
// 0x000C0B0A.
TEST(ExtensionSectionTest, ReaderTakesTheLookInAnyCaseAndOrder) {
    const LoadResult r = ParseDocument(
        DefaultDocument + "[Kelvoran extensions]\r\npen_width=7\r\nbackground=0a0b0c\r\n"
                          "pen=FfEeDd\r\n");
    ASSERT_EQ(r.error, LoadError::None);
    EXPECT_EQ(r.look.penWidthItem, 7);
    EXPECT_EQ(r.look.backgroundColor, 0x000C0B0Au);
    EXPECT_EQ(r.look.penColor, 0x00DDEEFFu);
}

// pen_width takes plain digits with 0 and 10 accepted and 11 refused. Signs, leading zeros and
// points are refused, and colours need exactly six digits.
TEST(ExtensionSectionTest, BadLookValuesRefuseTheDocumentWithTheLine) {
    for (const std::string line : {"pen=12345", "pen=1234567", "pen=#123456", "background=GGGGGG",
                                   "background=", "pen_width=11", "pen_width=-1", "pen_width=+2",
                                   "pen_width=02", "pen_width=2.0", "pen_width="}) {
        const LoadResult r =
            ParseDocument(DefaultDocument + "[Kelvoran extensions]\r\n" + line + "\r\n");
        EXPECT_EQ(r.error, LoadError::BadExtension) << line;
        EXPECT_EQ(r.detail, line);
    }
}

FigureSettings Rounded(double fraction) {
    FigureSettings f;
    f.cornerRounding = fraction;
    return f;
}

// The rounding is written as the shortest plain decimal that reads back as the same number, and
// only when the corners are rounded at all.
TEST(ExtensionSectionTest, CornerRoundingRoundTrips) {
    // A null written value leaves the bytes unchecked and only the round trip is tested, as for
    // 1/3.
    struct Case {
        double fraction;
        const char* written; // nullptr: the plain document
    };
    const Case cases[] = {
        {0, nullptr},       {0.25, "round=0.25"},      {0.5, "round=0.5"},   {0.1, "round=0.1"},
        {1.0 / 3, nullptr}, {1e-7, "round=0.0000001"}, {0.07, "round=0.07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        const std::string bytes = WriteDocument(TwoSegmentGenerator(), Rounded(c.fraction));
        // A zero rounding writes no section at all.
        if (c.fraction == 0) {
            EXPECT_EQ(bytes, TwoSegmentDocument);
        } else if (c.written != nullptr) {
            EXPECT_EQ(bytes, TwoSegmentDocument + "[Kelvoran extensions]\r\n" + c.written + "\r\n");
        }
        const LoadResult r = ParseDocument(bytes);
        ASSERT_EQ(r.error, LoadError::None) << bytes;
        // The value read must be the very double that was written.
        EXPECT_EQ(r.figure.cornerRounding, c.fraction) << bytes; // the same double, exactly
        EXPECT_EQ(WriteDocument(r.generator, r.figure), bytes);
    }
}

// With every other setting also changed, the round line still appears and the whole set reads back
// equal.
TEST(ExtensionSectionTest, CornerRoundingIsWrittenWithEveryOtherSetting) {
    FigureSettings f = EverythingSet();
    f.cornerRounding = 0.375;
    const std::string bytes = WriteDocument(TwoSegmentGenerator(), f);
    EXPECT_NE(bytes.find("\r\nround=0.375\r\n"), std::string::npos) << bytes;
    const LoadResult r = ParseDocument(bytes);
    ASSERT_EQ(r.error, LoadError::None);
    EXPECT_EQ(r.figure, f);
}

// Leading and trailing zeros are taken, and 0.5 is the largest value accepted.
TEST(ExtensionSectionTest, CornerRoundingReadsPlainDecimalsUpToAHalf) {
    for (const auto& [line, fraction] :
         std::initializer_list<std::pair<const char*, double>>{{"round=0", 0},
                                                               {"round=0.000", 0},
                                                               {"round=00.5", 0.5},
                                                               {"round=0.50", 0.5},
                                                               {"round=0.2", 0.2}}) {
        const LoadResult r =
            ParseDocument(DefaultDocument + "[Kelvoran extensions]\r\n" + line + "\r\n");
        ASSERT_EQ(r.error, LoadError::None) << line;
        EXPECT_EQ(r.figure.cornerRounding, fraction) << line;
    }
    // The reader refuses any sign, including on zero. It also refuses exponents and hexadecimal, a
    // bare or trailing point, a comma, a trailing blank and anything above one half.
    for (const std::string line : {"round=", "round=0.5000001", "round=1", "round=-0.1", "round=-0",
                                   "round=+0.1", "round=.5", "round=0.", "round=5e-1", "round=0,5",
                                   "round=0.25 ", "round=nan", "round=inf", "round=0x1p-2"}) {
        const LoadResult r =
            ParseDocument(DefaultDocument + "[Kelvoran extensions]\r\n" + line + "\r\n");
        EXPECT_EQ(r.error, LoadError::BadExtension) << line;
        EXPECT_EQ(r.detail, line);
    }
}

} // namespace
} // namespace kelvoran
