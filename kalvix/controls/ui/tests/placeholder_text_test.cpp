// Placeholder texts: boxes in the placeholders' colours in the text's place,
// white boxes for numbers without a text or colour, and wrapping.
#include "kalvix/controls/ui/displays/placeholder_text.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace placeholder_text_test {

// DrawText paints a text on a white picture and reduces it to an SInk: the counts of pure red and
// pure blue pixels and the bounding box of the dark ones. The tests tell from the counts whose
// colour was used and from the box how far the text reaches.
struct SInk {
    int red = 0;
    int blue = 0;
    QRect box;
};

SInk DrawText(const char* text, const std::vector<CString>& texts, const std::vector<COLORREF>& colours, int width)
{
    QImage image(width, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the drawing before the pixels are read. The old font goes back
        // first, because the CFont is destroyed before the CDC.
        CDC dc(&image);
        CFont font;
        font.CreatePointFont(90, "DejaVu Sans");
        CFont* old = dc.SelectObject(&font);
        DrawPlaceholderText(text, texts, colours, &dc, 0, CRect(0, 0, width, 80), RGB(255, 255, 255));
        dc.SelectObject(old);
        dc.Flush();
    }
    SInk ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            ink.red += p == qRgb(255, 0, 0);
            ink.blue += p == qRgb(0, 0, 255);
            // Coloured boxes count as dark too: qGray gives 87 for pure red and 39 for pure blue.
            if (qGray(p) < 100)
                ink.box |= QRect(x, y, 1, 1);
        }
    return ink;
}

TEST(PlaceholderText, SecondPlaceholderShowsItsTextInItsColour)
{
    kalvix::ui::test::App();
    // Placeholders count from 1, so <<2>> takes the second text and the second colour, blue.
    const SInk ink = DrawText("Connect probe <<2>> now", {"3", "7"}, {RGB(255, 0, 0), RGB(0, 0, 255)}, 400);
    EXPECT_GT(ink.blue, 10);
    EXPECT_EQ(ink.red, 0);
    EXPECT_LT(ink.box.height(), 20);  // one line
}

TEST(PlaceholderText, NumbersWithoutTextOrColourGetWhiteBoxes)
{
    kalvix::ui::test::App();
    const struct {
        const char* text;
        std::vector<COLORREF> colours;
    } cases[] = {
        {"Probe <<9>> now", {RGB(255, 0, 0), RGB(0, 0, 255)}},
        {"Probe <<2>> now", {RGB(255, 0, 0)}},   // no colour for 2: white, not a failure
    };
    for (const auto& c : cases) {
        const SInk ink = DrawText(c.text, {"3", "7"}, c.colours, 400);
        EXPECT_EQ(ink.red + ink.blue, 0) << c.text;
        // Without this check a text that was not drawn at all would also pass the colour test.
        EXPECT_FALSE(ink.box.isEmpty()) << c.text;
    }
}

TEST(PlaceholderText, TextWithoutSpacesWrapsBetweenCharacters)
{
    kalvix::ui::test::App();
    const SInk narrow = DrawText("ABCDEFGHIJKLMNOPQRSTUVWXYZ", {}, {}, 60);
    const SInk wide = DrawText("ABCDEFGHIJKLMNOPQRSTUVWXYZ", {}, {}, 400);
    EXPECT_GT(narrow.box.height(), 2 * wide.box.height());
    EXPECT_LE(narrow.box.right(), 60);
}

}  // namespace placeholder_text_test
