// The Customise sheet: marks made on both pages come back after OK, the
// analyses page keeps one analysis, Cancel changes nothing.
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/customise/customizeable_features_grid.h"
#include "kalvix/app/ui/customise/customize_property_sheet.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/modal_loop.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace customize_property_sheet_test {

// Clicks every shown entry row's check box off on the page's grid.
void UncheckAll(CCustomizeableFeaturesGrid& grid)
{
    // Options and hidden rows are passed over, so only boxes the user could click for a whole
    // entry are changed.
    for (int row = 1; row <= grid.GetRows().GetRowCount(); ++row)
        if (grid.GetRows().GetRow(row).sub < 0 && !grid.GetRows().GetRow(row).hidden)
            grid.SetCheck(row, 1, 0);
}

TEST(CustomizeSheet, MarksOfBothPagesComeBackOnOk)
{
    // Each answer starts from freshly built defaults, so the Cancel pass cannot influence the OK
    // pass.
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        CCustomizeableFeatures features(kProductOven);
        features.BuildDefaults();
        ASSERT_GT(features.GetFeatureCount(), 0);
        // At least two analyses are needed; with a single one, keeping one after OK would look the
        // same as changing nothing.
        ASSERT_GT(features.GetAnalysisCount(), 1);
        // The handler takes the place of the user: DoModal hands it the open sheet, and the code
        // it returns is what RunCustomizeSheet sees. The cast holds because the sheet is the only
        // dialog run while the handler is in scope.
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            auto& sheet = static_cast<CCustomizePropertySheet&>(dialog);
            for (int page : {0, 1}) {
                sheet.SetActivePage(page);
                auto* shown = static_cast<CCustomizePageDlg*>(sheet.GetActivePage());
                EXPECT_NE(shown->GetGrid(), nullptr);
                UncheckAll(*shown->GetGrid());
            }
            // Answering from the first page leaves the analyses page behind, so the test also
            // shows that marks count on a page that is not in front.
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
            // The condition adds 1 or 0: an entry that is offered and customisable but not shown
            // adds 0.
            shownFeatures += f->m_bOffered && f->m_bCustomizeable && f->m_bShown;
        }
        for (int i = 0; i < features.GetAnalysisCount(); ++i)
            shownAnalyses += features.GetAnalysis(i)->m_bCustomizeable && features.GetAnalysis(i)->m_bShown;
        if (answer == IDOK) {
            // Every feature may go; one analysis stays.
            EXPECT_EQ(shownFeatures, 0);
            EXPECT_EQ(shownAnalyses, 1);
        } else {
            // The clicks reached only the copies, so the defaults are still in place, with more
            // analyses shown than the one that OK leaves.
            EXPECT_GT(shownFeatures, 0);
            EXPECT_GT(shownAnalyses, 1);
        }
    }
}

// An entry clicked off greys, clears and disables the options listed below
// it on the grid; clicked on again they are enabled and stay clear.
TEST(CustomizeSheet, AnEntryClickedOffGreysTheOptionsBelowIt)
{
    CCustomizeableFeatures features(kProductOven);
    features.BuildDefaults();
    bool found = false;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto& sheet = static_cast<CCustomizePropertySheet&>(dialog);
        for (int page : {0, 1}) {
            sheet.SetActivePage(page);
            CCustomizeableFeaturesGrid* grid = static_cast<CCustomizePageDlg*>(sheet.GetActivePage())->GetGrid();
            const CCustomiseRows& rows = grid->GetRows();
            // Stops one row before the last because the body looks at row + 1; found ends the
            // search on both pages after the first match.
            for (int row = 1; row < rows.GetRowCount() && !found; ++row) {
                // Looks for a visible entry with an enabled option directly below it, for example
                // sub -1 at row 4 and sub 0 at row 5.
                if (rows.GetRow(row).sub >= 0 || rows.GetRow(row + 1).sub < 0 || rows.GetRow(row).hidden ||
                    !rows.GetRow(row + 1).enabled)
                    continue;
                found = true;
                const DWORD option = static_cast<DWORD>(row + 1);
                // Both boxes are switched on first, so the option found clear later was cleared by
                // its entry and not by its default.
                grid->SetCheck(row, 1, 1);
                grid->SetCheck(static_cast<int>(option), 1, 1);
                EXPECT_TRUE(grid->IsChecked(option, 1));
                grid->SetCheck(row, 1, 0);
                COLORREF colour = 0;
                EXPECT_FALSE(grid->IsChecked(option, 1));
                EXPECT_FALSE(grid->IsCellEnabled(option, 1));
                EXPECT_TRUE(grid->GetCellTextColor(option, 1, colour));
                EXPECT_EQ(colour, COLORREF(0x808080));
                grid->SetCheck(row, 1, 1);
                EXPECT_FALSE(grid->IsChecked(option, 1));
                EXPECT_TRUE(grid->IsCellEnabled(option, 1));
                // colour still holds the grey read before, so a 0 here must come from this call.
                EXPECT_TRUE(grid->GetCellTextColor(option, 1, colour));
                EXPECT_EQ(colour, COLORREF(0));
            }
        }
        sheet.OnCancel();
        return sheet.GetEndCode();
    });
    RunCustomizeSheet(features, nullptr);
    // Without this check the test would pass without having compared anything if no row matched.
    EXPECT_TRUE(found) << "no page lists an entry with options below it";
}

