// The contact-time picture of one wave of a wave-solder run: a horizontal bar
// per probe, all centred on one vertical axis and as wide as the probe's
// contact time relative to the longest one, labelled with the probe number
// and the contact-time text. One probe can be set apart in the left half. Two
// rotated end labels stand along the left edge; the toggle button reverses the
// order of the bars and swaps the end labels, and tells the parent with the
// registered message "Wave Solder Graphic Wnd: Toggle Change" (wParam the new
// state, lParam this window).
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/collections.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QImage>
#include <QWidget>

#include <memory>

class CBitmap;
class CColoredButton;
class CDC;
class CFont;

inline constexpr const char* kWaveSolderToggleMessage = "Wave Solder Graphic Wnd: Toggle Change";

// One probe of the picture.
class SContactTime
{
public:
    virtual ~SContactTime() = default;

    int m_nProbeNumber = 0;
    CMilliseconds m_start = CMilliseconds(0);
    CMilliseconds m_duration = CMilliseconds(0);
    CString m_strDuration;
    // 1 for the probe drawn apart in the left half.
    int m_bSetApart = 0;
};

class CWaveSolderGraphicWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr UINT kToggleButtonId = 10001;
    static constexpr UINT kCaptionButtonId = 10002;

    CWaveSolderGraphicWnd();
    ~CWaveSolderGraphicWnd() override;

    // A visible child window of the parent with the name and control id; makes
    // the toggle and caption buttons.
    BOOL Create(const CString& name, const CRect& rect, QWidget* parent, UINT id);

    // The height the records and end labels need (read after filling them).
    void UpdateRequiredHeight();
    int GetRequiredHeight() const { return m_nRequiredHeight; }

    // Changes the toggle state; with notify the parent is told.
    void SetToggleState(int state, BOOL notify);
    int GetToggleState() const { return m_nToggleState; }

    // Draws the whole picture into a DC of the size.
    void DrawPicture(CDC* dc, int width, int height) const;

    CColoredButton* GetToggleButton() const { return m_pToggleButton; }
    CColoredButton* GetCaptionButton() const { return m_pCaptionButton; }
    // The picture painted last (null until painted, or after a toggle).
    const QImage* GetPictureCache() const { return m_pPictureCache.get(); }

    COLORREF m_clrFrame;
    COLORREF m_clrBackground;
    COLORREF m_clrText;
    COLORREF m_clrBarOutline;
    COLORREF m_clrBarFill;
    CFont* m_pCaptionFont = nullptr;
    CFont* m_pLabelFont = nullptr;
    CString m_strCaption;
    CString m_strEndLabel1;
    CString m_strEndLabel2;
    CArray<SContactTime, const SContactTime&> m_arrRecords;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateButtons();
    void DrawEndLabels(CDC* dc, int height, int& labelColumn) const;
    void DrawBars(CDC* dc, int width, int height, int labelColumn) const;
    void DrawBar(CDC* dc, const SContactTime& record, double half, double longest, int areaLeft, int areaRight,
                 int numberLeft, int top, int bottom) const;

    CColoredButton* m_pToggleButton = nullptr;
    std::unique_ptr<CBitmap> m_pToggleBitmaps[2];
    int m_nToggleState = 0;
    CColoredButton* m_pCaptionButton = nullptr;
    int m_nRequiredHeight = 300;
    std::unique_ptr<QImage> m_pPictureCache;
};
