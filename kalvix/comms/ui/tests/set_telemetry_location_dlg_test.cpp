// The radio location dialog: the item a module's channel selects, the
// programmable group's fields and their limits, and what OK writes.
#include "kalvix/comms/ui/set_telemetry_location_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace set_telemetry_location_dlg_test {
namespace {

// Sets up the dialog without showing a window: prompts come from the string table and message
// boxes are collected instead of opened.
class LocationDialogFixture : public ::testing::Test
{
protected:
    void SetUp() override { kalvix::ui::test::App(); }

    CScopedStringTable texts{{{1770, "Receivers at"},
                              {1771, "Site A"},
                              {1772, "Site B"},
                              {1773, "Site C"},
                              {1774, "Not set"},
                              {1775, "Programmable"},
                              {1778, "Choose a location"}}};
    kalvix::testing::ScopedStringLoader loader;
    std::vector<std::string> boxes;
    // Declared after boxes, so it is destroyed first and the handler never writes to a vector that
    // is gone.
    kalvix::ui::CScopedMessageBoxHandler box{[this](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    }};
};

// Reads a field back as a number, so the tests don't depend on how many decimals the dialog
// prints. std::stod throws on text that is not a number, which fails the test.
double FieldValue(const CSetTelemetryLocation& dialog, UINT id)
{
    return std::stod(std::string(dialog.GetDlgItemText(static_cast<int>(id)).GetString()));
}

TEST_F(LocationDialogFixture, TheProgrammableGroupOpensWithItsFieldsOnlyWhereItIsAllowed)
{
    CRax21 module;
    // Channel 35 belongs to the programmable group, so both dialogs below start from the same
    // module and differ only in their last two arguments.
    module.m_nChannel = 35;
    module.m_dBaseFrequency = 434.04;
    module.m_dChannelSpacing = 0.0125;
    {
        CSetTelemetryLocation dialog(nullptr, &module, false, true);
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.GetSelectedCode(), CSetTelemetryLocation::kProgrammableCode);
        // The dialog itself is never shown, so isVisibleTo asks whether the field would appear
        // along with it; isVisible would be false in either case.
        EXPECT_TRUE(dialog.GetDlgItem(IDC_LOCATION_BASE)->isVisibleTo(&dialog));
        EXPECT_DOUBLE_EQ(FieldValue(dialog, IDC_LOCATION_BASE), 434.04);
        // The offset field shows the spacing times 1000: 0.0125 reads as 12.5.
        EXPECT_DOUBLE_EQ(FieldValue(dialog, IDC_LOCATION_OFFSET), 12.5);
    }
    {
        // Without the programmable group the channel counts as not set,
        // and OK is refused until a location is chosen.
        CSetTelemetryLocation dialog(nullptr, &module, true, false);
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.GetDlgItemText(IDC_LOCATION_PROMPT), CString("Receivers at"));
        EXPECT_EQ(dialog.GetSelectedCode(), CSetTelemetryLocation::kUnsetCode);
        EXPECT_FALSE(dialog.GetDlgItem(IDC_LOCATION_BASE)->isVisibleTo(&dialog));
        dialog.OnOK();
        EXPECT_EQ(boxes, std::vector<std::string>{"Choose a location"});
        // An end code still at 0 means the dialog stayed open, so the same object can take a
        // choice and a second OK.
        EXPECT_EQ(dialog.GetEndCode(), 0);
        EXPECT_EQ(module.m_nChannel, 35);
        ASSERT_TRUE(dialog.SelectCode(2));
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
        EXPECT_EQ(module.m_nChannel, 20) << "the first channel of the group";
    }
}

TEST_F(LocationDialogFixture, TheOffsetMayReachTenChannelsBelowTheTopOfTheBand)
{
    const struct {
        const char* offset;
        // With base 460, an offset of 1000 is a spacing of 1.0, and ten channels end at 460 + 10 x
        // 1.0 = 470. With 1000.1 they would end at 470.001, which is refused; 0.5 fails at the low
        // end.
        bool accepted;
    } cases[] = {{"1000", true}, {"1000.1", false}, {"0.5", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        // The fixture's list outlives each pass, so boxes from a refused case must not count
        // against the next.
        boxes.clear();
        CRax21 module;
        module.m_nChannel = 31;
        // Bit 8 starts set so that clearing the narrow band box has a visible effect on the mask.
        module.m_nBandMask = 8;
        CSetTelemetryLocation dialog(nullptr, &module, false, true);
        dialog.EnsureInitialised();
        dialog.SetDlgItemText(IDC_LOCATION_BASE, CString("460"));
        dialog.SetDlgItemText(IDC_LOCATION_OFFSET, CString(c.offset));
        dialog.CheckDlgButton(IDC_LOCATION_NARROW_BAND, 0);
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode() == IDOK, c.accepted);
        EXPECT_EQ(boxes.empty(), c.accepted);
        if (c.accepted) {
            // OK stores the group's first channel, so 31 becomes 30 although the group did not
            // change.
            EXPECT_EQ(module.m_nChannel, 30);
            EXPECT_DOUBLE_EQ(module.m_dBaseFrequency, 460.0);
            EXPECT_DOUBLE_EQ(module.m_dChannelSpacing, 1.0);
            EXPECT_EQ(module.m_nBandMask & 8, 0);
        } else {
            EXPECT_EQ(module.m_nChannel, 31) << "nothing changes before the fields are valid";
        }
    }
}

} // namespace
} // namespace set_telemetry_location_dlg_test
