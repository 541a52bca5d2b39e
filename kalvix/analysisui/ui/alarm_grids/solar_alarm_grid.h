// CSolarAlarmGrid: the alarms of the solar analysis, kept in its three
// parts (maximum/minimum, time-at and slope), gathered into one fixed list
// of up to seven rows and copied back into the parts on OK.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"

#include <memory>

class CSolarAnalysisParameters;

class CSolarAlarmGrid : public CAlarmGrid
{
    Q_OBJECT
public:
    CSolarAlarmGrid();

    // Gathers the alarms the flags ask for (only enabled ones when asked)
    // into a new list, which the caller keeps and makes the grid's
    // parameters; none without the solar parameters.
    std::unique_ptr<CAnalysisParameters> BuildAlarmList(unsigned flags, const CSolarAnalysisParameters* solar,
                                                        BOOL enabledOnly);
    // Reads the rows back and copies the alarms into the parts.
    void StoreAlarms(CSolarAnalysisParameters* solar);

    void FillGrid() override;
    CString GetAlarmText(const CAlarmParameters* alarm, int row) override;
    CString GetValueText(const CAlarmParameters* alarm, int row) override;
    CString GetAlarmKindText(int row) override;
    CString FormatProbeRangeText(const CAlarmParameters* alarm, int row) override;

    int m_nMaxMin2048Row = -1;
    int m_nTimeAt1Row = -1;
    int m_nTimeAt2Row = -1;
    int m_nMaxMin1Row = -1;
    int m_nMaxMin512Row = -1;
    int m_nSlope1Row = -1;
    int m_nSlope2Row = -1;
    int m_nFirstColWidth = 0;

protected:
    // The gatherable alarm whose row is row, or none.
    const struct SSolarAlarm* AlarmOfRow(int row) const;
    int& RowMember(const struct SSolarAlarm& entry);
    int RowMember(const struct SSolarAlarm& entry) const;
    CString RowLabel(const struct SSolarAlarm& entry) const;
    void CopyBackAlarm(int index, CAnalysisParameters& part, int type);
    void MirrorUniformityAlarm(CSolarAnalysisParameters* solar);
};
