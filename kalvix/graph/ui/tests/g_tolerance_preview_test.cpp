// The tolerance-curve preview's time axis: its values are milliseconds and
// its labels read in the user's time format; a length axis keeps its own.
#include "kalvix/graph/ui/editors/g_tolerance_preview.h"

#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "platform/chart/axis.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <string>

namespace g_tolerance_preview_test {

TEST(TolerancePreviewAxis, TimeLabelsReadInTheTimeFormatLengthLabelsStay)
{
    kalvix::ui::test::App();
    CUnitsFormatter units;
    units.SetTimeUnit(1);   // seconds
    std::unique_ptr<CToleranceCurve> curve = CGTolerancePreview::MakeSampleCurve();
    CGTolerancePreview preview(curve.get());
    preview.Create(nullptr, CRect(0, 0, 300, 200));
    preview.SetUnitsFormatter(&units);
    preview.SetUpdatesEnabled(1);
    ASSERT_GT(preview.GetSeriesCount(), 0);
    std::string label = "600000";
    EXPECT_EQ(preview.DoOnGetAxisLabel(atBottom, 0, -1, &label), 2);
    EXPECT_EQ(label, units.FormatTime(600000));
    EXPECT_NE(label, "600000");
    preview.SetXAxisMode(1, 0);
    label = "600";
    EXPECT_EQ(preview.DoOnGetAxisLabel(atBottom, 0, -1, &label), 0);
    EXPECT_EQ(label, "600");
}

} // namespace g_tolerance_preview_test
