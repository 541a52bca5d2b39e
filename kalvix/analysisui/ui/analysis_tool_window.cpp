#include "kalvix/analysisui/ui/analysis_tool_window.h"

#include "kalvix/analysis/analysis.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kToolWindowTitleId = 1000;
}

CAnalysisToolWindow::CAnalysisToolWindow(UINT templateId, QWidget* parent, CVekfile* run, CAnalysis* analysis)
    : CDialog(templateId, parent), m_run(run), m_analysis(analysis)
{
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(analysis != nullptr ? kalvix::ui::ToQString(analysis->GetName()) : QString());
    layout->addWidget(AddControl(title, kToolWindowTitleId));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialog::reject);
    layout->addWidget(buttons);
}

CAnalysisToolWindow::~CAnalysisToolWindow() = default;

BOOL CAnalysisToolWindow::Create(UINT templateId, QWidget* parent)
{
    if (templateId != GetTemplateId())
        return FALSE;
    setParent(parent, Qt::Tool);
    EnsureInitialised();
    return TRUE;
}

void CAnalysisToolWindow::OnOK()
{
    OnCancel();
}

void CAnalysisToolWindow::OnCancel()
{
    // The owner closes the window (and lets the rest of the program go on).
    if (m_closeRequest) {
        const std::function<void()> request = m_closeRequest;
        request();
        return;
    }
    CDialog::OnCancel();
}
