/*
 * Gives wizard pages their common behaviour: text helpers, help, tool tips, the banner heading and
 * the link back to the wizard. Buttons and page code queue commands through the Post functions,
 * while accept and reject call the wizard's OnCommand directly. A page may exist without a wizard;
 * requests to the wizard are then dropped silently.
 */
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/tool_tip_ctrl.h"

#include <QPainter>
#include <QPaintEvent>

#include <string>
#include <vector>

CString LoadWizardString(UINT id)
{
    return CString(LoadStringText(id));
}

QString LoadWizardText(UINT id)
{
    return kalvix::ui::ToQString(LoadWizardString(id));
}

// The presence of "%1" selects numbered mode for the whole format: "%1 of %2" with 3 and 8 gives
// "3 of 8", a marker may occur repeatedly, and "%s" or "%%" stay as written. Otherwise arguments
// are used up from left to right: "%d of %s %%" with only 3 gives "3 of %s %".
CString FillWizardFormat(const CString& format, const std::vector<CString>& args)
{
    std::string text = format.GetString();
    if (text.find("%1") != std::string::npos) {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string marker = "%" + std::to_string(i + 1);
            // The search resumes behind the inserted text; an argument that contains its own
            // marker would otherwise be replaced endlessly.
            for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + args[i].GetLength()))
                text.replace(at, marker.size(), args[i].GetString());
        }
        return CString(text.c_str());
    }
    std::string result;
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test lets a "%" at the very end be copied as it is. "%s" and "%d" are treated
        // alike, since the arguments are already text.
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'd') && next < args.size()) {
            result += args[next++].GetString();
            ++i;
        } else if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            result += '%';
            ++i;
        } else {
            result += text[i];
        }
    }
    return CString(result.c_str());
}

CWizardDlgBase::CWizardDlgBase() : CWizardDlgBase(0, nullptr)
{
}

// The template id serves as both help id and page id until a derived page assigns others.
CWizardDlgBase::CWizardDlgBase(UINT templateId, CWizard* wizard)
    : CDialog(templateId, wizard), m_nHelpId(templateId), m_nPageId(templateId), m_pWizard(wizard)
{
    // A page is a child window of its wizard, hidden until the frame shows it.
    setWindowFlags(Qt::Widget);
    setVisible(false);
    resize(kWizardPageWidth, kWizardPageHeight);
}

// Defined here because the header only forward-declares CToolTipCtrl, which the unique_ptr must
// know completely to delete.
CWizardDlgBase::~CWizardDlgBase()
{
    m_pWizard = nullptr;
}

int CWizardDlgBase::ShowPageHelp() const
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(m_nHelpId) : 0;
}

int CWizardDlgBase::HasHelpTopic() const
{
    const IAppServices* services = GetAppServices();
    // Groups as (no services || has topic) ? 1 : 0, so the answer is 1 when there are no services,
    // although ShowPageHelp then returns 0.
    return services == nullptr || services->HasDialogHelp(m_nHelpId) ? 1 : 0;
}

int CWizardDlgBase::SetWizard(CWizard* wizard)
{
    m_pWizard = wizard;
    return 1;
}

void CWizardDlgBase::Post(UINT id)
{
    if (m_pWizard)
        m_pWizard->PostCommand(id);
}

void CWizardDlgBase::PostNext()
{
    Post(IDC_WIZARD_NEXT);
}

void CWizardDlgBase::PostBack()
{
    Post(IDC_WIZARD_BACK);
}

void CWizardDlgBase::PostCancel()
{
    Post(IDCANCEL);
}

// Only a flag of exactly 1 marks the wizard as closing, whereas PostClose accepts any nonzero
// value. In both, the mark is set before the command is queued, so it is in place when the command
// is handled.
void CWizardDlgBase::PostFinish(int flag)
{
    if (!m_pWizard)
        return;
    if (flag == 1)
        m_pWizard->m_bClosing = 1;
    Post(IDOK);
}

void CWizardDlgBase::PostClose(int flag)
{
    if (!m_pWizard)
        return;
    if (flag)
        m_pWizard->m_bClosing = 1;
    Post(IDC_WIZARD_CLOSE);
}

// The text is kept even when nothing is redrawn. A redraw also uses the heading mode and second
// heading, so set those first.
void CWizardDlgBase::SetHeaderText(const CString& text, BOOL redraw)
{
    m_strHeading = text;
    if (redraw && m_pWizard)
        m_pWizard->SetBannerText(m_strHeading, m_nHeadingMode, m_strSecondHeading, m_clrSecondHeading);
}

// Must be called before AddToolTip, which does nothing without the control. A second call starts
// with an empty control, so tips have to be added again.
void CWizardDlgBase::CreateToolTips()
{
    if (m_pToolTips)
        m_pToolTips->DestroyWindow();
    m_pToolTips = std::make_unique<CToolTipCtrl>();
    m_pToolTips->Create(this);
}

void CWizardDlgBase::AddToolTip(QWidget* control, const CString& text)
{
    if (!m_pToolTips || !control)
        return;
    m_pToolTips->AddTool(control, text);
    m_pToolTips->Activate(TRUE);
}

void CWizardDlgBase::UpdateToolTipText(QWidget* control, const CString& text)
{
    if (m_pToolTips && control)
        m_pToolTips->UpdateTipText(text, control);
}

// Leaves text unchanged when there is no control or no tool tip window, so callers should
// initialise it.
void CWizardDlgBase::GetToolTipText(QWidget* control, CString& text) const
{
    if (m_pToolTips && control)
        text = m_pToolTips->GetToolText(control);
}

void CWizardDlgBase::paintEvent(QPaintEvent* event)
{
    CDialog::paintEvent(event);
    // In the wizard's coloured mode the page takes its background colour.
    if (m_pWizard && m_pWizard->m_bColouredMode && m_pWizard->m_pBackgroundBrush) {
        QPainter painter(this);
        // Painted after the base, so it covers the dialog's own background; child controls are
        // drawn later, on top. The brush pointer only switches this on, the colour comes from
        // m_clrBackground.
        painter.fillRect(rect(), kalvix::ui::ToQColor(m_pWizard->m_clrBackground));
    }
}

void CWizardDlgBase::keyPressEvent(QKeyEvent* event)
{
    if (m_pWizard && m_pWizard->HandleEnterKey(event))
        return;
    CDialog::keyPressEvent(event);
}

// The base accept is not called, because it would close the page alone inside its frame; the
// wizard decides what happens. The same holds for reject.
void CWizardDlgBase::accept()
{
    if (m_pWizard)
        m_pWizard->OnCommand(IDOK);
}

void CWizardDlgBase::reject()
{
    if (m_pWizard)
        m_pWizard->OnCommand(IDCANCEL);
}
