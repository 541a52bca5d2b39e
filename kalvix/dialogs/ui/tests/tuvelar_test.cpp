// The assistant's balloon: one initialisation, the title band and the
// message font.
#include "kalvix/dialogs/ui/tuvelar.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace tuvelar_test {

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

} // namespace tuvelar_test
