// The enlarged picture of a set-up page: one oven preview, oven editor or
// tolerance-curve preview shown in a resizable dialog. An oven keeps the
// dialog 1.75 times as wide as high; the enlarged oven editor is a copy of
// the page's editor whose edits reach the page through the same handlers.
#pragma once

#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/graph/ui/editors/g_tolerance_preview.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/ui/dialog.h"

#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class CEnhancedButton;
class CGOvenEditor;
class CGraph;
class CProbeResult;
class CProcessFile;
class CProduct;
class CToleranceCurve;
class CVekfile;
class QComboBox;
class QLabel;
class QPushButton;

class CG3DProbeWindow;
class CGNodedPcbWindow;
class CLargePreviewerDlg;

// A probe-map, board or 3-D picture shown enlarged. The windows live in the
// set-up and prediction layers, so their opener hands the dialog a factory
// that makes the content when the dialog sets it up.
class ILargePreviewContent
{
public:
    // Destroying the content tears its window down (a 3-D view is stored
    // in the product first when the content is interactive).
    virtual ~ILargePreviewContent() = default;
    virtual QWidget* GetWidget() = 0;
    // Command 1791 on a board: a quarter turn.
    virtual void RotateBoard() {}
    // The dialog was resized: a 3-D view is recomputed for the new size.
    virtual void Resized() {}
};

using LargePreviewContentFactory = std::function<std::unique_ptr<ILargePreviewContent>(CLargePreviewerDlg& dlg)>;

class CLargePreviewerDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 1852;
    static constexpr int kContentId = 1888;
    static constexpr double kOvenAspect = 1.75;
    // The content shown.
    enum EContent { kNone, kOvenPreview, kOvenEditor, kTolerancePreview, kProbeMap, kPcbWindow, k3DProbeWindow };
    // Sizing edges, as the window system numbers them.
    enum EEdge { kEdgeLeft = 1, kEdgeRight, kEdgeTop, kEdgeTopLeft, kEdgeTopRight, kEdgeBottom, kEdgeBottomLeft, kEdgeBottomRight };

    explicit CLargePreviewerDlg(QWidget* parent = nullptr);
    ~CLargePreviewerDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void SetProcessFile(CProcessFile* process) { m_process = process; }
    virtual void SetProduct(CProduct* product) { m_product = product; }
    CProduct* GetProduct() const;
    void SetToleranceCurve(CToleranceCurve* curve) { m_curve = curve; }
    void ShowOvenPreview();
    void ShowOvenEditor(CGOvenEditor* source, CProbeResult* probe);
    void ShowTolerancePreview();
    // The probe-map, board and 3-D pictures, made by the factory given.
    virtual void ShowProbeMapEditor(int interactive, int option);
    virtual void ShowPcbWindow(int interactive, CGNodedPcbWindow* source);
    virtual void Show3DProbeWindow(int interactive, CG3DProbeWindow* source);
    void SetContentFactory(LargePreviewContentFactory factory) { m_contentFactory = std::move(factory); }
    int IsInteractive() const { return m_interactive; }
    int GetProbeMapOption() const { return m_probeMapOption; }
    CGNodedPcbWindow* GetSourcePcbWindow() const { return m_sourcePcb; }
    CG3DProbeWindow* GetSource3DWindow() const { return m_source3D; }
    ILargePreviewContent* GetPreviewContent() const { return m_previewContent.get(); }
    virtual void RotateBoard();
    // The window's screen rectangle; with an oven the height follows the
    // width. Applied at once when the dialog exists.
    void SetInitialRect(long left, long top, long right, long bottom, int use);
    // Called once after OK or Cancel.
    void SetCloseCallback(std::function<void(CLargePreviewerDlg*)> callback) { m_close = std::move(callback); }

    // Keeps the oven's aspect while an edge is dragged.
    void KeepOvenAspect(int edge, CRect& rect) const;
    virtual void RecalcLayout();
    // The narrowest the dialog may be (0 when not enforced): the OK button,
    // the text below the content and the picture choice side by side.
    int GetMinimumWidth() const;
    EContent GetContent() const { return m_content; }
    QWidget* GetContentWindow() const;
    CGOvenEditor* GetOvenEditor() const { return m_ovenEditor.get(); }
    CGTolerancePreview* GetTolerancePreview() const { return m_tolerancePreview; }
    CGOvenPreview* GetOvenPreview() const { return m_ovenPreview; }

    // The probes a probe-map, board or 3-D content shows: the product's
    // probe-map entries, at most 3 for a reflow product of type 1.
    static int ShownProbeCount(const CProduct* product, int family);
    int GetShownProbeCount() const;
    // A furnace survey run in the furnace family names the probes to
    // highlight when none were set.
    static void FindHighlightProbes(const CVekfile* run, int family, int& first, int& second);
    void FindHighlightProbes();
    // The highlight of probe slot 0 (red) or 1 (light blue); false when the
    // slot names no probe or both slots name the same one.
    bool GetHighlight(int slot, int& probe, COLORREF& colour) const;
    // Tooltip text of a control: the board turn (1791) with the degree
    // suffix, 1972; other controls have none.
    CString GetToolTipText(int id) const;
    // The bitmap buttons of the template: each reports its command, which
    // it carries as user data.
    struct SBitmapButton
    {
        int id;
        UINT bitmap;
        UINT secondBitmap;
        int command;
    };
    static constexpr SBitmapButton kBitmapButtons[] = {{2864, 908, 890, 0xB30},   {2866, 904, 906, 0xB32},
                                                       {2865, 912, 902, 0xB31},   {2867, 896, 899, 0xB33},
                                                       {2966, 1887, 1889, 0xB96}, {2967, 1884, 1886, 0xB97}};
    static constexpr int kRotateBoardId = 1791;
    static constexpr UINT kRotateBoardBitmap = 554;
    static constexpr int kSliderId = 2862;
    static constexpr COLORREF kFirstHighlight = 0x0000FF;
    static constexpr COLORREF kSecondHighlight = 0xFF6464;

    CString m_caption;
    int m_enforceMinimumWidth = 1;
    CVekfile* m_runFile = nullptr;
    int m_highlightProbe1 = -1;
    int m_highlightProbe2 = -1;

