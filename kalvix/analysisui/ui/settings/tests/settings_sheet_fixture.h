// The settings sheet over the result-grid tests' run, shown in an analysis
// view: one analysis on the view's first tab with every sheet page shown,
// the recipe's stored bytes to compare, the process file locked by a
// password, and a sheet run modally with a body working its pages before OK
// or Cancel.
#pragma once

#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"

#include <functional>
#include <memory>
#include <vector>

namespace settings_sheet_fixture {

using Bytes = std::vector<BYTE>;

class CSettingsSheetTest : public result_grid_fixture::CResultGridTest
{
protected:
    // The analysis (with its display options set) and its parameters shown
    // on the first tab, every sheet page shown.
    void Show(CAnalysis* analysis, CAnalysisParameters* parameters, const result_grid_fixture::SRunShape& shape = {},
              const std::function<void(CVekfile&)>& adjust = {})
    {
        Build(shape, analysis, parameters, adjust);
        page = view.GetPage(0);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->GetResultsSet(), nullptr);
        page->GetResultsSet()->SetName("Set");
        for (int i = 0; i < 3; ++i)
            page->SetSheetPageShown(i, 1);
    }
    CAnalysisParameters* RecipeParameters(short type, int instance = 0) const
    {
        return run->GetRecipe()->FindAnalysisParameters(type, instance);
    }
    Bytes RecipeBytes() const
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            // The recipe record and every analysis's parameters as stored.
            CRecipe* stored = run->GetRecipe();
            stored->Serialize(ar);
            for (int i = 0; i < stored->GetAnalysisParametersCount(); ++i)
                stored->GetAnalysisParameters(i)->Serialize(ar);
            ar.Close();
        }
        Bytes bytes(static_cast<size_t>(file.GetLength()));
        file.SeekToBegin();
        if (!bytes.empty())
            file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    }
    void Lock()
    {
        run->GetProcessFile()->SetPassword("secret");
        run->GetProcessFile()->SetUnlocked(0);
    }
    std::unique_ptr<CAnalysisPropertySheet> MakeSheet(CResultsSet* set, int autoCancel = 0)
    {
        // As the program makes it: with the analysis view's help.
        auto sheet = std::make_unique<CAnalysisPropertySheet>(IDS_ANALYSIS_SETTINGS_CAPTION, page, 0, view.GetHelp(),
                                                              autoCancel);
        sheet->SetResultsSet(set);
        return sheet;
    }
    // Runs the sheet: the body works the pages, then OK (or Cancel).
    INT_PTR Run(CAnalysisPropertySheet& sheet, const std::function<void(CAnalysisPropertySheet&)>& body, bool ok)
    {
        kalvix::ui::CScopedModalLoopHandler handler([&](QDialog& shown) {
            auto& running = dynamic_cast<CAnalysisPropertySheet&>(shown);
            if (body)
                body(running);
            running.PressButton(ok ? PSBTN_OK : PSBTN_CANCEL);
            // A page that refused OK: the sheet ends with Cancel.
            if (running.GetEndCode() == 0)
                running.PressButton(PSBTN_CANCEL);
            return running.GetEndCode();
        });
        return sheet.DoModal();
    }
    // The sheet over the first tab, run with the body working its first page
    // of type T (activated first).
    template <class T>
    INT_PTR RunPage(const std::function<void(T&)>& body, bool ok)
    {
        auto sheet = MakeSheet(page->GetResultsSet());
        EXPECT_EQ(sheet->BuildPages(), 1);
        return Run(*sheet, [&](CAnalysisPropertySheet& s) {
            T* found = FindPage<T>(s);
            ASSERT_NE(found, nullptr);
            if (body)
                body(*found);
        }, ok);
    }
    template <class T>
    static T* FindPage(CAnalysisPropertySheet& sheet)
    {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (auto* found = dynamic_cast<T*>(sheet.GetPage(i))) {
                sheet.SetActivePage(i);
                return found;
            }
        return nullptr;
    }

    CAnalysisViewPage* page = nullptr;
};

// Counts the message boxes shown while it lives (answering OK), and the
// last text shown.
struct SMessageCounter
{
    int count = 0;
    CString last;
    kalvix::ui::CScopedMessageBoxHandler handler{[this](const kalvix::ui::SMessageBoxRequest& request) {
        ++count;
        last = request.text;
        return IDOK;
    }};
};

} // namespace settings_sheet_fixture
