/*
 * Creates a target profile or edits an existing one, leaving the building, loading and saving to
 * m_construction and keeping the path, run and probe index it works on. The constructor decides
 * the mode: with a profile the wizard has just the edit and save pages, otherwise three creation
 * pages come first. The order of pages in CreatePages fixes the numbers DefineSequence uses, so
 * the two must change together.
 */
#include "kalvix/setup/ui/target_profile_wizard.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/setup/ui/target_profile_wizard_pages.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

CTargetProfileWizard::CTargetProfileWizard(QWidget* parent, CToleranceCurve* profile)
    : CWizard(IDD, parent, kPageCapacity, -1)
{
    SetTitlePrefix(LoadWizardString(kCaptionPrefix));
    if (profile == nullptr)
        return;
    m_bEditingExisting = 1;
    m_construction.SetTargetProfile(profile, false);
    // The profile's own file is where its stored regions are looked for, and SaveTargetProfile
    // writes to the same path unless it is changed.
    m_strProfilePath = profile->GetFilename();
    // Regions derived from a curve stored without them get the wizard's
    // liquidus: the default set's reflow region has none worth keeping.
    std::unique_ptr<CTargetProfileEditParameters> regions = LoadEditParameters(m_strProfilePath);
    if (!regions)
        regions = CTargetProfileConstruction::RegionsForCurve(*profile, CString(), GetLiquidusTemperature());
    m_construction.SetEditParameters(regions.get());
}

CTargetProfileWizard::~CTargetProfileWizard()
{
    // Hidden while its data still lives: a page that loses the focus on
    // closing still reads and writes the profile.
    hide();
    // With m_bRunFileOwned 0 the run is only lent and must not be deleted here.
    if (m_bRunFileOwned)
        delete m_pRunFile;
}

CWizardDlgBase* CTargetProfileWizard::CreateEditPage()
{
    return new CTargetProfileEdit(CTargetProfileEdit::IDD, this);
}

// Must match the page that CreateEditPage makes, as CreatePages registers the two together.
UINT CTargetProfileWizard::GetEditPageTemplate() const
{
    return CTargetProfileEdit::IDD;
}

int CTargetProfileWizard::CreatePages()
{
    if (!m_bEditingExisting) {
        AddPage(new CTargetProfileSelectCreation(this), CTargetProfileSelectCreation::IDD);
        AddPage(new CTargetProfileSelectProfile(this), CTargetProfileSelectProfile::IDD);
        AddPage(new CTargetProfileSelectVekfileUsage(this), CTargetProfileSelectVekfileUsage::IDD);
    }
    AddPage(CreateEditPage(), GetEditPageTemplate());
    AddPage(new CTargetProfileSave(this), CTargetProfileSave::IDD);
    return 1;
}

int CTargetProfileWizard::DefineSequence()
{
    SetDefaultPicture(kDefaultPicture);
    // Without the creation pages, edit and save are pages 1 and 2; with them they are 4 and 5.
    if (m_bEditingExisting) {
        SetNextPage(1, 2);
        SetNextPage(2, -1);
        return 1;
    }
    // Page 1 branches: to page 2, which leads through page 3, or straight to the edit page, 4.
    SetNextPages2(1, 2, 4);
    SetNextPage(2, 3);
    SetNextPage(3, 4);
    SetNextPage(4, 5);
    SetNextPage(5, -1);
    return 1;
}

void CTargetProfileWizard::OnFinish()
{
    CWizard::OnFinish();
}

BOOL CTargetProfileWizard::BuildTargetProfile()
{
    return m_construction.BuildTargetProfile(GetRunFile(), m_nProbeIndex) ? TRUE : FALSE;
}

BOOL CTargetProfileWizard::LoadTargetProfile()
{
    return m_construction.LoadTargetProfile(m_strProfilePath) ? TRUE : FALSE;
}

BOOL CTargetProfileWizard::SaveTargetProfile()
{
    return m_construction.SaveTargetProfile(m_strProfilePath) ? TRUE : FALSE;
}

BOOL CTargetProfileWizard::RebuildTargetProfile()
{
    return m_construction.RebuildTargetProfile() ? TRUE : FALSE;
}

std::unique_ptr<CTargetProfileEditParameters> CTargetProfileWizard::LoadEditParameters(const CString& path)
{
    return CTargetProfileConstruction::LoadEditParameters(path);
}

void CTargetProfileWizard::SetTargetProfile(CToleranceCurve* profile)
{
    // A given profile stays the caller's; one set later is the wizard's.
    m_construction.SetTargetProfile(profile, !m_bEditingExisting);
}

// Lets go of the old run and picks the probe to use. An owned run is deleted unless the same
// pointer comes in again, as m_pRunFile would then dangle. The new run is not owned, and the
// stored run path is cleared.
int CTargetProfileWizard::SetRunFile(CVekfile* run)
{
    if (m_bRunFileOwned && m_pRunFile != run)
        delete m_pRunFile;
    m_pRunFile = run;
    m_bRunFileOwned = 0;
    m_strRunFilePath.Empty();
    const CVekfile* examined = run;
    // With a null run the application's current one is examined for its probes, but it is not
    // stored in m_pRunFile.
    if (examined == nullptr) {
        IAppServices* app = GetAppServices();
        examined = app != nullptr ? app->GetCurrentVekfile() : nullptr;
    }
    if (examined == nullptr)
        return 0;
    const int count = examined->GetProbeCount(true);
    for (int i = 0; i < count; ++i)
        if (const CProbeResult* probe = examined->GetProbeResult(i))
            if (probe->IsEnabled()) {
                // The first enabled probe wins: with probe 0 disabled and 1 and 2 enabled the
                // index is 1.
                m_nProbeIndex = i;
                return 1;
            }
    return count;
}

// A run the wizard owns comes before the application's current one; without application services
// the fallback is null.
CVekfile* CTargetProfileWizard::GetRunFile() const
{
    if (m_bRunFileOwned && m_pRunFile != nullptr)
        return m_pRunFile;
    IAppServices* app = GetAppServices();
    // The document's run is only read.
    return app != nullptr ? const_cast<CVekfile*>(app->GetCurrentVekfile()) : nullptr;
}

CUnitsFormatter* CTargetProfileWizard::GetUnitsFormatter() const
{
    IAppServices* app = GetAppServices();
    return app != nullptr ? app->GetUnitsFormatter() : nullptr;
}

CGlobalOptions* CTargetProfileWizard::GetGlobalOptions() const
{
    IAppServices* app = GetAppServices();
    return app != nullptr ? app->GetGlobalOptions() : nullptr;
}
