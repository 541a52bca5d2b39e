// What the tests of the calculations page's analysis pages share: a process
// file of an oven, a recipe and a product in the sheet, and the
// calculations page over it with the analysis of a title shown.
#pragma once

#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/recipe/process_calculations_page.h"
#include "kalvix/setup/ui/tests/sheet_page_test_support.h"

#include <QListWidget>

#include <memory>

class CCalculationsPageTest : public CSheetPageTest
{
protected:
    explicit CCalculationsPageTest(CStringTable::Texts texts = {}) : CSheetPageTest(std::move(texts)) {}

    // The recipe, fitted to the oven, in the sheet's process file.
    void UseRecipe(std::unique_ptr<COven> oven, std::unique_ptr<CRecipe> recipe)
    {
        recipe->AdaptToOven(*oven);
        file.SetOven(oven.release(), 1);
        file.SetRecipe(recipe.release(), 1);
        file.SetProduct(new CProduct);
        sheet.SetProcessFile(&file);
        sheet.SetEditMode(CPSheetProcess::kModeProcessFile);
    }
    template <typename TParameters>
    TParameters* Set(int type, int instance = 0) const
    {
        return dynamic_cast<TParameters*>(file.GetRecipe()->FindAnalysisParameters(type, instance));
    }
    // A new calculations page, the entry of the title selected (the first
    // entry without one); its page shown.
    template <typename TPage>
    TPage* Open(const char* title = nullptr)
    {
        page = std::make_unique<CPPageProcessRecipeCalculationsDlg>(&sheet, nullptr, FALSE);
        sheet.AddPage(page.get());
        page->resize(800, 600);
        page->OnSetActive();
        QListWidget* list = page->GetList();
        for (int row = 0; title != nullptr && row < list->count(); ++row)
            if (list->item(row)->text() == QString::fromLatin1(title))
                list->setCurrentRow(row);
        return dynamic_cast<TPage*>(page->GetCurrentPage());
    }

    std::unique_ptr<CPPageProcessRecipeCalculationsDlg> page;
};
