/*
 * Runs ParseDocument on in-memory text. Accepted input rebuilds a Generator that is compared field
 * by field, refusals are checked by their LoadError, and DescribeLoadError texts and round trips
 * through WriteDocument are checked as well. The documents follow a fixed layout: a header, a
 * label, a line with the first and last point, a label, the count, a label, then count + 1 rows.
 * Row i holds normalized point i and rule i + 1 as side and order, and the reader lays the points
 * back onto the chord between the first and last points, so GenPoints comes from UnitPoints and
 * the chord.
 */
#include "DocumentReader.h"
#include "DocumentWriter.h"
#include "LoadErrorText.h"

#include "DocumentSamples.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace kelvoran {
namespace {

using samples::DefaultDocument;
using samples::ReplaceAll;

// A document with the usual labels and the given data lines, each ended by CR LF.
std::string MakeDocument(const std::string& line3, const std::string& count,
                         std::initializer_list<std::string> rows) {
    // The reader skips label lines unread, so their text here only keeps the layout readable.
    std::string text = "Kelvoran\r\nFirstPoint , LastPoint\r\n" + line3 + "\r\nCount of Data\r\n" +
                       count + "\r\nData\r\n";
    for (const std::string& row : rows) {
        text += row + "\r\n";
    }
    return text;
}

void ExpectSameGenerator(const Generator& actual, const Generator& expected) {
    ASSERT_EQ(actual.GenNo, expected.GenNo);
    // Points are compared only up to GenNo, but rules are compared over every slot up to
    // MaxSegments + 1, so unused rule slots must match too.
    for (int i = 0; i <= expected.GenNo; ++i) {
        EXPECT_EQ(actual.GenPoints[i].x, expected.GenPoints[i].x) << "point " << i;
        EXPECT_EQ(actual.GenPoints[i].y, expected.GenPoints[i].y) << "point " << i;
        EXPECT_EQ(actual.UnitPoints[i].x, expected.UnitPoints[i].x) << "unit point " << i;
        EXPECT_EQ(actual.UnitPoints[i].y, expected.UnitPoints[i].y) << "unit point " << i;
    }
    for (int k = 1; k <= MaxSegments + 1; ++k) {
        EXPECT_EQ(actual.LineAttr[k], expected.LineAttr[k]) << "rule " << k;
    }
}

Generator Loaded(const std::string& bytes) {
    const LoadResult r = ParseDocument(bytes);
    // EXPECT rather than ASSERT, so the generator is still returned and the caller's comparison
    // reports the details.
    EXPECT_EQ(r.error, LoadError::None);
    return r.generator;
}

TEST(DocumentReader, DefaultDocumentLoadsAsTheDefaultGenerator) {
    ExpectSameGenerator(Loaded(DefaultDocument), DefaultGenerator());
}

TEST(DocumentReader, TwoSegmentDocumentRebuildsItsPoints) {
    ExpectSameGenerator(Loaded(samples::TwoSegmentDocument), samples::TwoSegmentGenerator());
}

TEST(DocumentReader, HeaderMustBeExactlyKelvoran) {
    // The body begins after the first LF, so every header below is paired with the same remaining
    // document.
    const std::string body = DefaultDocument.substr(DefaultDocument.find('\n') + 1);
    // Any change of case, spacing, tab, leading bytes or suffix is refused. The header must match
    // exactly.
    const char* rejected[] = {"kelvoran",  "Kelvoran ",  "\xef\xbb\xbfKelvoran",
                              " Kelvoran", "Kelvoran\t", "KELVORAN",
                              "Kelvoran2", "Kelvo ran",  ""};
    for (const char* header : rejected) {
        EXPECT_EQ(ParseDocument(std::string(header) + "\r\n" + body).error, LoadError::BadHeader)
            << header;
    }
    EXPECT_EQ(ParseDocument("").error, LoadError::BadHeader);
    EXPECT_EQ(ParseDocument("Kelvor").error, LoadError::BadHeader);

    // A carriage return not followed by a line feed is dropped from the line.
    const char* accepted[] = {"Kelvoran\r\n", "Kelvoran\n", "Kelvoran\r\r\n", "Kel\rvoran\n"};
    for (const char* header : accepted) {
        ExpectSameGenerator(Loaded(header + body), DefaultGenerator());
    }
}

TEST(DocumentReader, LineFeedsAloneWorkLikeCarriageReturnLineFeed) {
    ExpectSameGenerator(Loaded(ReplaceAll(samples::TwoSegmentDocument, "\r\n", "\n")),
                        samples::TwoSegmentGenerator());
}

TEST(DocumentReader, ShortHandWrittenFormLoadsAsDefault) {
    // One segment from (0, 0) to (1, 0), with both rows carrying rule (1, 1).
    const std::string text = "Kelvoran\nFirstPoint , LastPoint\n0 0 1 0\nCount of Data\n1\n"
                             "Data\n0 0 1 1\n1 0 1 1\n";
    ExpectSameGenerator(Loaded(text), DefaultGenerator());
}

TEST(DocumentReader, LabelLinesAreNotLookedAt) {
    std::string text = ReplaceAll(samples::TwoSegmentDocument, "FirstPoint , LastPoint", "x y z");
    text = ReplaceAll(text, "Count of Data", "");
    // Once the count label has become empty, this replacement hits only the last label. That line
    // turns into numbers, which are still skipped as a label.
    text = ReplaceAll(text, "Data\r\n", "9 9 9 9\r\n");
    ExpectSameGenerator(Loaded(text), samples::TwoSegmentGenerator());
}

TEST(DocumentReader, FirstAndLastPointMaySpanTwoLines) {
    // The rest of the line with the fourth number is skipped, and the next line is the label.
    const std::string text =
        MakeDocument("2 1\r\n4 1 anything", "2", {"0 0 0 1", "0.5 0.5 1 -1", "1 0 1 1"});
    ExpectSameGenerator(Loaded(text), samples::TwoSegmentGenerator());
}

TEST(DocumentReader, RestOfEachDataLineIsSkipped) {
    const std::string text =
        MakeDocument("2 1 4 1 99 99", "2 99", {"0 0 0 1 99", "0.5 0.5 1 -1 99", "1 0 1 1 99 99"});
    ExpectSameGenerator(Loaded(text), samples::TwoSegmentGenerator());
}

TEST(DocumentReader, ValuesMissingAtTheEndReadAsZero) {
    // The default document without the last integer: the spare rule's order becomes 0.
    const std::string text = DefaultDocument.substr(0, DefaultDocument.size() - 3) + "\r\n";
    Generator expected = DefaultGenerator();
    expected.LineAttr[2].order = 0;
    ExpectSameGenerator(Loaded(text), expected);

    // Without any rows every normalized point is (0, 0), so the rebuilt chord has no length.
    EXPECT_EQ(ParseDocument(MakeDocument("0 0 1 0", "1", {})).error, LoadError::ZeroChord);
    // With only a header, the missing count reads as 0, which is outside the allowed range.
    EXPECT_EQ(ParseDocument("Kelvoran\r\n").error, LoadError::BadCount);
}

TEST(DocumentReader, ControlZEndsTheFile) {
    ExpectSameGenerator(Loaded(DefaultDocument + "\x1a" + "garbage\r\n"), DefaultGenerator());

    // Control-Z placed before the last integer stops reading there, with the same result as
    // leaving the integer out.
    const std::string cut = DefaultDocument.substr(0, DefaultDocument.size() - 3) + "\x1a" +
                            DefaultDocument.substr(DefaultDocument.size() - 3);
    Generator expected = DefaultGenerator();
    expected.LineAttr[2].order = 0;
    ExpectSameGenerator(Loaded(cut), expected);
}

TEST(DocumentReader, OverlongTokensAreCutAndContinueAsTheNextToken) {
    // 65 characters: 64 make the first x and the last character is the first y.
    const std::string line3 = std::string(63, '0') + "1" + "2 3 4 5";
    // 33 characters: the count is the first 32, the last one lies in the skipped rest.
    const std::string count = std::string(31, '0') + "2" + "0";
    // The side of the middle row runs straight into its order.
    const std::string middle = "0.5 0.5 " + std::string(31, '0') + "1" + "-1";
    const Generator g = Loaded(MakeDocument(line3, count, {"0 0 0 1", middle, "1 0 1 1"}));

    // Traced: 63 zeros and "1" give x = 1 and "2" gives y = 2. The next pair (3, 4) is the last
    // point, and "5" lies in the skipped rest. The count is 2, and the side reads 1 with order -1.
    ASSERT_EQ(g.GenNo, 2);
    EXPECT_EQ(g.GenPoints[0].x, 1);
    EXPECT_EQ(g.GenPoints[0].y, 2);
    EXPECT_EQ(g.GenPoints[2].x, 3);
    EXPECT_EQ(g.GenPoints[2].y, 4);
    EXPECT_EQ(g.LineAttr[2], MakeAttr(1, -1));
}

TEST(DocumentReader, InvalidTokensReadAsTheirLeadingNumberOrZero) {
    // "12abc" is 12, "+Inf" and "Nan" are 0.
    const Generator g =
        Loaded(MakeDocument("12abc +Inf 20 Nan", "1x", {"0 0 1 1", "1 0 -1abc junk"}));
    ASSERT_EQ(g.GenNo, 1);
    EXPECT_EQ(g.GenPoints[0].x, 12);
    EXPECT_EQ(g.GenPoints[0].y, 0);
    EXPECT_EQ(g.GenPoints[1].x, 20);
    EXPECT_EQ(g.GenPoints[1].y, 0);
    EXPECT_EQ(g.LineAttr[2], MakeAttr(-1, 0));
}

TEST(DocumentReader, RulesAreKeptAsWritten) {
    const Generator g =
        Loaded(MakeDocument("0 0 1 0", "2", {"0 0 2 0", "0.5 0.5 -1 7", "1 0 0 -1"}));
    // Values outside -1..1, such as 2 and 7, are kept unchanged.
    EXPECT_EQ(g.LineAttr[1], MakeAttr(2, 0));
    EXPECT_EQ(g.LineAttr[2], MakeAttr(-1, 7));
    EXPECT_EQ(g.LineAttr[3], MakeAttr(0, -1));
}

TEST(DocumentReader, CountsOutsideOneToTwentyAreRefused) {
    // The list covers the range edges, 32-bit extremes, a value too big for 32 bits, text, and an
    // empty count.
    const char* counts[] = {"0", "21", "-1", "2147483647", "-2147483648", "99999999999", "abc", ""};
    for (const char* count : counts) {
        EXPECT_EQ(ParseDocument(MakeDocument("0 0 1 0", count, {"0 0 1 1", "1 0 1 1"})).error,
                  LoadError::BadCount)
            << count;
    }
}

TEST(DocumentReader, TwentySegmentsAreAccepted) {
    // Twenty-one rows for twenty segments. The last row's rule lands in LineAttr[21], which is
    // GenNo + 1.
    std::initializer_list<std::string> rows = {
        "0 0 1 1",   "0.05 0.1 1 1", "0.1 0 1 1", "0.15 0.1 1 1", "0.2 0 1 1", "0.25 0.1 1 1",
        "0.3 0 1 1", "0.35 0.1 1 1", "0.4 0 1 1", "0.45 0.1 1 1", "0.5 0 1 1", "0.55 0.1 1 1",
        "0.6 0 1 1", "0.65 0.1 1 1", "0.7 0 1 1", "0.75 0.1 1 1", "0.8 0 1 1", "0.85 0.1 1 1",
        "0.9 0 1 1", "0.95 0.1 1 1", "1 0 -1 -1"};
    const Generator g = Loaded(MakeDocument("0 0 1 0", "20", rows));
    ASSERT_EQ(g.GenNo, 20);
    EXPECT_EQ(g.GenPoints[19].x, 0.95L);
    EXPECT_EQ(g.GenPoints[19].y, 0.1L);
    EXPECT_EQ(g.LineAttr[21], MakeAttr(-1, -1));
}

TEST(DocumentReader, NonFiniteCoordinatesAreRefused) {
    const std::string rows[] = {"0 0 1 1", "1 0 1 1"};
    auto doc = [&](const std::string& line3, const std::string& row0, const std::string& row1) {
        return MakeDocument(line3, "1", {row0, row1});
    };
    // Read as infinities.
    EXPECT_EQ(ParseDocument(doc("1e5000 0 1 0", rows[0], rows[1])).error, LoadError::NonFinite);
    EXPECT_EQ(ParseDocument(doc("0 0 1 -1e5000", rows[0], rows[1])).error, LoadError::NonFinite);
    EXPECT_EQ(ParseDocument(doc("0 0 1 0", rows[0], "1 1e9999 1 1")).error, LoadError::NonFinite);
    // Finite when read, infinite once laid on the chord.
    EXPECT_EQ(ParseDocument(doc("0 0 1e4000 0", rows[0], "1e1000 0 1 1")).error,
              LoadError::NonFinite);
    // An overflow to infinity is not the "+Inf" text, which reads as 0.
    EXPECT_EQ(ParseDocument(doc("+Inf 0 1 0", rows[0], rows[1])).error, LoadError::None);
}

TEST(DocumentReader, ChordsThatDoNotNormalizeAreRefusedWithTheirReason) {
    // Normalizing divides by the squared chord length, which leaves the extended range (about
    // 1e-4951 to 1e4932) for chords beyond about 1e2466 or below about 1e-2466.
    struct Case {
        const char* what;
        std::string document;
        LoadError error;
    };
    const std::vector<Case> cases = {
        {"first and last point coincide", MakeDocument("3 4 3 4", "1", {"0 0 1 1", "1 0 1 1"}),
         LoadError::ZeroChord},
        {"the rows bring the last point back onto the first",
         MakeDocument("0 0 1 0", "2", {"0 0 1 1", "0.5 1 1 1", "0 0 1 1"}), LoadError::ZeroChord},
        {"a chord of 1e-3000", MakeDocument("0 0 1e-3000 0", "1", {"0 0 1 1", "1 0 1 1"}),
         LoadError::ChordTooShort},
        {"a chord of 1e-4900", MakeDocument("0 0 1e-4900 0", "1", {"0 0 1 1", "1 0 1 1"}),
         LoadError::ChordTooShort},
        {"a vertical chord of 1e-2500", MakeDocument("0 0 0 1e-2500", "1", {"0 0 1 1", "1 0 1 1"}),
         LoadError::ChordTooShort},
        {"a chord of 1e4000", MakeDocument("0 0 1e4000 0", "1", {"0 0 1 1", "1 0 1 1"}),
         LoadError::ChordTooLong},
        {"a chord of -1e2500 in y", MakeDocument("0 0 0 -1e2500", "1", {"0 0 1 1", "1 0 1 1"}),
         LoadError::ChordTooLong},
        {"the rows stretch a unit chord to 1e3000",
         MakeDocument("0 0 1 0", "1", {"0 0 1 1", "1e3000 0 1 1"}), LoadError::ChordTooLong},
        // Chord 1e2000 (squared 1e4000) with a point at 1e3000: chord times point is 1e5000.
        {"a point too far for its chord",
         MakeDocument("0 0 1e2000 0", "2", {"0 0 1 1", "1e1000 0 1 1", "1 0 1 1"}),
         LoadError::PointTooFar},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDocument(c.document).error, c.error) << c.what;
    }
}

