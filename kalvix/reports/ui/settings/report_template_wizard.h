#pragma once
// The report template wizard: a report template (print settings saved to a
// file of their own, optionally under a password) built page by page: the
// report type, the analyses, the report items, view data or the bake chart,
// the title and margins, and the save page.

#include "kalvix/reports/ui/settings/report_wizard.h"

#include <vector>

class CReportTemplateWizardAdditionalInformation;

// One report type the type page offers.
struct SReportTemplateType
{
    int code;
    UINT caption;
    UINT description;
};

// A text of the template wizard (the language pack's, else the English one).
CString ReportTemplateWizardText(UINT id);

// The report types the installation offers, in the order listed.
std::vector<SReportTemplateType> ReportTemplateTypes(const SReportWizardInstallation& installation);
// Which successor of the type page a report type goes to (0 title page, 1
// analyses, 2 view data, 3 bake chart, 4 the F0 or reflow survey items).
int ReportTemplateTypeNextChoice(int reportType, const SReportWizardInstallation& installation);
// The report items (bits of the settings' items) the item pages offer, at
// most twelve: the first five on the first page, the rest on the second.
std::vector<unsigned> ReportTemplateOfferedItems(const SReportWizardInstallation& installation);

class CReportTemplateWizard : public CReportWizard
{
    Q_OBJECT
public:
    static constexpr UINT kTemplate = 309;
    static constexpr UINT kInstructionsPage = 5234;
    static constexpr UINT kSavePage = 5233;

    // settings: the template to edit (its file path set), or null for a new
    // template made from the program's settings (programSettings).
    CReportTemplateWizard(QWidget* parent, const CPrintOptions* settings, const CPrintOptions* programSettings,
                          SReportWizardInstallation installation, SReportWizardActions actions);
    ~CReportTemplateWizard() override;

    int CreatePages() override;
    void OnFinish() override;
    int DefineSequence() override;
    // The save page's callback: non-zero when the file was written.
    int SaveTemplate(const CString& path, const CString& comments, const CString& password,
                     const CString& confirmation);

    int GetItemPageCount() const { return m_nItemPages; }

private:
    void UseSaveCallback();
    const CPrintOptions* m_pProgramSettings;
    int m_nItemPages = 0;
};
