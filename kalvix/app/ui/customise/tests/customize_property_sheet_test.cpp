// The Customise sheet: marks made on both pages come back after OK, the
// analyses page keeps one analysis, Cancel changes nothing.
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/customise/customizeable_features_grid.h"
#include "kalvix/app/ui/customise/customize_property_sheet.h"
#include "platform/ui/modal_loop.h"

#include <gtest/gtest.h>

namespace customize_property_sheet_test {

// Clicks every shown entry row's check box off on the page's grid.
void UncheckAll(CCustomizeableFeaturesGrid& grid)
{
    for (int row = 1; row <= grid.GetRows().GetRowCount(); ++row)
        if (grid.GetRows().GetRow(row).sub < 0 && !grid.GetRows().GetRow(row).hidden)
            grid.SetCheck(row, 1, 0);
}

TEST(CustomizeSheet, MarksOfBothPagesComeBackOnOk)
{
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        CCustomizeableFeatures features(kProductOven);
        features.BuildDefaults();
        ASSERT_GT(features.GetFeatureCount(), 0);
        ASSERT_GT(features.GetAnalysisCount(), 1);
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            auto& sheet = static_cast<CCustomizePropertySheet&>(dialog);
            for (int page : {0, 1}) {
                sheet.SetActivePage(page);
                auto* shown = static_cast<CCustomizePageDlg*>(sheet.GetActivePage());
                EXPECT_NE(shown->GetGrid(), nullptr);
                UncheckAll(*shown->GetGrid());
            }
            sheet.SetActivePage(0);
            if (answer == IDOK)
                sheet.OnOK();
            else
                sheet.OnCancel();
            return sheet.GetEndCode();
        });
        EXPECT_EQ(RunCustomizeSheet(features, nullptr), answer);
        // The entries the user can change: offered and customisable.
        int shownFeatures = 0, shownAnalyses = 0;
        for (int i = 0; i < features.GetFeatureCount(); ++i) {
            const CCustomizeableFeature* f = features.GetFeature(i);
            shownFeatures += f->m_bOffered && f->m_bCustomizeable && f->m_bShown;
        }
        for (int i = 0; i < features.GetAnalysisCount(); ++i)
            shownAnalyses += features.GetAnalysis(i)->m_bCustomizeable && features.GetAnalysis(i)->m_bShown;
        if (answer == IDOK) {
            // Every feature may go; one analysis stays.
            EXPECT_EQ(shownFeatures, 0);
            EXPECT_EQ(shownAnalyses, 1);
        } else {
            EXPECT_GT(shownFeatures, 0);
            EXPECT_GT(shownAnalyses, 1);
        }
    }
}

} // namespace customize_property_sheet_test
