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

#include <functional>
#include <memory>

class CGOvenEditor;
class CGraph;
class CProbeResult;
class CProcessFile;
class CProduct;
class CToleranceCurve;
class CVekfile;
class QPushButton;

class CLargePreviewerDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 1852;
    static constexpr int kContentId = 1888;
    static constexpr double kOvenAspect = 1.75;
    // The content shown.
    enum EContent { kNone, kOvenPreview, kOvenEditor, kTolerancePreview };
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
    // The window's screen rectangle; with an oven the height follows the
    // width. Applied at once when the dialog exists.
    void SetInitialRect(long left, long top, long right, long bottom, int use);
    // Called once after OK or Cancel.
    void SetCloseCallback(std::function<void(CLargePreviewerDlg*)> callback) { m_close = std::move(callback); }

    // Keeps the oven's aspect while an edge is dragged.
    void KeepOvenAspect(int edge, CRect& rect) const;
    virtual void RecalcLayout();
    EContent GetContent() const { return m_content; }
    QWidget* GetContentWindow() const;
    CGOvenEditor* GetOvenEditor() const { return m_ovenEditor.get(); }
    CGTolerancePreview* GetTolerancePreview() const { return m_tolerancePreview; }
    CGOvenPreview* GetOvenPreview() const { return m_ovenPreview; }

    CString m_caption;
    int m_enforceMinimumWidth = 1;

protected:
    virtual void CreateContent();
    void resizeEvent(QResizeEvent* event) override;

private:
    void DestroyContent();
    void CallClose();

    CProcessFile* m_process = nullptr;
    CProduct* m_product = nullptr;
    CToleranceCurve* m_curve = nullptr;
    CProbeResult* m_probe = nullptr;
    CGOvenEditor* m_sourceEditor = nullptr;
    EContent m_content = kNone;
    int m_interactive = 0;
    CRect m_initialRect;
    int m_useInitialRect = 0;
    QPointer<CGOvenPreview> m_ovenPreview;
    QPointer<CGTolerancePreview> m_tolerancePreview;
    QPointer<CGraph> m_chart;
    std::unique_ptr<CGOvenEditor> m_ovenEditor;
    QPushButton* m_ok = nullptr;
    std::function<void(CLargePreviewerDlg*)> m_close;
    bool m_closed = false;
};
