// The enlarged picture of a set-up page: one oven preview, oven editor,
// tolerance-curve preview, probe map, board or 3-D probe picture shown in a
// resizable dialog. An oven keeps the dialog 1.75 times as wide as high; the
// enlarged oven editor is a copy of the page's editor whose edits reach the
// page through the same handlers. The board shows its display switches as
// check boxes; the 3-D picture its alternate view and, for a furnace
// survey, the choice of picture.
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

class CBitmap;
class CEnhancedButton;
class CGOvenEditor;
class CGraph;
class CProbeResult;
class CProcessFile;
class CProduct;
class CToleranceCurve;
class CVekfile;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class CG3DProbeWindow;
class CGNodedPcbWindow;
class CLargePreviewerDlg;

// A probe-map, board or 3-D picture shown enlarged. The windows live in the
// set-up, prediction and dialog layers: each registers the factory of its
// content at start-up (an opener may hand the dialog its own), and the
// dialog makes the content when it sets it up.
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
    // A board's display switch by the id of its check box (2676 outline
    // only, 2677 component labels, 2678 components, 2679 grid, 2680 holes,
    // 2682 probes); -1 when the content has no such switch.
    virtual int GetBoardSwitch(int /*id*/) const { return -1; }
    virtual void SetBoardSwitch(int /*id*/, int /*on*/) {}
    // A board's view setting (2681) and its way back to the centred view
    // (2808).
    virtual int GetViewSetting() const { return 0; }
    virtual void SetViewSetting(int /*on*/) {}
    virtual void ResetView() {}
    // A 3-D picture's alternate view (1792).
    virtual void SetAlternateView(int /*on*/) {}
    // A 3-D picture: its current view is written into the product, and the
    // scene is built again from the product (picture choice).
    virtual void StoreView(CProduct* /*product*/) {}
    virtual void Rebuild(CProduct* /*product*/) {}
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

    // probeMapArgument: passed on to the probe-map editor (a probe of type 7
    // labelled with its text).
    explicit CLargePreviewerDlg(QWidget* parent = nullptr, int probeMapArgument = 0);
    ~CLargePreviewerDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void SetProcessFile(CProcessFile* process) { m_process = process; }
    CProcessFile* GetProcessFile() const { return m_process; }
    virtual void SetProduct(CProduct* product) { m_product = product; }
    CProduct* GetProduct() const;
    // The run whose furnace survey names the probes to highlight.
    void SetRunFile(CVekfile* run) { m_runFile = run; }
    void SetToleranceCurve(CToleranceCurve* curve) { m_curve = curve; }
    void ShowOvenPreview();
    // A click on an oven preview: the oven of the process file enlarged
    // over the parent, the preview's selection shown while it is open.
    static void EnlargeOvenPreview(QWidget* parent, CGraphPreview* preview, CProcessFile* process);
    void ShowOvenEditor(CGOvenEditor* source, CProbeResult* probe);
    void ShowTolerancePreview();
    // The probe-map, board and 3-D pictures, made by the registered factory.
    virtual void ShowProbeMapEditor(int interactive, int option);
    virtual void ShowPcbWindow(int interactive, CGNodedPcbWindow* source);
    virtual void Show3DProbeWindow(int interactive, CG3DProbeWindow* source);
    // The factory of a probe-map, board or 3-D content for every dialog;
    // an empty factory removes it.
    static void RegisterContentFactory(EContent kind, LargePreviewContentFactory factory);
    static bool HasContentFactory(EContent kind);
    int GetProbeMapArgument() const { return m_probeMapArgument; }
    // The probe-map editor's two display options (keep the picture's aspect,
    // keep labels inside the picture), set by ShowProbeMapEditor.
    int GetProbeMapDisplayOption(int index) const { return index == 0 || index == 1 ? m_probeMapDisplay[index] : 0; }
    // The product family of the installation (0 without the options).
    static int GetProductFamily();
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
    // The board's check boxes in the order of ILargePreviewContent.
    static constexpr int kBoardSwitchIds[] = {2676, 2677, 2678, 2679, 2680, 2682};
    static constexpr int kViewSettingId = 2681;
    static constexpr int kResetViewId = 2808;
    static constexpr int kAlternateViewId = 1792;
    static constexpr int kPictureLabelId = 4728;
    static constexpr int kPictureChoiceId = 1773;

    // The board's check boxes take the content's switches and are shown;
    // an interactive board shows its turn and view setting, another its
    // way back to the centred view. Called by a board content.
    void ShowBoardControls();
    // A check box of the board, the view setting and the centred view.
    void OnBoardSwitch(int id);
    void OnViewSetting();
    void OnResetView();
    // Check box 1792 (shown for an interactive 3-D picture when allowed):
    // its state, the way a 3-D content sets it up.
    void SetAlternateViewCheck(int on);
    // The 3-D picture's alternate view follows 1792 and is kept with the
    // product.
    void OnAlternateView();
    // The picture choice of a furnace survey's 3-D picture: three kinds of
    // object, the product's selected (the first when none matches).
    void FillPictureChoice(const CProduct* product);
    // Another kind of object chosen: the view is kept with the product, the
    // kind stored and the picture rebuilt. The kind already shown does
    // nothing.
    void OnPictureChoice();
    // The content's place: the dialog's content area (below check box 1792
    // for an interactive 3-D picture that shows it).
    CRect GetContentRect() const;

    CString m_caption;
    int m_enforceMinimumWidth = 1;
    // Check box 1792 may be offered.
    int m_allowAlternateView = 1;
    // The probe-map editor: its display options forced on, its option
    // value, a picture to show instead of the product's.
    int m_forceProbeMapOption1 = 0;
    int m_forceProbeMapOption2 = 0;
    int m_probeMapOptionValue = 0;
    const CBitmap* m_probeMapPicture = nullptr;
    // The product picture's file name follows the probe map's caption.
    int m_appendPictureName = 1;
    // Content windows follow the dialog's size.
    int m_contentLayout = 1;
    CVekfile* m_runFile = nullptr;
    int m_highlightProbe1 = -1;
    int m_highlightProbe2 = -1;

protected:
    virtual void CreateContent();
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateButtons();
    void CreatePictureControls();
    void AppendPictureName();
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
    QCheckBox* m_boardSwitches[6] = {};
    QCheckBox* m_viewSetting = nullptr;
    QPushButton* m_resetView = nullptr;
    QCheckBox* m_alternateView = nullptr;
    int m_probeMapArgument = 0;
    int m_probeMapDisplay[2] = {0, 0};
    QLabel* m_belowContent = nullptr;
    QLabel* m_pictureLabel = nullptr;
    QComboBox* m_pictureChoice = nullptr;
    std::function<void(CLargePreviewerDlg*)> m_close;
    bool m_closed = false;
    bool m_adjusting = false;
    QRect m_lastGeometry;
};
