// The operator mode's oven-start window: OK moves the run's origin into the
// run and records it in the recipe; a time that does not read keeps the
// window open and the run as it was.
#include "kalvix/dialogs/ui/profile/adjust_oven_start_simple_dlg.h"

#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace adjust_oven_start_simple_dlg_test {
namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

class SimpleOvenStart : public ::testing::Test
{
protected:
    SimpleOvenStart()
        : m_boxes([this](const SMessageBoxRequest&) {
              ++messages;
              return IDOK;
          })
    {
        kalvix::ui::test::App();
        // 60 samples a second apart.
        run = MakeSampleRun(2, 60, [](int, int i) { return 20.0 + i; }, true);
    }
    std::unique_ptr<CAdjustOvenStartSimpleDlg> Open()
    {
        auto dialog = std::make_unique<CAdjustOvenStartSimpleDlg>(
            nullptr, run.get(), &m_formatter, [this](int a, int b) { closed.emplace_back(a, b); });
        dialog->EnsureInitialised();
        return dialog;
    }
    static QString TimeText(long long ms)
    {
        return QString::fromStdString(CUnitsExchange::Formatter().FormatTime(ms));
    }

    std::unique_ptr<CVekfile> run;
    std::vector<std::pair<int, int>> closed;
    int messages = 0;

private:
    CUnitsFormatter m_formatter;
    CScopedMessageBoxHandler m_boxes;
};

TEST_F(SimpleOvenStart, OkMovesTheOriginIntoTheRunAndRecordsIt)
{
    struct Case
    {
        long long typed, origin;
    };
    // Typed relative to the origin; a start beyond the data's end stops at
    // the last sample.
    for (const Case& c : std::vector<Case>{{12000, 12000}, {300000, 59000}}) {
        SCOPED_TRACE(c.typed);
        run->SetStartTimes(CMilliseconds(0));
        closed.clear();
        auto dialog = Open();
        dialog->GetTimeEdit()->setText(TimeText(c.typed));
        dialog->OnOK();
        EXPECT_EQ(dialog->GetEndCode(), IDOK);
        EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), c.origin);
        const COvenStart& record = run->GetProcessFile()->GetRecipe()->GetOvenStart();
        EXPECT_EQ(record.GetStartMode(), 5);
        EXPECT_EQ(record.GetStartType(), 1);
        EXPECT_EQ(record.GetTime().GetMilliseconds(), c.origin);
        EXPECT_EQ(closed, (std::vector<std::pair<int, int>>{{1, 1}}));
    }
}

TEST_F(SimpleOvenStart, ATimeThatDoesNotReadKeepsTheWindowOpenAndTheRun)
{
    run->SetStartTimes(CMilliseconds(4000));
    auto dialog = Open();
    // The cursor's time is shown and read back unchanged.
    dialog->SetStartTime(CMilliseconds(6000));
    EXPECT_EQ(dialog->GetTimeEdit()->text(), TimeText(6000));
    dialog->GetTimeEdit()->setText(QStringLiteral("later"));
    dialog->OnOK();
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(dialog->GetEndCode(), 0);
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 4000);
    EXPECT_EQ(run->GetProcessFile()->GetRecipe()->GetOvenStart().GetStartMode(), COvenStart::modeNone);
    dialog->OnCancel();
    EXPECT_EQ(dialog->GetEndCode(), IDCANCEL);
    EXPECT_EQ(closed, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 4000);
}

} // namespace
} // namespace adjust_oven_start_simple_dlg_test
