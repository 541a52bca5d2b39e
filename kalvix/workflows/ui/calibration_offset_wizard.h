#pragma once
// The calibration offset wizard: builds a thermocouple correction file from
// reference temperatures and the probes' readings at them, by spool, by
// thermocouple or probe after probe, or edits the sets of an opened file,
// and saves the file on its last page. Cancel writes nothing.

#include "kalvix/wizard/ui/wizard.h"
#include "platform/afx/afxstring.h"

#include <memory>

class CGXGrid;
class CMeasurementCorrection;

class CCalibrationOffsetWizard : public CWizard
{
    Q_OBJECT

public:
    enum { IDD = 309 };

    // correction: the one to edit (the wizard takes it) or null for a new
    // one; a non-empty path opens the wizard in edit mode.
    CCalibrationOffsetWizard(QWidget* parent, CMeasurementCorrection* correction, const CString& filePath);
    ~CCalibrationOffsetWizard() override;

    int CreatePages() override;
    int DefineSequence() override;

    CMeasurementCorrection* GetCorrection() const { return m_correction.get(); }
    const CMeasurementCorrection* GetCorrectionAsOpened() const { return m_correctionAsOpened.get(); }
    const CString& GetFilePath() const { return m_filePath; }
    const CString& GetSaveFolder() const { return m_saveFolder; }
    int GetProbeCount() const { return m_probeCount; }
    void SetProbeCount(int count) { m_probeCount = count; }
    bool IsEditMode() const { return m_editMode != 0; }
    int GetInitialSetCount() const { return m_initialSetCount; }
    int GetAllProbesAssigned() const { return m_allProbesAssigned; }
    void SetAllProbesAssigned(int flag) { m_allProbesAssigned = flag; }
    int GetLoopStarted() const { return m_loopStarted; }
    void SetLoopStarted(int flag) { m_loopStarted = flag; }
    int GetSameSpool() const { return m_sameSpool; }
    void SetSameSpool(int flag) { m_sameSpool = flag; }
    int GetReturningFromEdit() const { return m_returningFromEdit; }
    void SetReturningFromEdit(int flag) { m_returningFromEdit = flag; }
    int GetEditIndex() const { return m_editIndex; }
    void SetEditIndex(int index) { m_editIndex = index; }
    // The sets were entered one probe at a time (one reading per point).
    bool IsSequentialMode() const;
    // The sets are single thermocouples, not spools (one reading per point).
    bool IsThermocoupleMode() const;
    // The set of the next probe (see AddNextCalibrationProbeSet).
    void AddNextProbeSet();

    // The user's unit is Celsius (also without a units formatter).
    static bool IsCelsiusUser();
    // The page's help topic, through the application.
    static int ShowCalibrationHelp(UINT topic);
    // Sizes a page's grid to its rows and columns and keeps it so within the
    // page's layout (the height may give way, the grid then scrolls).
    static void FitPageGrid(CGXGrid* grid, unsigned long rows, unsigned long cols);

private:
    CString m_filePath;
    CString m_saveFolder;
    std::unique_ptr<CMeasurementCorrection> m_correctionAsOpened;
    std::unique_ptr<CMeasurementCorrection> m_correction;
    int m_probeCount = 0;
    int m_allProbesAssigned = 0;
    int m_loopStarted = 0;
    int m_sameSpool = 0;
    int m_editMode = 0;
    int m_returningFromEdit = 0;
    int m_editIndex = 0;
    int m_initialSetCount = 0;
};
