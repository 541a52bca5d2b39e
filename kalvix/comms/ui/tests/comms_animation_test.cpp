#include "kalvix/comms/ui/comms_animation.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/options/global_options.h"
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
    EXPECT_EQ(withoutOptions.Create(&placeholder, 10, 0), 0);
    services.options = &options;
    options.SetLastLoggerType(23);
    auto* strip = new CCommsAnimation;
    ASSERT_EQ(strip->Create(&placeholder, 10, 1), 1);
    EXPECT_EQ(strip->geometry(), QRect(80, 50, 240, 89));
    EXPECT_EQ(strip->GetLoggerBitmap(), 4651u);
    EXPECT_EQ(strip->GetAnimationResource(), 14);
    EXPECT_EQ(strip->GetBand()->y(), 89 / 2 - 2);
    EXPECT_EQ(strip->GetBand()->height(), 5);
    strip->Animate(1);
    EXPECT_TRUE(strip->IsAnimating());
    strip->Animate(0);
    EXPECT_FALSE(strip->IsAnimating());
    const int types[] = {16, 25, 26, 19};
    const UINT pictures[] = {4649, 4650, 4651, 4650};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CCommsAnimation::LoggerBitmapOfType(types[i]), pictures[i]) << types[i];
}

} // namespace
} // namespace comms_animation_test