TEST(DocumentReader, EveryRefusalHasItsOwnReason) {
    const LoadError errors[] = {LoadError::Unreadable,    LoadError::BadHeader,
                                LoadError::BadCount,      LoadError::NonFinite,
                                LoadError::ZeroChord,     LoadError::ChordTooLong,
                                LoadError::ChordTooShort, LoadError::PointTooFar,
                                LoadError::TooLarge,      LoadError::BadExtension};
    std::set<std::string> reasons;
    // insert(...).second is false for a text already seen, so two errors sharing a reason fail the
    // test.
    for (const LoadError e : errors) {
        const std::string reason = DescribeLoadError(e);
        EXPECT_FALSE(reason.empty());
        EXPECT_TRUE(reasons.insert(reason).second) << reason;
    }
    EXPECT_EQ(DescribeLoadError(LoadError::ZeroChord), "the first and last points coincide");
}

TEST(DocumentReader, ChordBelowTheWrittenResolutionIsRefusedByTheRowsAndKeptByTheExactPoints) {
    // Both ends are written as 1.00000000000000E+0000.
    Generator g;
    InitGenerator(g);
    // The two ends are 2^-60 apart, below what 15 written digits can tell apart.
    g.GenPoints[0] = PointE(1 - 0x1p-60L, 0);
    g.GenPoints[1] = PointE(1, 0);
    ASSERT_TRUE(NormalizeGenerator(g));
    const std::string written = WriteDocument(g);
    // The rows alone lose the difference and meet at the first point. The full written text
    // evidently carries more, because loading it gives back g exactly.
    EXPECT_EQ(ParseDocument(samples::RowsOf(written)).error, LoadError::ZeroChord);
    ExpectSameGenerator(Loaded(written), g);
}