// The sheet's Help button asks for the topic of the page in front.
TEST(CustomizeSheet, HelpShowsTheTopicOfThePageInFront)
{
    // Declared ahead of the sheet so that it is there for every Help click; it records the topics
    // in the order they are asked for.
    CFakeAppServices services;
    CCustomizeableFeatures features(kProductOven);
    features.BuildDefaults();
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto& sheet = static_cast<CCustomizePropertySheet&>(dialog);
        auto* buttons = sheet.findChild<QDialogButtonBox*>();
        QPushButton* help = buttons != nullptr ? buttons->button(QDialogButtonBox::Help) : nullptr;
        EXPECT_NE(help, nullptr);
        if (help != nullptr) {
            EXPECT_FALSE(help->isHidden());
            // The pages are visited in reverse, so a Help button that ignored the page in front
            // could not produce the expected order.
            for (int page : {1, 0}) {
                sheet.SetActivePage(page);
                help->click();
            }
        }
        sheet.OnCancel();
        return sheet.GetEndCode();
    });
    EXPECT_EQ(RunCustomizeSheet(features, nullptr), IDCANCEL);
    // These are the IDD values of the analyses page and the general page, in the order of the
    // clicks.
    EXPECT_EQ(services.helpTopics, (std::vector<UINT>{3377, 3376}));
}

// The English pack's texts, as the program loads them.
CStringTable::Texts EnglishTexts()
{
    CStringTable::Texts texts;
    std::ifstream pack(KALVIX_SOURCE_DIR "/langpack/en/strings.tsv");
    for (std::string line; std::getline(pack, line);) {
        // A line is an id, a tab and the text, so 12, a tab and abc becomes texts[12] = "abc".
        // Only the first tab splits, and later ones stay in the text. Empty lines, lines starting
        // with # and lines without a tab are skipped, while an id that is not a number makes stoul
        // throw. A file that cannot be opened gives an empty map, which the caller asserts
        // against.
        const auto tab = line.find('\t');
        if (!line.empty() && line[0] != '#' && tab != std::string::npos)
            texts[static_cast<std::uint32_t>(std::stoul(line.substr(0, tab)))] = line.substr(tab + 1);
    }
    return texts;
}

// With the English pack, in every family: the sheet and its two tabs have
// titles, every row the user sees has its label, and the grid shows the
// whole of the widest label and all its rows.
TEST(CustomizeSheet, EveryRowShowsItsLabelInFull)
{
    const CStringTable::Texts english = EnglishTexts();
    ASSERT_FALSE(english.empty());
    // The table and the loader stay in scope for the whole loop, because labels are loaded each
    // time a page is filled.
    CScopedStringTable texts(english);
    kalvix::testing::ScopedStringLoader loader;
    for (int family : {kProductOven, kProductReflow, kProductKiln, kProductFurnace, kProductFood}) {
        SCOPED_TRACE(family);
        CCustomizeableFeatures features(family);
        features.BuildDefaults();
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            auto& sheet = static_cast<CCustomizePropertySheet&>(dialog);
            EXPECT_FALSE(sheet.windowTitle().isEmpty());
            for (int page : {0, 1}) {
                SCOPED_TRACE(page);
                sheet.SetActivePage(page);
                EXPECT_FALSE(sheet.GetTabBar()->tabText(page).isEmpty());
                auto* shown = static_cast<CCustomizePageDlg*>(sheet.GetActivePage());
                CCustomizeableFeaturesGrid* grid = shown->GetGrid();
                if (grid == nullptr) {
                    // ASSERT macros return without a value and cannot be used in this lambda, so a
                    // missing grid is reported and its page skipped.
                    ADD_FAILURE() << "no grid";
                    continue;
                }
                const CCustomiseRows& rows = grid->GetRows();
                // Sums the visible rows only: three rows of 20 with one hidden need 40.
                int height = 0;
                for (int row = 1; row <= rows.GetRowCount(); ++row) {
                    if (rows.GetRow(row).hidden)
                        continue;
                    const int label = rows.GetItem(row)->m_nLabelId;
                    EXPECT_FALSE(kalvix::ui::LoadKitString(static_cast<UINT>(label)).IsEmpty()) << label;
                    height += grid->GetRowHeight(static_cast<ROWCOL>(row));
                }
                // The 30 repeats kCheckBoxRoom, which is local to the grid's source file; the two
                // have to change together.
                EXPECT_GE(grid->GetColWidth(1), CalcGridColumnTextWidth(grid, 1) + 30);
                // The minimum size is compared, not the current one, because it is what stops the
                // page's layout from squeezing the grid and cutting off rows.
                EXPECT_GE(grid->minimumHeight(), height);
                EXPECT_GE(grid->minimumWidth(), grid->GetColWidth(1));
            }
            sheet.OnCancel();
            return sheet.GetEndCode();
        });
        EXPECT_EQ(RunCustomizeSheet(features, nullptr), IDCANCEL);
    }
}

} // namespace customize_property_sheet_test
