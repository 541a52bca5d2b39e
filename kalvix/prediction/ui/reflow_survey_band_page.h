#pragma once
// The page of a reflow baseline survey on which the user chooses one band
// or an inner band inside an outer band, and their widths (temperature
// differences); zone by zone when the oven has several zones and oven and
// recipe come from files. What it commits becomes the wizard's band
// settings and the per-zone widths of the reflow survey analysis.

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <functional>

class CCommsWizard;
class COven;
class CProcessFile;
class CReflowMarquonAnalysisParameters;
class CToleranceCurveAdditionalParameters;
class CUnitsFormatter;

inline constexpr UINT IDD_REFLOW_SURVEY_BANDS = 3245;
inline constexpr int IDC_SURVEY_ONE_BAND = 5155;
inline constexpr int IDC_SURVEY_TWO_BANDS = 5163;
inline constexpr int IDC_SURVEY_SINGLE_WIDTH = 5160;
inline constexpr int IDC_SURVEY_INNER_WIDTH = 5161;
inline constexpr int IDC_SURVEY_OUTER_WIDTH = 5162;
inline constexpr int IDC_SURVEY_SINGLE_SPIN = 1679;
inline constexpr int IDC_SURVEY_INNER_SPIN = 1728;
inline constexpr int IDC_SURVEY_OUTER_SPIN = 5159;
inline constexpr int IDC_SURVEY_ONE_BAND_ZONES = 5478;
inline constexpr int IDC_SURVEY_TWO_BAND_ZONES = 5479;

class CReflowMarquonBaseLineSurveyWizardSelectBands : public CWizardDlgBase
{
    Q_OBJECT

public:
    // The zone-by-zone widths dialog over the analysis parameters' arrays:
    // the page, the oven, one band or two, the help topic; its result.
    using ZoneWidthsEditor = std::function<int(QWidget*, COven*, int, UINT)>;

    // processFile: the wizard's oven and recipe of a new measurement.
    CReflowMarquonBaseLineSurveyWizardSelectBands(CCommsWizard* wizard, int* singleBand,
                                                  CToleranceCurveAdditionalParameters* bands, double* innerBand,
                                                  double* outerBand, CReflowMarquonAnalysisParameters* parameters,
                                                  CProcessFile* processFile);

    UINT GetPictureId() override { return 3278; }
    int IsPageComplete(BOOL isCurrent) override;
    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideFinish() override { return 1; }

    void SetZoneWidthsEditor(ZoneWidthsEditor editor) { m_zoneEditor = std::move(editor); }
    // The process file whose oven the zones are of: the existing survey
    // run's when one was chosen, else the wizard's.
    CProcessFile* GetProcessFile() const;
    // Enables the controls of the choice made, as the per-zone widths allow.
    void UpdateBandControls();
    // One step of the width in the edit (up or down one shown degree).
    void StepWidth(int editId, bool up);
    void OnZoneWidths(bool oneBand);
    bool HasZoneWidths() const { return m_bPerZone != 0; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const CUnitsFormatter& Formatter() const;
    void ShowWidth(int editId, double celsius);
    // The zone buttons clear of the unit texts beside the widths.
    void PlaceZoneButtons();

    CCommsWizard* m_pOwner;
    int* m_pSingleBand;
    CToleranceCurveAdditionalParameters* m_pBands;
    double* m_pInnerBand;
    double* m_pOuterBand;
    CReflowMarquonAnalysisParameters* m_pParameters;
    CProcessFile* m_pProcessFile;
    double m_singleWidth = 0.0;
    double m_outerWidth = 0.0;
    double m_innerWidth = 0.0;
    int m_bPerZone = 0;
    ZoneWidthsEditor m_zoneEditor;
};
