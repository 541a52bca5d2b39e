// The set-up wizards the commands start: process, oven, product, recipe,
// board, characterisation, process limits and target profiles. None changes
// the current run; each wizard saves what it makes into its own file.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/ui/message_box.h"

void CKalvixDoc::RegisterSetupWizardCommands()
{
    // The handler owns the process file and the request only borrows it, so the file and whatever
    // the wizard put in it are gone when the handler returns.
    OnCommand(ID_PROCESS_SETUP_WIZARD, [this] {
        std::unique_ptr<CProcessFile> file = MakeWizardProcessFile();
        SProcessSetupWizardRequest request{file.get(), m_productFamily};
        CCommandRunners::Run(request);
    });
    OnCommand(ID_OVEN_SETUP_WIZARD, [this] {
        CloseEditTools();
        RunOvenSetupWizard(nullptr, CString());
    });
    OnCommand(ID_PRODUCT_SETUP_WIZARD, [this] {
        CloseEditTools();
        RunProductSetupWizard(nullptr, CString());
    });
    OnCommand(ID_RECIPE_SETUP_WIZARD, [this] {
        CloseEditTools();
        RunRecipeSetupWizard(CString());
    });
    OnCommand(ID_NEW_BOARD_WIZARD, [this] {
        CloseEditTools();
        SBoardSetupWizardRequest request;
        // The lambda holds the request by reference, so it has to run before this handler ends.
        WithoutCommsEventHandlers([&request] { return CCommandRunners::Run(request); });
    });
    OnCommand(ID_NEW_CHARACTERISATION_WIZARD, [this] {
        CloseEditTools();
        SCharacterisationWizardRequest request;
        WithoutCommsEventHandlers([&request] { return CCommandRunners::Run(request); });
    });
    OnCommand(ID_NEW_PROCESS_LIMITS, [this] {
        CloseEditTools();
        RunProcessLimitsWizard(nullptr, CString());
    });
    // Both commands share one handler. It does not close the edit tools itself because
    // RunTargetProfileWizard does.
    for (UINT id : {ID_REFLOW_TARGET_PROFILE_WIZARD, ID_REFLOW_TARGET_PROFILE_WIZARD_AGAIN})
        OnCommand(id, [this] { RunTargetProfileWizard(CString()); });
}

// Builds a fresh process file with a default recipe and a new oven, and hands ownership to the
// caller. The recipe can be null when CreateDefaultRecipe gives none, so callers must test it
// before use.
std::unique_ptr<CProcessFile> CKalvixDoc::MakeWizardProcessFile() const
{
    auto file = std::make_unique<CProcessFile>();
    CRecipe* recipe = CreateDefaultRecipe();
    if (recipe != nullptr) {
        // The flag is the reverse of the unit code: unit 0 gives 1, any other unit gives 0. Only
        // the food recipe takes it, hence the cast before its analyses are made.
        const int celsius = GetTemperatureUnit() == 0 ? 1 : 0;
        if (auto* food = dynamic_cast<CFoodRecipe*>(recipe))
            food->CreateDefaultAnalyses(celsius);
        else
            recipe->CreateDefaultAnalyses();
    }
    file->SetRecipe(recipe, 1);
    file->SetOven(new COven, 1);
    return file;
}

// Returns the wizard's own result, or IDCANCEL when Run yields no value, so callers can compare
// with IDOK alone. The product and process limits wizards follow the same rule.
int CKalvixDoc::RunOvenSetupWizard(COven* oven, const CString& path)
{
    SOvenSetupWizardRequest request{oven, path};
    return CCommandRunners::Run(request).value_or(IDCANCEL);
}

int CKalvixDoc::RunProductSetupWizard(CProduct* product, const CString& path)
{
    SProductSetupWizardRequest request{product, path};
    return CCommandRunners::Run(request).value_or(IDCANCEL);
}

// Runs the wizard on a temporary process file and returns the recipe's path, or an empty string
// after a cancel or without a recipe.
CString CKalvixDoc::RunRecipeSetupWizard(const CString& path)
{
    std::unique_ptr<CProcessFile> file = MakeWizardProcessFile();
    CRecipe* recipe = file->GetRecipe();
    // The wizard call stands first in the condition, so the wizard is shown even when the recipe
    // is null; only the result is then dropped.
    if (!ShowRecipeSetupWizard(file.get(), recipe, CString(), path) || recipe == nullptr)
        return CString();
    // The path is returned by value, since the recipe pointer was taken from the process file that
    // is destroyed on return.
    return recipe->GetFilePath();
}

// Callers keep ownership of the file and recipe, which must outlive the call. The edit tools are
// closed here as well, for callers that do not come through the menu command.
bool CKalvixDoc::ShowRecipeSetupWizard(CProcessFile* file, CRecipe* recipe, const CString& text, const CString& path)
{
    CloseEditTools();
    SRecipeSetupWizardRequest request{file, recipe, text, path, m_productFamily};
    const bool ok = CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK;
    // The saved path is read back from the request after the run. If it is empty, the recipe keeps
    // the path it had, and the result is still true.
    if (ok && recipe != nullptr && !request.savedPath.IsEmpty())
        recipe->SetFilePath(request.savedPath);
    return ok;
}

int CKalvixDoc::RunProcessLimitsWizard(CObject* limits, const CString& path)
{
    // Without a frame the wizard is not started, and the caller sees the same result as a cancel.
    if (m_frame == nullptr)
        return IDCANCEL;
    SProcessLimitsWizardRequest request{limits, path};
    return CCommandRunners::Run(request).value_or(IDCANCEL);
}

// Gives the file name the wizard left in the request. An empty string means it did not end with
// OK, so callers need no separate status.
CString CKalvixDoc::RunTargetProfileWizard(const CString& curvePath)
{
    CloseEditTools();
    STargetProfileWizardRequest request{curvePath};
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
        return CString();
    return request.profileFileName;
}
