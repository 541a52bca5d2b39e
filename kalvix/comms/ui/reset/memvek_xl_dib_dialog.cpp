#include "kalvix/comms/ui/reset/memvek_xl_dib_dialog.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace memvek_xl_dib_dialog {

constexpr UINT kProbeGroupsTitleText = 41300;
constexpr UINT kFirstBoardText = 41301;
constexpr UINT kSecondBoardText = 41302;
constexpr UINT kProbeGroupProbesText = 41303;  // "%1 probes"

// The radio buttons of the two boards, with the count each stands for.
struct SProbeGroupChoice
{
    int id;
    int count;
    bool first;
};
constexpr SProbeGroupChoice kProbeGroupChoices[] = {
    {CMemvekXlDibDialog::IDC_FIRST_BOARD_4, 4, true},   {CMemvekXlDibDialog::IDC_FIRST_BOARD_6, 6, true},
    {CMemvekXlDibDialog::IDC_FIRST_BOARD_8, 8, true},   {CMemvekXlDibDialog::IDC_SECOND_BOARD_4, 4, false},
    {CMemvekXlDibDialog::IDC_SECOND_BOARD_6, 6, false}, {CMemvekXlDibDialog::IDC_SECOND_BOARD_8, 8, false},
};

QString ProbeGroupText(UINT id)
{
    return kalvix::ui::ToQString(CString(LoadStringText(id).c_str()));
}

int ChoiceFor(int count, bool first)
{
    for (const SProbeGroupChoice& choice : kProbeGroupChoices)
        if (choice.first == first && choice.count == count)
            return choice.id;
    return first ? CMemvekXlDibDialog::IDC_FIRST_BOARD_4 : CMemvekXlDibDialog::IDC_SECOND_BOARD_4;
}

} // namespace memvek_xl_dib_dialog

using namespace memvek_xl_dib_dialog;

CMemvekXlDibDialog::CMemvekXlDibDialog(QWidget* parent) : CDialog(IDD, parent)
{
    setWindowTitle(ProbeGroupText(kProbeGroupsTitleText));
    auto* layout = new QVBoxLayout(this);
    // One box per board: the radio buttons of a box exclude one another.
    for (const bool first : {true, false}) {
        auto* box = new QGroupBox(ProbeGroupText(first ? kFirstBoardText : kSecondBoardText), this);
        auto* boxLayout = new QVBoxLayout(box);
        for (const SProbeGroupChoice& choice : kProbeGroupChoices) {
            if (choice.first != first)
                continue;
            auto* radio = new QRadioButton(ProbeGroupText(kProbeGroupProbesText).arg(choice.count), box);
            AddControl(radio, choice.id);
            boxLayout->addWidget(radio);
            const int id = choice.id;
            connect(radio, &QRadioButton::clicked, this, [this, id] { OnGroupClicked(id); });
        }
        layout->addWidget(box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    AddControl(help, IDC_PROBE_GROUPS_HELP);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialog::reject);
    connect(help, &QPushButton::clicked, this, [] {
        if (IAppServices* app = GetAppServices())
            app->ShowDialogHelp(IDD);
    });
}

void CMemvekXlDibDialog::SetTotal(int total)
{
    switch (total) {
    case 10: m_nFirst = 6; m_nSecond = 4; break;
    case 12: m_nFirst = 6; m_nSecond = 6; break;
    case 14: m_nFirst = 8; m_nSecond = 6; break;
    case 16: m_nFirst = 8; m_nSecond = 8; break;
    default: m_nFirst = 4; m_nSecond = 4; total = 8; break;
    }
    m_nTotal = total;
}

BOOL CMemvekXlDibDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const SProbeGroupChoice& choice : kProbeGroupChoices)
        CheckDlgButton(choice.id, 0);
    CheckDlgButton(ChoiceFor(m_nFirst, true), 1);
    CheckDlgButton(ChoiceFor(m_nSecond, false), 1);
    return TRUE;
}

void CMemvekXlDibDialog::OnGroupClicked(int id)
{
    for (const SProbeGroupChoice& choice : kProbeGroupChoices)
        if (choice.id == id)
            (choice.first ? m_nFirst : m_nSecond) = choice.count;
}

void CMemvekXlDibDialog::OnOK()
{
    m_nTotal = m_nFirst + m_nSecond;
    CDialog::OnOK();
}