TEST(DocumentReader, RoundTripKeepsEveryBitAndTheRowsAloneFifteenDigitValues) {
    // A unit chord: the normalized points are the points, and loading lays them back exactly.
    Generator g;
    InitGenerator(g);
    g.GenNo = 3;
    g.GenPoints[1] = PointE(1.0L / 3, 1.0L / 7);
    g.GenPoints[2] = PointE(2.0L / 3, -1.0L / 7);
    g.GenPoints[3] = PointE(1, 0);
    g.LineAttr[1] = MakeAttr(0, 1);
    g.LineAttr[2] = MakeAttr(-1, -1);
    g.LineAttr[3] = MakeAttr(-1, 1);
    g.LineAttr[4] = MakeAttr(1, -1);
    NormalizeGenerator(g);

    const std::string written = WriteDocument(g);
    ExpectSameGenerator(Loaded(written), g);
    // The rows alone.
    const Generator back = Loaded(samples::RowsOf(written));
    Generator expected = g;
    // Values rounded to 15 significant digits, for example 1/7 becomes 0.142857142857143.
    expected.GenPoints[1] = PointE(0.333333333333333L, 0.142857142857143L);
    expected.GenPoints[2] = PointE(0.666666666666667L, -0.142857142857143L);
    // With a unit chord the laid-back points equal the normalized ones.
    expected.UnitPoints = expected.GenPoints;
    ExpectSameGenerator(back, expected);
}

