/*
 * Provides two wizard pages around a run: a Yes/No question about adjusting the oven start, and a
 * page that announces the download. On the question page a click stores the answer and posts the
 * close, and GetFinishResult then turns the stored answer into the wizard's result. The question's
 * texts go through an industry lookup, while the download title is loaded directly.
 */
#include "kalvix/comms/ui/reset/run_start_pages.h"

#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/ui/qt_convert.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr UINT kAdjustOvenStartTitle = 345;
constexpr UINT kAdjustOvenStartHeading = 2122;
constexpr UINT kAdjustOvenStartQuestion = 2134;
constexpr UINT kStartDownloadTitle = 339;

// Maps the text id to the one for the current industry before loading it, so the same page can
// speak in another industry's terms.
CString LoadIndustryWizardString(UINT id)
{
    return LoadWizardString(static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText)));
}

} // namespace

CProfileWizardAdjustOvenStart::CProfileWizardAdjustOvenStart(CWizard* wizard)
    : CWizardDlgBase(IDD_ADJUST_OVEN_START, wizard)
{
    m_nHelpId = IDD_ADJUST_OVEN_START;
    auto* layout = new QVBoxLayout(this);
    m_pText = new QLabel(this);
    m_pText->setWordWrap(true);
    AddControl(m_pText, IDC_ADJUST_OVEN_START_TEXT);
    layout->addWidget(m_pText);
    auto* buttons = new QHBoxLayout;
    auto* yes = new QPushButton(QStringLiteral("Yes"), this);
    auto* no = new QPushButton(QStringLiteral("No"), this);
    AddControl(yes, IDC_ADJUST_OVEN_START_YES);
    AddControl(no, IDC_ADJUST_OVEN_START_NO);
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    connect(yes, &QPushButton::clicked, this, [this] { Answer(1); });
    connect(no, &QPushButton::clicked, this, [this] { Answer(0); });
}

CString CProfileWizardAdjustOvenStart::GetPageTitle()
{
    return LoadIndustryWizardString(kAdjustOvenStartTitle);
}

BOOL CProfileWizardAdjustOvenStart::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    SetHeaderText(LoadIndustryWizardString(kAdjustOvenStartHeading), FALSE);
    m_pText->setText(kalvix::ui::ToQString(LoadIndustryWizardString(kAdjustOvenStartQuestion)));
    return TRUE;
}

int CProfileWizardAdjustOvenStart::GetFinishResult()
{
    // Yes gives 0 and No gives kFinishResultCancel. As m_bAdjust starts at 0, a page that was
    // never answered counts as No.
    return m_bAdjust ? 0 : kFinishResultCancel;
}

int CProfileWizardAdjustOvenStart::OnHelp()
{
    return ShowWizardPageHelp(IDD_ADJUST_OVEN_START);
}

void CProfileWizardAdjustOvenStart::Answer(int adjust)
{
    // The answer is stored before the close is posted, because GetFinishResult reads it to form
    // the result.
    m_bAdjust = adjust;
    PostClose(0);
}

CProfileWizardStartDownloadDlg::CProfileWizardStartDownloadDlg(CWizard* wizard)
    : CWizardDlgBase(IDD_START_DOWNLOAD, wizard)
{
    m_nHelpId = IDD_START_DOWNLOAD;
}

CString CProfileWizardStartDownloadDlg::GetPageTitle()
{
    return LoadWizardString(kStartDownloadTitle);
}

int CProfileWizardStartDownloadDlg::OnHelp()
{
    return ShowWizardPageHelp(IDD_START_DOWNLOAD);
}
