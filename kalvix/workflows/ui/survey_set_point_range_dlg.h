#pragma once
// CTempUniformitySurveySelectSetPointsDlg: the small modeless dialog with
// which the user fixes a survey set point's time window on the graph, for
// one set point or for each in turn after a survey. While it is open the
// views let the user drag the ranges ("Analysis View: Edit Furnace Ranges");
// the graph's times of both windows reach it through SetCurrentStart,
// SetCurrentEnd and the second window's setters, and it tells its opener how
// it was closed. Only the last set point of a sequence shows the closing
// section (its picture, notes and Finish and Report).

#include "kalvix/foundation/milliseconds.h"
#include "platform/ui/dialog.h"

#include <functional>

class CFurnaceSurveyAnalysisParameters;
class CVekfile;

class CTempUniformitySurveySelectSetPointsDlg : public CDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 1600,
        IDC_TEMPERATURE = 2215,
        IDC_UNIT = 2712,
        IDC_NEXT_SET_POINT = 1761,
        IDC_PREVIOUS_SET_POINT = 3580,
        IDC_FINISH_RANGES = 3522,
        IDC_FINISH_AND_REPORT = 3523,
        IDC_CANCEL_RANGE = 2216,
        IDC_HELP = 2687,
        IDC_PICTURE = 5154,
        IDC_INSTRUCTION = 1476,
        // The closing section shown on the last set point of a sequence:
        // its frame and its two notes.
        IDC_LAST_FRAME = 4752,
        IDC_LAST_NOTE = 4979,
        IDC_REPORT_NOTE = 5474,
    };
    static constexpr UINT IDB_PICTURE = 3093;
    // How the dialog was closed: cancelled 1, else 0 (read the flags).
    using CloseReport = std::function<void(CTempUniformitySurveySelectSetPointsDlg& dialog, int cancelled)>;

    CTempUniformitySurveySelectSetPointsDlg(QWidget* parent, const CVekfile* run, int setPointIndex,
                                            CFurnaceSurveyAnalysisParameters* parameters, int sequence);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnNextSetPoint();
    void OnPreviousSetPoint();
    void OnFinishRanges();
    void OnFinishAndReport();
    void OnCancelRange();
    void OnHelp();
    // Writes the current times into the set point, mapped onto the run's
    // samples when the options ask for it.
    void StoreWindow();

    void SetCurrentStart(const CMilliseconds& t) { m_currentStart = t; }
    void SetCurrentEnd(const CMilliseconds& t) { m_currentEnd = t; }
    void SetCurrentSecondStart(const CMilliseconds& t) { m_currentSecondStart = t; }
    void SetCurrentSecondEnd(const CMilliseconds& t) { m_currentSecondEnd = t; }
    void SetLast(int last) { m_bLast = last; }
    void SetCloseReport(CloseReport report) { m_closeReport = std::move(report); }
    int GetSetPointIndex() const { return m_nIndex; }
    int IsBack() const { return m_bBack; }
    int IsFinished() const { return m_bFinished; }
    int IsSequence() const { return m_bSequence; }

private:
    void SendEditRanges(int start);
    void Report(int cancelled);
    // The set point's four times as they were when the dialog opened.
    void RestoreSavedWindows();
    // Finish and Cancel side by side about the middle, Help at the right.
    void PlaceSingleButtons();

    const CVekfile* m_pRun;
    CFurnaceSurveyAnalysisParameters* m_pParameters;
    int m_nIndex;
    int m_bSequence;
    int m_bLast = 0;
    int m_bBack = 0;
    int m_bFinished = 0;
    CMilliseconds m_currentStart;
    CMilliseconds m_currentEnd;
    CMilliseconds m_savedStart;
    CMilliseconds m_savedEnd;
    CMilliseconds m_currentSecondStart;
    CMilliseconds m_currentSecondEnd;
    CMilliseconds m_savedSecondStart;
    CMilliseconds m_savedSecondEnd;
    CloseReport m_closeReport;
    class QHBoxLayout* m_buttons = nullptr;
};