protected:
    virtual void CreateContent();
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateButtons();
    void DestroyContent();
    // A resize by the user: an oven keeps its aspect, the top edge dragged
    // keeps the bottom, and the dialog is never narrower than its minimum.
    void FollowDraggedGeometry();
    void CallClose();

    CProcessFile* m_process = nullptr;
    CProduct* m_product = nullptr;
    CToleranceCurve* m_curve = nullptr;
    CProbeResult* m_probe = nullptr;
    CGOvenEditor* m_sourceEditor = nullptr;
    CGNodedPcbWindow* m_sourcePcb = nullptr;
    CG3DProbeWindow* m_source3D = nullptr;
    int m_probeMapOption = 0;
    LargePreviewContentFactory m_contentFactory;
    std::unique_ptr<ILargePreviewContent> m_previewContent;
    EContent m_content = kNone;
    int m_interactive = 0;
    CRect m_initialRect;
    int m_useInitialRect = 0;
    QPointer<CGOvenPreview> m_ovenPreview;
    QPointer<CGTolerancePreview> m_tolerancePreview;
    QPointer<CGraph> m_chart;
    std::unique_ptr<CGOvenEditor> m_ovenEditor;
    QPushButton* m_ok = nullptr;
    CEnhancedButton* m_rotateBoard = nullptr;
    QLabel* m_belowContent = nullptr;
    QLabel* m_pictureLabel = nullptr;
    QComboBox* m_pictureChoice = nullptr;
    std::function<void(CLargePreviewerDlg*)> m_close;
    bool m_closed = false;
    bool m_adjusting = false;
    QRect m_lastGeometry;
};
