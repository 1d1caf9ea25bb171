// A document's own look through the real kelvoran-render binary: its colours and pen width
// are the picture's unless options say otherwise, and --save keeps what was drawn.
#include "RenderRunner.h"
#include "TestTempName.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace kelvoran::rendertest;

namespace {

std::string Temp(const std::string& name) {
    return TestTempName("kelvoran_look_", name);
}

// The tent document with a look: a green line on white, the thinnest pen.
std::string LookDocument() {
    const std::string path = Temp("look.kvr");
    std::ofstream(path, std::ios::binary)
        << ReadFile(Data("tent-forwards.kvr"))
        << "[Kelvoran extensions]\r\npen=00FF00\r\nbackground=FFFFFF\r\npen_width=0\r\n";
    return path;
}

// How many pixels of the picture have exactly this colour.
int Count(const QImage& image, QColor color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += image.pixelColor(x, y) == color ? 1 : 0;
        }
    }
    return n;
}

QImage Rendered(const std::string& args) {
    const std::string png = Temp("picture.png");
    const RenderRun r = Render(args + " --depth 2 --png " + png);
    EXPECT_EQ(r.status, 0) << r.err;
    return QImage(QString::fromStdString(png));
}

} // namespace

TEST(DocumentLookRender, DocumentLookIsThePicturesOwn) {
    const QImage image = Rendered(LookDocument());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 255, 255));
    EXPECT_GT(Count(image, QColor(0, 255, 0)), 100);
    EXPECT_EQ(Count(image, QColor(160, 0, 0)), 0); // not the default line colour
}

TEST(DocumentLookRender, OptionsOverrideTheDocumentsLook) {
    const QImage image = Rendered(LookDocument() + " --bg 000000 --pen 0000FF --width 6");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(Count(image, QColor(0, 255, 0)), 0);
    // A pen six items wide covers far more than the thinnest.
    const int wide = Count(image, QColor(0, 0, 255));
    const int thin = Count(Rendered(LookDocument() + " --pen 0000FF"), QColor(0, 0, 255));
    EXPECT_GT(wide, 4 * thin);
}

TEST(DocumentLookRender, PlainDocumentKeepsTheDefaultLook) {
    const QImage image = Rendered(Data("tent-forwards.kvr"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0xFF, 0xD0, 0xB0));
    EXPECT_GT(Count(image, QColor(160, 0, 0)), 100);
}

TEST(DocumentLookRender, SaveKeepsTheLookDrawn) {
    const std::string saved = Temp("saved.kvr");
    ASSERT_EQ(Render(LookDocument() + " --pen 0000FF --pen-end FF0000 --save " + saved).status, 0);
    const std::string bytes = ReadFile(saved);
    EXPECT_NE(bytes.find("\r\n[Kelvoran extensions]\r\npen_end=FF0000\r\npen=0000FF\r\n"
                         "background=FFFFFF\r\npen_width=0\r\n"),
              std::string::npos)
        << bytes;
}
