// The About box: the product name with its trademark marks, the version, the
// legal notice, the trademarks it names and the maker's web site. In a live
// session it closes itself after two minutes.
#pragma once

#include "platform/afx/afxstring.h"

#include <QDialog>

#include <functional>

class QMouseEvent;
class QTimer;

class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    struct SContent
    {
        CString productName;
        CString fileVersion;
        CString copyright;
        CString webAddress;
        // The decimal separator of the user's number format.
        char decimalPoint = '.';
        std::function<CString(UINT)> textOf;
        // The hidden service gestures (SHIFT and a double-click): the
        // debug-options sheet at the top left; the raw telemetry window
        // after OK, asked for on the program's picture.
        std::function<void(QWidget* parent)> showDebugOptions;
        std::function<void()> showRawTelemetry;
    };
    CAboutDlg(const SContent& content, bool autoClose, QWidget* parent = nullptr);
    ~CAboutDlg() override;

    static constexpr int kAutoCloseMs = 120000;
    QTimer* GetAutoCloseTimer() const { return m_timer; }
    // Where the debug-options gesture answers, in client coordinates.
    static bool IsDebugOptionsSpot(int x, int y) { return x >= 1 && x <= 39 && y >= 41 && y <= 79; }
    bool WillOpenRawTelemetry() const { return m_openRawTelemetry; }

    void accept() override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    SContent m_content;
    QTimer* m_timer = nullptr;
    QWidget* m_picture = nullptr;
    bool m_openRawTelemetry = false;
};
