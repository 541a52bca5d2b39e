// The previews of the runs a logger holds, as the multiple-runs dialog
// shows them: CDownloadVekfilePreviewerControl is a framed, titled box
// around a CDownloadVekfilePreviewer, which shows the run's start as a
// title and the run in a simple graph. A left click selects or deselects
// the run; a right click asks the dialog to select it alone (or all).
#pragma once

#include "platform/afx/afxstring.h"

#include <QWidget>

#include <functional>

class CDownloadFile;
class CSimpleGraphView;
class CVekfile;
class QLabel;

inline constexpr UINT kPreviewNotSelectedString = 1629;
inline constexpr UINT kPreviewRunDateString = 1630;
inline constexpr COLORREF kPreviewTitleSelected = 0xE1FFFF;
inline constexpr COLORREF kPreviewGrey = 0x808080;

class CDownloadVekfilePreviewer : public QWidget
{
    Q_OBJECT

public:
    CDownloadVekfilePreviewer(CVekfile* run, const CString& name, QWidget* parent);
    ~CDownloadVekfilePreviewer() override;

    int IsSelected() const { return m_bSelected; }
    void SetSelected(int selected);
    void SetCaption(int shown, const CString& text);
    void UpdateLabels();
    void UpdateTitleColour();
    QLabel* GetTitle() const { return m_pTitle; }
    CSimpleGraphView* GetGraph() const { return m_pGraph; }
    COLORREF GetTitleColour() const { return m_titleColour; }

    // A click on the title or the graph: the left button toggles, the right
    // one is passed to the control.
    std::function<void(bool right)> m_onClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CVekfile* m_pRun;
    CString m_strName;
    QLabel* m_pTitle = nullptr;
    CSimpleGraphView* m_pGraph = nullptr;
    int m_bSelected = 1;
    int m_bCaptionShown = 0;
    CString m_strCaption;
    COLORREF m_titleColour = kPreviewTitleSelected;
};

class CDownloadVekfilePreviewerControl : public QWidget
{
    Q_OBJECT

public:
    CDownloadVekfilePreviewerControl(CDownloadFile* entry, const CString& name, QWidget* parent);
    ~CDownloadVekfilePreviewerControl() override;

    int IsSelected() const { return m_pPreviewer != nullptr ? m_pPreviewer->IsSelected() : 0; }
    void SetSelected(int selected);
    CDownloadVekfilePreviewer* GetPreviewer() const { return m_pPreviewer; }

    CString m_strLabel;
    COLORREF m_textColour = 0xFFFFFF;
    COLORREF m_frameColour = 0x800000;
    // The 1-based slot the dialog put it in.
    int m_nPreviewNumber = 1;
    // Right click: the preview number (the dialog's registered message).
    std::function<void(int previewNumber)> m_onRightClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CDownloadFile* m_pEntry;
    CString m_strName;
    int m_nLabelHeight = 0;
    CDownloadVekfilePreviewer* m_pPreviewer = nullptr;
};

// The registered message a preview sends its dialog on a right click.
UINT PreviewRightButtonMessage();