TEST(DocumentReader, RoundTripOfATiltedChordAgreesToTheLastPlaces) {
    Generator g;
    InitGenerator(g);
    g.GenNo = 2;
    g.GenPoints[0] = PointE(0.1L, 0.2L);
    g.GenPoints[1] = PointE(0.35L, 0.9L);
    g.GenPoints[2] = PointE(0.7L, -0.3L);
    g.LineAttr[1] = MakeAttr(-1, 1);
    g.LineAttr[2] = MakeAttr(1, -1);
    g.LineAttr[3] = MakeAttr(0, -1);
    NormalizeGenerator(g);

    const std::string written = WriteDocument(g);
    ExpectSameGenerator(Loaded(written), g);
    // The rows alone.
    const Generator back = Loaded(samples::RowsOf(written));
    ASSERT_EQ(back.GenNo, 2);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(back.LineAttr[k], g.LineAttr[k]);
    }
    // The first point comes back exact, while the last, rebuilt from the chord, only agrees within
    // 1e-17.
    EXPECT_EQ(back.GenPoints[0].x, 0.1L);
    EXPECT_EQ(back.GenPoints[0].y, 0.2L);
    constexpr long double tol = 1e-17L;
    EXPECT_NEAR(back.GenPoints[2].x, 0.7L, tol);
    EXPECT_NEAR(back.GenPoints[2].y, -0.3L, tol);
    // (0.25 + 0.7i) / (0.6 - 0.5i) = (-0.2 + 0.545i) / 0.61, written with 15 digits.
    EXPECT_NEAR(back.UnitPoints[1].x, -0.327868852459016L, tol);
    EXPECT_NEAR(back.UnitPoints[1].y, 0.893442622950820L, tol);
    // The last normalized point is exactly (1, 0) by construction.
    EXPECT_EQ(back.UnitPoints[2].x, 1);
    EXPECT_EQ(back.UnitPoints[2].y, 0);
}

} // namespace
} // namespace kelvoran
