#pragma once
// The correction files of every logger of a run in one or both correction
// grids: shown only, or chosen or cleared logger by logger. The caller's
// lists (one correction per logger, entries may be null) receive the
// choices and belong to the caller afterwards.

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/ui/dialog.h"

#include <vector>

class CLoggerCorrectionFactorGrid;
class CMeasurementCorrection;
class CMeasurementCorrectionGrid;
class CThermocoupleCorrectionFactorGrid;
class CUnitsFormatter;
class CVekfile;
class QLabel;
class QPushButton;
class QTimer;

class CMultipleLoggerCorrectionFactorsDlg : public CDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 3303,
        IDC_THERMOCOUPLE_PICTURE = 5200,
        IDC_THERMOCOUPLE_GRID = 5201,
        IDC_THERMOCOUPLE_TEXT = 5202,
        IDC_LOGGER_TEXT = 5203,
        IDC_LOGGER_PICTURE = 5204,
        IDC_LOGGER_GRID = 5205,
        IDC_DUPLICATE_WARNING = 5206,
    };
    // Which grids: both side by side (display only), the thermocouple grid
    // or the logger grid.
    enum { BothGrids = 0, ThermocoupleGrid = 1, LoggerGrid = 2 };
    static constexpr int kAutoCloseMilliseconds = 120000;

    CMultipleLoggerCorrectionFactorsDlg(CVekfile* run, int grids, int action,
                                        std::vector<CMeasurementCorrection*>* thermocouple,
                                        std::vector<CMeasurementCorrection*>* logger, const CUnitsFormatter* units,
                                        bool autoClose, QWidget* parent = nullptr);
    ~CMultipleLoggerCorrectionFactorsDlg() override;

    // The thermocouple type each logger is named by in both grids (see
    // CMeasurementCorrectionGrid::SetThermocoupleTypes); before the dialog
    // opens.
    void SetThermocoupleTypes(const std::vector<CString>& types);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The choose or clear button of a grid's file row.
    void OnThermocoupleButton(int logger);
    void OnLoggerButton(int logger);
    // Shift and a double click in the top left corner: writes the shown
    // corrections to the run-file folder.
    void OnCornerDoubleClick(CPoint point, bool shift);
    // Help (the button or the help key): the topic of the grids shown and
    // what they are for.
    void OnHelp();
    // The dialog's own topic when both grids are shown; each grid and
    // action has its own: IDD + 10000 * grids + 1000 * action.
    UINT GetHelpTopic() const;

    CThermocoupleCorrectionFactorGrid* GetThermocoupleGrid() const { return m_thermocoupleGrid; }
    CLoggerCorrectionFactorGrid* GetLoggerGrid() const { return m_loggerGrid; }
    const std::vector<CString>& GetPreviousPaths() const { return m_previousPaths; }
    bool IsDuplicateWarningShown() const;
    QPushButton* GetOkButton() const { return m_ok; }
    QPushButton* GetCancelButton() const { return m_cancel; }
    QTimer* GetAutoCloseTimer() const { return m_timer; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void UpdateDuplicateWarning();
    void LayOut();

    CVekfile* m_run;
    int m_nGrids;
    int m_nAction;
    std::vector<CMeasurementCorrection*>* m_thermocouple;
    std::vector<CMeasurementCorrection*>* m_logger;
    const CUnitsFormatter* m_units;
    bool m_bAutoClose;
    std::vector<CString> m_previousPaths;
    CThermocoupleCorrectionFactorGrid* m_thermocoupleGrid = nullptr;
    CLoggerCorrectionFactorGrid* m_loggerGrid = nullptr;
    QLabel* m_duplicateWarning = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    QTimer* m_timer = nullptr;
};
