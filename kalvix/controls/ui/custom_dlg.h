// Dialog and property-page bases whose controls show tooltips: a dialog
// with one tooltip shared by its controls, and a page with a list of
// tooltips addressed by index. Deriving windows create them in
// OnInitDialog, add their controls with an empty text and later update the
// texts (a full path a static shows cut short).
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/tool_tip_ctrl.h"

#include <memory>
#include <vector>

class CCustomDlg : public CDialog
{
    Q_OBJECT

public:
    explicit CCustomDlg(UINT templateId = 0, QWidget* parent = nullptr);
    ~CCustomDlg() override;

    // Replaces the tooltip by a new one of this dialog.
    void CreateToolTips();
    // The whole control becomes a tool with the text; the tooltip is
    // activated. Nothing without a tooltip or control.
    void AddToolTip(QWidget* control, const CString& text);
    void UpdateToolTip(QWidget* control, const CString& text);
    CToolTipCtrl* GetToolTip() const { return m_toolTip.get(); }
    // The window goes: the tooltip with it.
    void OnDestroy();

private:
    std::unique_ptr<CToolTipCtrl> m_toolTip;
};

class CCustomPropertyPage : public CPropertyPage
{
    Q_OBJECT

public:
    explicit CCustomPropertyPage(UINT templateId = 0, UINT captionId = 0);
    ~CCustomPropertyPage() override;

    // Appends a tooltip of this page; its index is the count before.
    int CreateToolTip();
    // As CCustomDlg, on the tooltip at the index; nothing for an index
    // outside the list or a null control.
    void AddToolTip(QWidget* control, const CString& text, int index);
    void UpdateToolTip(QWidget* control, const CString& text, int index);
    int GetToolTipCount() const { return static_cast<int>(m_toolTips.size()); }
    CToolTipCtrl* GetToolTip(int index) const;
    void OnDestroy();

private:
    std::vector<std::unique_ptr<CToolTipCtrl>> m_toolTips;
};
