// The assistant's balloon: one initialisation, the title band and the
// message font.
#include "kalvix/dialogs/ui/tuvelar.h"

#include "kalvix/dialogs/balloon_layout.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace tuvelar_test {

// These tests draw the balloon into an off-screen image and then read back either the assistant's
// measured sizes or the pixels. The title height and the message font are settled while drawing,
// so a test sets its texts, draws, and only then asks for them. Initialize comes before the first
// draw in each test that draws.
void DrawInto(CTuvelar& assistant, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    assistant.Draw(painter, QRect(QPoint(0, 0), size));
}

TEST(Tuvelar, OnlyTheFirstInitializeCounts)
{
    kalvix::ui::test::App();
    CTuvelar assistant;
    assistant.Initialize(0, "DejaVu Sans");
    EXPECT_TRUE(assistant.IsInitialised());
    // Both values differ from the first call's, so the checks below would show either one being
    // taken over.
    assistant.Initialize(2481, "Liberation Serif");
    EXPECT_EQ(assistant.GetFaceName(), "DejaVu Sans");
    EXPECT_EQ(assistant.GetPictureId(), 0u);
}

TEST(Tuvelar, TitleBandGrowsOnceAndStays)
{
    kalvix::ui::test::App();
    CTuvelar assistant;
    assistant.Initialize(0, "DejaVu Sans");
    EXPECT_EQ(assistant.GetTitleHeight(), 20);
    assistant.SetSubText("Waiting for readings");
    DrawInto(assistant, QSize(600, 400));
    // The bold 15-pixel title is higher than 12 pixels.
    const int grown = assistant.GetTitleHeight();
    EXPECT_GT(grown, 20);
    // An empty text needs less room than the one before, so a band measured afresh at each draw
    // could shrink here.
    assistant.SetSubText("");
    DrawInto(assistant, QSize(600, 400));
    EXPECT_EQ(assistant.GetTitleHeight(), grown);
}

TEST(Tuvelar, MessageFontFollowsTheRoom)
{
    kalvix::ui::test::App();
    CTuvelar assistant;
    assistant.Initialize(0, "DejaVu Sans");
    assistant.SetText("Start the logger");
    DrawInto(assistant, QSize(900, 600));
    EXPECT_GT(assistant.GetMessageFontHeight(), 20);
    // A long message in a small window ends at the smallest font.
    assistant.SetText(std::string(400, 'W'));
    DrawInto(assistant, QSize(120, 60));
    EXPECT_TRUE(assistant.GetMessageFontHeight() == 1 || assistant.GetMessageFontWidth() == 1);
}

// With a picture the balloon is white left of the picture's separator and
// pale yellow right of it; the assistant stands left of the balloon.
TEST(Tuvelar, ThePicturesSideOfTheBalloonIsWhite)
{
    kalvix::ui::test::App();
    kalvix::ui::CScopedBitmapSource pictures([](UINT id, QImage& image) {
        // These sizes must agree with the 60, 90 and 40, 30 given to LayOutBalloon below, or the
        // sampled points would miss the pictures.
        image = QImage(id == CTuvelar::kCharacterBitmap ? QSize(60, 90) : QSize(40, 30), QImage::Format_RGB32);
        image.fill(id == CTuvelar::kCharacterBitmap ? Qt::blue : Qt::gray);
        return true;
    });
    CTuvelar assistant;
    assistant.Initialize(2481, "DejaVu Sans");
    assistant.SetEnabled(TRUE);
    const QSize size(800, 500);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        assistant.Draw(painter, QRect(QPoint(0, 0), size));
    }
    // The layout is computed after drawing because the title height may have grown during it.
    const SBalloonLayout l = LayOutBalloon(0, 0, 800, 500, true, 60, 90, assistant.GetTitleHeight(), 40, 30);
    // Without room between the left edge and the separator there would be no white part to sample.
    ASSERT_GT(l.separatorX, l.left);
    EXPECT_EQ(image.pixelColor(l.separatorX - 4, l.bottom - 20), QColor(Qt::white)) << "left of the separator";
    EXPECT_EQ(image.pixelColor(l.right - 20, l.bottom - 12), QColor(255, 255, 191)) << "right of it";
    EXPECT_EQ(image.pixelColor(l.pictureX + 5, l.pictureY + 5), QColor(Qt::gray)) << "the picture";
    EXPECT_EQ(image.pixelColor(l.characterX + 5, l.characterY + 5), QColor(Qt::blue)) << "the assistant";
}

} // namespace tuvelar_test
