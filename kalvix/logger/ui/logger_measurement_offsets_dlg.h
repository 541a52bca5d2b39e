#pragma once
// Edits a whole logger correction in one table: one row per set point, one
// column per group (a probe channel), in the display unit; OK checks every
// reading against its reference as the offset wizard does.

#include "platform/ui/dialog.h"

#include <memory>

class CGXGrid;
class CMeasurementCorrection;

class CLoggerMeasurementOffsetsDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 2457, IDC_TABLE = 1894, IDC_ADD_ROW = 3544, IDC_DELETE_ROW = 1762 };

    explicit CLoggerMeasurementOffsetsDlg(QWidget* parent = nullptr);
    ~CLoggerMeasurementOffsetsDlg() override;

    // The correction edited (the dialog takes it); copy it after OK.
    void SetCorrection(CMeasurementCorrection* correction);
    CMeasurementCorrection* GetCorrection() const { return m_correction.get(); }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAddRow();
    void OnDeleteRow();
    CGXGrid* GetTable() const { return m_table; }

private:
    void UpdateDeleteButton();

    std::unique_ptr<CMeasurementCorrection> m_correction;
    CGXGrid* m_table = nullptr;
    int m_nDecimals = 1;
};
