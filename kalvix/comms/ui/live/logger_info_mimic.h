#pragma once
// The panel the radio telemetry tool shows per logger: a header band with
// the logger's name, up to six label-and-value rows (battery, internal
// temperature, frequency, sequence number, time to the next packet, share
// received), extra lines, and a footer with the reception chart and the
// last status message. The tool writes the values and repaints; a button on
// row 6 lets the user acknowledge the data received so far. Rows are as high
// as the panel's font needs, and the panel asks for the width at which every
// label and value stands whole.

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"
#include "platform/ui/timer_host.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <vector>

class CBarChartStatus;
class CDC;
class CFont;
class QPushButton;

// Posted to the panel's parent when the data button is pressed (wParam the
// panel).
inline constexpr const char* kLoggerMimicDataButtonMessage = "Loggermimic: OnDataReceivedButtonPressed";

class CLoggerInfoMimic : public QWidget, public CTimerHost
{
    Q_OBJECT

public:
    // The least row height; a larger font makes the rows higher.
    static constexpr int kRowHeight = 18;
    static constexpr int kShortFormHeight = 105;
    static constexpr UINT kMessageExpiryMs = 1500;
    static constexpr COLORREF kGoodBarColour = RGB(41, 255, 46);
    static constexpr COLORREF kBadBarColour = RGB(255, 41, 46);
    static constexpr COLORREF kSilentHeaderColour = RGB(240, 90, 80);

    explicit CLoggerInfoMimic(QWidget* parent = nullptr, int id = 0);
    ~CLoggerInfoMimic() override;

    void SetNameValue(const CString& value) { m_strHeaderValue = value; }
    void SetBatteryValue(const CString& value) { m_strRow1Value = value; }
    void SetTemperatureValue(const CString& value) { m_strRow2Value = value; }
    void SetFrequencyValue(const CString& value) { m_strRow3Value = value; }
    void SetSequenceValue(const CString& value) { m_strRow4Value = value; }
    // Row 6; lossy when packets were missed since the user last
    // acknowledged: the row is marked and the data button shows no tick.
    void SetProgressValue(const CString& value, bool lossy = false);
    // Row 5; with redraw only where its value was drawn is repainted now.
    void SetTimeValue(const CString& value, bool redraw);

    void CreateStatusChart();
    CBarChartStatus* GetStatusChart() const { return m_pStatusChart; }
    void CreateDataButton();
    QPushButton* GetDataButton() const { return m_pDataButton; }
    void ClearValues();
    int GetPreferredHeight() const;
    // The width at which every label and value shown stands whole.
    int GetPreferredWidth() const;
    int GetRowHeight() const;
    // A status message of a packet: a bar on the chart (an empty one first
    // after a pause of more than 1500 ms) and a new expiry timer.
    void ShowStatusMessage(const CString& text, bool ok);
    void AddEmptyBars(int count);
    void AddExtraLine(const CString& text) { m_extraLines.push_back(text); }
    void SetExtraLine(int index, const CString& text);
    void RemoveExtraLine(int index);
    void RemoveAllExtraLines() { m_extraLines.clear(); }
    int GetId() const { return m_nId; }
    bool IsMessageExpired() const { return m_bMessageExpired != 0; }
    QRect GetTimeValueRect() const { return m_timeValueRect; }

    // The message timer's expiry.
    void OnTimer(UINT_PTR id) override;

    // Drawn into one picture and copied in one transfer.
    void PaintTo(CDC* dc);

    // Written by the owner.
    CFont* m_pFont = nullptr;
    CString m_strHeaderLabel, m_strHeaderValue;
    CString m_strRow1Label, m_strRow1Value;
    int m_bRow1Warning = 0;
    int m_bRow2Warning = 0;
    int m_bRow6Warning = 0;
    CString m_strRow2Label, m_strRow2Value;
    CString m_strRow3Label, m_strRow3Value;
    int m_bRow3Enabled = 1;
    CString m_strRow4Label, m_strRow4Value;
    int m_bHeaderHighlighted = 0;
    CString m_strRow5Label, m_strRow5Value;
    CString m_strRow6Label, m_strRow6Value;
    std::vector<CString> m_extraLines;
    CString m_strFooterLabel, m_strFooterMessage;
    int m_bMessageOk = 1;
    // Nothing has come from the logger for longer than its interval
    // allows: the header band turns red and the footer message (what the
    // tool put there: since when) is drawn in red.
    int m_bSilent = 0;
    int m_bFullForm = 1;
    // The data button's picture (given before CreateDataButton) and the
    // room reserved for the button on the right of the rows.
    QImage m_buttonBitmap;
    int m_nButtonWidth = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int CountExtraLines() const;
    // Where the values start in a panel of width w.
    int ValueLeft(int w) const;
    // The font the texts are drawn in: the owner's, else the widget's.
    QFont PanelFont() const;
    void ShowDataButtonPicture();

    CBarChartStatus* m_pStatusChart = nullptr;
    int m_bMessageExpired = 0;
    QRect m_timeValueRect;
    UINT_PTR m_nMessageTimer = 0;
    QPushButton* m_pDataButton = nullptr;
    int m_nId;
};
