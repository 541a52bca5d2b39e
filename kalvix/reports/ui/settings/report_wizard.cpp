/*
 * Keeps a report wizard running beside the program: Open shows it and returns, and the dialog's
 * finished signal later brings the result to TellEnded. Subclasses hear of the end first, through
 * OnEnded, then the owner through its action. Preview and Print hand the owner's actions the work
 * copy itself, so they see the pages' current values.
 */
#include "kalvix/reports/ui/settings/report_wizard.h"

#include "kalvix/reports/print_options.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <QPointer>

CReportWizard::CReportWizard(UINT templateId, QWidget* parent, const CPrintOptions* settings,
                             SReportWizardInstallation installation, SReportWizardActions actions)
    : CWizard(templateId, parent, 20, -1), m_installation(std::move(installation)), m_actions(std::move(actions))
{
    if (settings != nullptr)
        m_settings = std::make_unique<CPrintOptions>(*settings);
    m_bShowHeader = 1;
    // A modeless wizard stays a window of its own over the main window.
    setWindowFlags(Qt::Dialog);
    setModal(false);
    connect(this, &QDialog::finished, this, [this](int result) {
        m_result = result;
        TellEnded();
    });
}

CReportWizard::~CReportWizard() = default;

void CReportWizard::SetPrintOptions(std::unique_ptr<CPrintOptions> settings)
{
    m_settings = std::move(settings);
}

void CReportWizard::Open()
{
    EnsureInitialised();
    setWindowModality(m_bModeless ? Qt::NonModal : Qt::ApplicationModal);
    show();
    activateWindow();
}

void CReportWizard::TellEnded()
{
    if (m_ended)
        return;
    // Set before the calls below, so that a second finish arriving during them returns above and
    // the owner is told once.
    m_ended = true;
    hide();
    OnEnded(m_result);
    if (m_actions.ended)
        m_actions.ended(m_result);
}

void CReportWizard::ShowPage(CWizardDlgBase* page)
{
    if (page != nullptr)
        m_strHeaderText = page->GetHeaderText();
    CWizard::ShowPage(page);
}

void CReportWizard::Preview()
{
    if (!m_settings || !m_actions.preview)
        return;
    // Hidden, the wizard holds nothing up: the preview can be used.
    hide();
    QObject* window = m_actions.preview(*m_settings);
    if (window == nullptr) {
        show();
        return;
    }
    QPointer<CReportWizard> self(this);
    // A preview window can outlive the wizard's run: one that has ended meanwhile stays hidden
    // when the window goes.
    connect(window, &QObject::destroyed, this, [self] {
        if (self && !self->HasEnded()) {
            self->show();
            self->activateWindow();
        }
    });
}

void CReportWizard::Print()
{
    if (m_settings && m_actions.print)
        m_actions.print(*m_settings);
}
