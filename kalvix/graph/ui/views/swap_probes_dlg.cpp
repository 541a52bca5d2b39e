/*
 * Fills two lists with the run's probes and, on OK, hands the two chosen probes to the run's
 * SwapProbes. The constructor only makes the controls and wires the buttons; the lists are filled
 * in OnInitDialog, so that must run before OK can do anything. A null run leaves both lists empty,
 * and OK then returns without a message.
 */
#include "kalvix/graph/ui/views/swap_probes_dlg.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace swap_probes_dlg {

constexpr UINT IDS_SWAP_PROBE_FORMAT = 154;
constexpr UINT IDS_SWAP_SAME_PROBE = 1500;
constexpr UINT IDS_SWAP_REFUSED = 1503;

} // namespace swap_probes_dlg

using namespace swap_probes_dlg;

CSwapProbesDlg::CSwapProbesDlg(CVekfile* run, QWidget* parent)
    : CDialog(kTemplateId, parent), m_run(run), m_first(new QComboBox), m_second(new QComboBox)
{
    setWindowTitle(QStringLiteral("Swap Probes"));
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Swap"), AddControl(m_first, kFirstProbe));
    layout->addRow(QStringLiteral("with"), AddControl(m_second, kSecondProbe));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(kTemplateId);
    });
    layout->addRow(buttons);
}

CSwapProbesDlg::~CSwapProbesDlg() = default;

BOOL CSwapProbesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_first->clear();
    m_second->clear();
    if (m_run == nullptr)
        return TRUE;
    const int count = m_run->GetProbeCount(true);
    for (int i = 0; i < count; ++i) {
        const CProbeResult* probe = m_run->GetProbeResult(i);
        // A missing probe gets no entry, so list rows and probe indices can differ. With index 1
        // missing out of three, row 1 stands for probe index 2, which is why each entry carries i
        // as its data.
        if (probe == nullptr)
            continue;
        CString text;
        text.Format(LoadStringText(IDS_SWAP_PROBE_FORMAT).c_str(), static_cast<long>(probe->GetProbeNumber()));
        text += " ";
        text += m_run->GetProbeLabel(i);
        const QString entry = kalvix::ui::ToQString(text).trimmed();
        m_first->addItem(entry, i);
        m_second->addItem(entry, i);
    }
    // Both lists start on the same probe, so OK pressed without a choice ends in the same-probe
    // message.
    m_first->setCurrentIndex(m_first->count() > 0 ? 0 : -1);
    m_second->setCurrentIndex(m_second->count() > 0 ? 0 : -1);
    return TRUE;
}

void CSwapProbesDlg::OnOK()
{
    if (m_run == nullptr || m_first->currentIndex() < 0 || m_second->currentIndex() < 0)
        return;
    // The index comes from the entry's data, not from its row.
    const int a = m_first->currentData().toInt();
    const int b = m_second->currentData().toInt();
    if (a == b) {
        AfxMessageBox(IDS_SWAP_SAME_PROBE, MB_ICONEXCLAMATION);
        return;
    }
    if (!m_run->SwapProbes(a, b)) {
        AfxMessageBox(IDS_SWAP_REFUSED, MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}
