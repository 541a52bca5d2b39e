/*
 * Gives dialogs and property pages tooltips that they own and tear down themselves. A dialog has
 * one tooltip window, a page a list of them addressed by the index CreateToolTip returns. Texts
 * can be added or changed only once that window exists; before that the calls do nothing.
 * OnDestroy also runs from the destructors and finds nothing left to do if it has already run.
 */
#include "kalvix/controls/ui/custom_dlg.h"

// --- CCustomDlg ----------------------------------------------------------------------

CCustomDlg::CCustomDlg(UINT templateId, QWidget* parent) : CDialog(templateId, parent) {}

CCustomDlg::~CCustomDlg()
{
    OnDestroy();
}

void CCustomDlg::CreateToolTips()
{
    // A second call replaces the tooltip window, so controls added before have to be added again.
    OnDestroy();
    m_toolTip = std::make_unique<CToolTipCtrl>();
    m_toolTip->Create(this, 0);
}

void CCustomDlg::AddToolTip(QWidget* control, const CString& text)
{
    if (!m_toolTip || !control)
        return;
    m_toolTip->AddTool(control, text);
    m_toolTip->Activate(TRUE);
}

void CCustomDlg::UpdateToolTip(QWidget* control, const CString& text)
{
    if (!m_toolTip || !control)
        return;
    m_toolTip->UpdateTipText(text, control);
}

void CCustomDlg::OnDestroy()
{
    if (m_toolTip)
        m_toolTip->DestroyWindow();
    m_toolTip.reset();
}

// --- CCustomPropertyPage ---------------------------------------------------------------

CCustomPropertyPage::CCustomPropertyPage(UINT templateId, UINT captionId) : CPropertyPage(templateId, captionId) {}

CCustomPropertyPage::~CCustomPropertyPage()
{
    OnDestroy();
}

int CCustomPropertyPage::CreateToolTip()
{
    auto toolTip = std::make_unique<CToolTipCtrl>();
    toolTip->Create(this, 0);
    // Held by pointer, so what GetToolTip returned stays valid while the list grows. OnDestroy
    // ends that, and the next index is 0 again.
    m_toolTips.push_back(std::move(toolTip));
    return GetToolTipCount() - 1;
}

CToolTipCtrl* CCustomPropertyPage::GetToolTip(int index) const
{
    return index >= 0 && index < GetToolTipCount() ? m_toolTips[static_cast<size_t>(index)].get() : nullptr;
}

void CCustomPropertyPage::AddToolTip(QWidget* control, const CString& text, int index)
{
    CToolTipCtrl* toolTip = GetToolTip(index);
    if (!toolTip || !control)
        return;
    toolTip->AddTool(control, text);
    toolTip->Activate(TRUE);
}

void CCustomPropertyPage::UpdateToolTip(QWidget* control, const CString& text, int index)
{
    CToolTipCtrl* toolTip = GetToolTip(index);
    if (!toolTip || !control)
        return;
    toolTip->UpdateTipText(text, control);
}

void CCustomPropertyPage::OnDestroy()
{
    for (auto& toolTip : m_toolTips)
        if (toolTip)
            toolTip->DestroyWindow();
    m_toolTips.clear();
}
