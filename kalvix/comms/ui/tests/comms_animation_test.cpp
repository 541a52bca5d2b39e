/*
 * Checks where the communications strip puts itself and its pictures, and which pictures it picks.
 * The strip takes the last logger type from the global options, which it finds through the
 * application services; a test therefore sets up fake services and options before it calls Create
 * on a placeholder widget. Positions, bitmap numbers and pixels are then read back from the strip
 * and its child widgets.
 */
#include "kalvix/comms/ui/comms_animation.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/sys_colors.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace comms_animation_test {
namespace {

TEST(CommsAnimation, TheStripIsCentredAndShowsTheLastLoggerType)
{
    kalvix::ui::test::App();
    CGlobalOptions options;
    CFakeAppServices services;
    QWidget placeholder;
    placeholder.resize(400, 189);
    CCommsAnimation withoutOptions;
    // The services have no options yet at this point, so Create has no logger type to go by and
    // returns 0.
    EXPECT_EQ(withoutOptions.Create(&placeholder, 10, 0), 0);
    services.options = &options;
    options.SetLastLoggerType(23);
    auto* strip = new CCommsAnimation;
    ASSERT_EQ(strip->Create(&placeholder, 10, 1), 1);
    // The strip is 240 by 89 and is centred in the 400 by 189 placeholder: (400 - 240) / 2 = 80
    // and (189 - 89) / 2 = 50.
    EXPECT_EQ(strip->geometry(), QRect(80, 50, 240, 89));
    EXPECT_EQ(strip->GetLoggerBitmap(), 4651u);
    EXPECT_EQ(strip->GetAnimationResource(), 14);
    // In whole numbers 89 / 2 is 44, so the band of five pixels covers rows 42 to 46, with the
    // middle row at its centre.
    EXPECT_EQ(strip->GetBand()->y(), 89 / 2 - 2);
    EXPECT_EQ(strip->GetBand()->height(), 5);
    strip->Animate(1);
    EXPECT_TRUE(strip->IsAnimating());
    strip->Animate(0);
    EXPECT_FALSE(strip->IsAnimating());
    // Several types share a picture: 25 and 19 both give 4650, and 26 gives 4651, the one type 23
    // showed above.
    const int types[] = {16, 25, 26, 19};
    const UINT pictures[] = {4649, 4650, 4651, 4650};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CCommsAnimation::LoggerBitmapOfType(types[i]), pictures[i]) << types[i];
}

// The computer and each logger family have a picture; the pictures' windows
// are their size, the computer at the left 37 pixels above the middle and
// clear of the band, the logger flush right and centred, the band between.
TEST(CommsAnimation, TheComputerAndTheLoggerArePicturedInTheirPlaces)
{
    kalvix::ui::test::App();
    CGlobalOptions options;
    CFakeAppServices services;
    services.options = &options;
    QWidget placeholder;
    placeholder.resize(240, 89);
    for (const int type : {16, 25, 23}) {
        SCOPED_TRACE(type);
        options.SetLastLoggerType(type);
        auto* strip = new CCommsAnimation;
        ASSERT_EQ(strip->Create(&placeholder, 10, 0), 1);
        const auto pictures = strip->findChildren<CStaticBitmap*>();
        ASSERT_EQ(pictures.size(), 2);
        // The two pictures are told apart by bitmap number, so the test does not depend on the
        // order in which the children were made.
        const CStaticBitmap* computer = pictures[0]->GetBitmapId() == kCommsAnimationComputerBitmap ? pictures[0] : pictures[1];
        const CStaticBitmap* logger = computer == pictures[0] ? pictures[1] : pictures[0];
        for (const CStaticBitmap* picture : {computer, logger}) {
            EXPECT_GT(picture->GetBitmapWidth(), 0) << picture->GetBitmapId();
            EXPECT_EQ(picture->size(), QSize(picture->GetBitmapWidth(), picture->GetBitmapHeight()));
            EXPECT_TRUE(strip->rect().contains(picture->geometry())) << picture->GetBitmapId();
        }
        // 44 - 37 puts the computer's top edge at row 7.
        EXPECT_EQ(computer->pos(), QPoint(0, 89 / 2 - 37));
        EXPECT_LE(computer->geometry().right(), strip->GetBand()->x());
        // QRect::right() is the last column inside the rectangle, so flush right in a strip 240
        // wide means 239. The band check below adds 1 for the same reason: the logger starts on
        // the column right after the band.
        EXPECT_EQ(logger->geometry().right(), 239);
        EXPECT_EQ(logger->y(), (89 - logger->height()) / 2);
        EXPECT_EQ(strip->GetBand()->geometry().right() + 1, logger->x());
        // Removed before the next type is tried, so strips do not pile up on the placeholder.
        delete strip;
    }
}

// A shipped computer picture keys its ground in magenta: the animation shows
// that ground in the face colour and leaves the other colours alone.
TEST(CommsAnimation, TheComputerPicturesMagentaGroundTakesTheFaceColour)
{
    kalvix::ui::test::App();
    CGlobalOptions options;
    CFakeAppServices services;
    services.options = &options;
    // Supplies a made-up computer picture and declines other bitmap numbers by returning false. It
    // has to be in place before Create, which loads the pictures.
    const kalvix::ui::CScopedBitmapSource source([](UINT id, QImage& image) {
        if (id != kCommsAnimationComputerBitmap)
            return false;
        image = QImage(8, 4, QImage::Format_RGB32);
        image.fill(qRgb(255, 0, 255));
        // One pixel of another colour in the magenta ground shows that the replacement goes by
        // colour and does not repaint the whole picture.
        image.setPixel(3, 2, qRgb(20, 40, 60));
        return true;
    });
    QWidget placeholder;
    placeholder.resize(240, 89);
    auto* strip = new CCommsAnimation;
    ASSERT_EQ(strip->Create(&placeholder, 10, 0), 1);
    const CStaticBitmap* computer = nullptr;
    for (const CStaticBitmap* picture : strip->findChildren<CStaticBitmap*>())
        if (picture->GetBitmapId() == kCommsAnimationComputerBitmap)
            computer = picture;
    ASSERT_NE(computer, nullptr);
    const QImage& shown = computer->GetPicture();
    ASSERT_EQ(shown.size(), QSize(8, 4));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // GetSysColor returns red in the lowest byte while qRgb has blue there, so the colour is taken
    // apart and rebuilt. The mask drops the alpha byte, which is not part of the comparison.
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFFu, qRgb(GetRValue(face), GetGValue(face), GetBValue(face)) & 0xFFFFFFu);
    EXPECT_EQ(shown.pixel(3, 2) & 0xFFFFFFu, qRgb(20, 40, 60) & 0xFFFFFFu);
}

} // namespace
} // namespace comms_animation_test
