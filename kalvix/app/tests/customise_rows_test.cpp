// The customise sheet's rows: entries and sub-entries, the parent rule, the
// last-analysis rule and reading the marks back.
#include "kalvix/app/customise_rows.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace customise_rows_test {

// Gives the position of the first entry with this label, or -1. The same position is what a row
// reports as its entry, so it can be passed on to RowOfEntry.
int FindLabel(const std::vector<CCustomizeableFeature>& list, int label)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].m_nLabelId == label)
            return static_cast<int>(i);
    return -1;
}

// Rows are numbered from 1 up to and including GetRowCount. A negative sub marks the row of the
// entry itself, so sub-entry rows of the same entry are skipped; -1 means that the entry has no
// row.
int RowOfEntry(const CCustomiseRows& rows, int entry)
{
    for (int r = 1; r <= rows.GetRowCount(); ++r)
        if (rows.GetRow(r).entry == entry && rows.GetRow(r).sub < 0)
            return r;
    return -1;
}

TEST(CustomiseRows, SubEntriesFollowTheirEntry)
{
    CCustomizeableFeatures features(kProductOven);
    features.BuildDefaults();
    std::vector<CCustomizeableFeature> analyses = CopyCustomiseAnalyses(features);
    const int bakeChart = FindLabel(analyses, 605);
    ASSERT_GE(bakeChart, 0);
    ASSERT_FALSE(analyses[static_cast<size_t>(bakeChart)].m_aSubEntries.empty());
    // Marking the sub-entry before Fill makes its row start out checked; otherwise the later
    // unchecking through the parent would prove nothing.
    analyses[static_cast<size_t>(bakeChart)].m_aSubEntries[0].m_bShown = 1;
    // The rows work on this vector through its pointer, and GetItem returns addresses inside it.
    // The vector must therefore outlive the rows and must not be resized while they are in use.
    CCustomiseRows rows(&analyses, true);
    rows.Fill();
    const int row = RowOfEntry(rows, bakeChart);
    ASSERT_GT(row, 0);
    EXPECT_EQ(rows.GetItem(row + 1), &analyses[static_cast<size_t>(bakeChart)].m_aSubEntries[0]);
    EXPECT_TRUE(rows.GetRow(row + 1).checked);
    // Unchecking the entry greys, unchecks and disables its sub-entry;
    // checking it again enables the sub-entry but leaves it unchecked.
    rows.SetCheck(row, false);
    EXPECT_FALSE(rows.GetRow(row + 1).checked);
    EXPECT_FALSE(rows.GetRow(row + 1).enabled);
    // The parent is unchecked at this point, so the sub-entry's row is disabled and SetCheck on it
    // has no effect.
    rows.SetCheck(row + 1, true);
    EXPECT_FALSE(rows.GetRow(row + 1).checked);
    rows.SetCheck(row, true);
    EXPECT_TRUE(rows.GetRow(row + 1).enabled);
    EXPECT_FALSE(rows.GetRow(row + 1).checked);
    // Checks on the rows reach the vector only here. The sub-entry began as 1 and ends as 0,
    // because checking the parent again did not bring its mark back.
    rows.ReadChecks();
    EXPECT_EQ(analyses[static_cast<size_t>(bakeChart)].m_bShown, 1);
    EXPECT_EQ(analyses[static_cast<size_t>(bakeChart)].m_aSubEntries[0].m_bShown, 0);
    // Row 0 and the row after the last lie just outside the valid range and give null.
    EXPECT_EQ(rows.GetItem(0), nullptr);
    EXPECT_EQ(rows.GetItem(rows.GetRowCount() + 1), nullptr);
}

TEST(CustomiseRows, OneAnalysisStaysShownButEveryFeatureMayGo)
{
    CCustomizeableFeatures features(kProductReflow);
    features.BuildDefaults();
    for (bool analysesPage : {true, false}) {
        SCOPED_TRACE(analysesPage);
        std::vector<CCustomizeableFeature> list =
            analysesPage ? CopyCustomiseAnalyses(features) : CopyCustomiseFeatures(features);
        // With a single entry the loop below could not tell a refusal to uncheck the last one from
        // a refusal to uncheck at all.
        ASSERT_GT(list.size(), 1u);
        CCustomiseRows rows(&list, analysesPage);
        rows.Fill();
        int last = -1;
        for (int r = 1; r <= rows.GetRowCount(); ++r)
            if (rows.GetRow(r).sub < 0) {
                // Entries are unchecked from the top down. On the analyses page each one gives way
                // while another is still checked, so the refusal falls on the last row, the one
                // kept in last.
                rows.SetCheck(r, false);
                last = r;
            }
        EXPECT_EQ(rows.GetRow(last).checked, analysesPage);
        int checked = 0;
        for (int r = 1; r <= rows.GetRowCount(); ++r)
            checked += rows.GetRow(r).sub < 0 && rows.GetRow(r).checked;
        EXPECT_EQ(checked, analysesPage ? 1 : 0);
    }
}

TEST(CustomiseRows, SolarShowsNothingAndHiddenRowsKeepTheirMark)
{
    CCustomizeableFeatures solar(kProductSolar);
    solar.BuildDefaults();
    std::vector<CCustomizeableFeature> features = CopyCustomiseFeatures(solar);
    std::vector<CCustomizeableFeature> analyses = CopyCustomiseAnalyses(solar);
    CCustomiseRows featureRows(&features, false);
    featureRows.Fill();
    // Solar's feature is not offered, so its row is hidden, while the analyses page has no rows at
    // all.
    for (int r = 1; r <= featureRows.GetRowCount(); ++r)
        EXPECT_TRUE(featureRows.GetRow(r).hidden);
    CCustomiseRows analysisRows(&analyses, true);
    analysisRows.Fill();
    EXPECT_EQ(analysisRows.GetRowCount(), 0);
    // The entry that is not offered keeps its value through the sheet.
    featureRows.ReadChecks();
    // False means the copies still match the live lists. If ReadChecks took a hidden row's state
    // for a choice, a value could change without the user having seen it.
    EXPECT_FALSE(WriteBackCustomisation(solar, features, analyses));
}

TEST(CustomiseRows, WriteBackTellsWhetherAnythingChanged)
{
    CCustomizeableFeatures features(kProductOven);
    features.BuildDefaults();
    std::vector<CCustomizeableFeature> featureCopies = CopyCustomiseFeatures(features);
    std::vector<CCustomizeableFeature> analysisCopies = CopyCustomiseAnalyses(features);
    // Copies that were never edited must compare as unchanged.
    EXPECT_FALSE(WriteBackCustomisation(features, featureCopies, analysisCopies));
    // Flipping the current value makes this a real change whatever the default is.
    analysisCopies[0].m_bShown = analysisCopies[0].m_bShown ? 0 : 1;
    EXPECT_TRUE(WriteBackCustomisation(features, featureCopies, analysisCopies));
    EXPECT_EQ(features.GetAnalysis(0)->m_bShown, analysisCopies[0].m_bShown);
}

} // namespace customise_rows_test
