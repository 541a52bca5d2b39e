/*
 * Edits the operator wizard's switches and sample interval, and two global options next to them.
 * OnInitDialog fills the controls and OnOK writes them back; between the two, m_interval holds the
 * accepted interval and the edit only its text. Typed text passes through ReadIntervalText, which
 * rounds it to the scale, and ShowInterval puts the rounded value back on screen. EnableControls
 * and UpdateAlwaysPrint both keep the always-print box usable only while printing is disabled.
 */
#include "kalvix/options/ui/technician_mode_page.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/ui/options_sheet.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace technician_mode_page {

// Null without application services. ShowInterval then prints the bare number, and
// ReadIntervalText leaves the interval as it is.
CUnitsFormatter* TechnicianFormatter()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

QString TechnicianText(UINT id) { return kalvix::ui::ToQString(kalvix::ui::LoadKitString(id)); }

} // namespace technician_mode_page

using namespace technician_mode_page;

// The controls are built here and not in OnInitDialog, so the lookups by id in the connections
// below find them. The scale's initial value stands in until the stored interval is loaded.
CGlobalOptionsTechnicianMode::CGlobalOptionsTechnicianMode(const SIntervalScale& scale)
    : COptionsPage(IDD, 39109), m_scale(scale), m_interval(scale.initial)
{
    auto* layout = new QGridLayout(this);
    int row = 0;
    for (auto [id, text] : {std::pair{IDC_FIX_DIRECTORIES, 39184u}, std::pair{IDC_DISABLE_VIEWING, 39185u},
                            std::pair{IDC_DISABLE_PRINTING, 39186u}, std::pair{IDC_ALWAYS_PRINT, 39187u},
                            std::pair{IDC_PRINT_TO_PDF, 39188u}})
        layout->addWidget(AddControl(new QCheckBox(TechnicianText(text)), id), row++, 0, 1, 3);
    layout->addWidget(new QLabel(TechnicianText(39189)), row, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_INTERVAL), row, 1);
    // Both arrows sit in one widget under one id, so enabling or disabling that widget covers the
    // pair.
    auto* spin = new QWidget;
    auto* arrows = new QHBoxLayout(spin);
    arrows->setContentsMargins(0, 0, 0, 0);
    auto* up = new QToolButton;
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton;
    down->setArrowType(Qt::DownArrow);
    arrows->addWidget(up);
    arrows->addWidget(down);
    layout->addWidget(AddControl(spin, IDC_INTERVAL_SPIN), row, 2);
    layout->addWidget(AddControl(new QLabel, IDC_INTERVAL_UNIT), row++, 3);
    layout->addWidget(AddControl(new QPushButton(TechnicianText(39190)), IDC_TECHNICIAN_PASSWORD), row++, 0);
    layout->addWidget(AddControl(new QCheckBox(TechnicianText(39129)), IDC_EXTRAPOLATE_SPC), row++, 0, 1, 3);
    layout->addWidget(AddControl(new QCheckBox(TechnicianText(39191)), IDC_ANALYSIS_ALARMS), row++, 0, 1, 3);
    // The boxes took rows 0 to 4, the interval row 5, the password button row 6 and the last two
    // boxes rows 7 and 8, so the empty row 9 takes the spare height.
    layout->setRowStretch(row, 1);
    connect(up, &QToolButton::clicked, this, [this] { OnSpin(1); });
    connect(down, &QToolButton::clicked, this, [this] { OnSpin(-1); });
    connect(GetDlgItemAs<QLineEdit>(IDC_INTERVAL), &QLineEdit::editingFinished, this, [this] { OnIntervalEdited(); });
    // clicked is emitted for the user's clicks but not for setChecked, so filling the boxes in
    // OnInitDialog does not run UpdateAlwaysPrint; EnableControls sets that state on activation.
    connect(GetDlgItemAs<QCheckBox>(IDC_DISABLE_PRINTING), &QCheckBox::clicked, this, [this] { UpdateAlwaysPrint(); });
    connect(GetDlgItemAs<QPushButton>(IDC_TECHNICIAN_PASSWORD), &QPushButton::clicked, this, [this] {
        if (CGlobalOptionsPropertySheet* sheet = GetOptionsSheet())
            sheet->AskTechnicianPassword(this);
    });
}

CGlobalOptionsTechnicianMode::~CGlobalOptionsTechnicianMode() = default;

BOOL CGlobalOptionsTechnicianMode::OnInitDialog()
{
    CGlobalOptions* options = GetGlobalOptions();
    COperatorWizardSettings* settings = options != nullptr ? options->GetOperatorWizardSettings() : nullptr;
    if (settings == nullptr)
        return FALSE;
    auto check = [this](int id, int on) { GetDlgItemAs<QCheckBox>(id)->setChecked(on != 0); };
    check(IDC_FIX_DIRECTORIES, settings->GetFixDirectories());
    check(IDC_DISABLE_VIEWING, settings->GetDisableViewingOfResults());
    check(IDC_DISABLE_PRINTING, settings->GetDisablePrinting());
    check(IDC_ALWAYS_PRINT, settings->GetAlwaysPrint());
    check(IDC_PRINT_TO_PDF, settings->GetPrintToPDF());
    // A stored value off the scale is rounded on loading: 1499 becomes 1000 on the fine scale, and
    // OnOK then stores 1000.
    m_interval = NormaliseInterval(settings->GetSampleInterval(), m_scale);
    if (CUnitsFormatter* formatter = TechnicianFormatter())
        GetDlgItemAs<QLabel>(IDC_INTERVAL_UNIT)
            ->setText(kalvix::ui::ToQString(formatter->GetSpeedTimeUnitText(kIntervalTimeStyle)));
    ShowInterval();
    // Both values are remembered as read, as 0 or 1, so that OnOK can tell a change made on this
    // page from one made elsewhere.
    m_readExtrapolate = options->GetExtrapolateSPCResults() ? 1 : 0;
    m_readAnalysisAlarms = options->GetIncludeAnalysisAlarmsWhenCheckingProfile() ? 1 : 0;
    check(IDC_EXTRAPOLATE_SPC, m_readExtrapolate);
    check(IDC_ANALYSIS_ALARMS, m_readAnalysisAlarms);
    return TRUE;
}

void CGlobalOptionsTechnicianMode::ShowInterval()
{
    CUnitsFormatter* formatter = TechnicianFormatter();
    const std::string text =
        formatter != nullptr ? formatter->FormatDurationEx(kIntervalTimeStyle, m_interval, 3) : std::to_string(m_interval);
    kalvix::ui::SetControlText(GetDlgItem(IDC_INTERVAL), CString(text.c_str()));
}

void CGlobalOptionsTechnicianMode::ReadIntervalText()
{
    CUnitsFormatter* formatter = TechnicianFormatter();
    const CString text = kalvix::ui::GetControlText(GetDlgItem(IDC_INTERVAL));
    std::int64_t typed = 0;
    // Text that does not parse leaves m_interval alone, so the next ShowInterval brings the last
    // good value back. On the fine scale a typed 75 becomes 100.
    if (formatter != nullptr && formatter->ParseTimeText(text.GetString(), typed, false, kIntervalTimeStyle))
        m_interval = NormaliseInterval(typed, m_scale);
}

void CGlobalOptionsTechnicianMode::OnIntervalEdited()
{
    ReadIntervalText();
    ShowInterval();
}

void CGlobalOptionsTechnicianMode::OnSpin(int steps)
{
    SetModified(TRUE);
    // Takes in text still being typed, so the step starts from what the user sees: one step down
    // from a typed 100 gives 50.
    ReadIntervalText();
    m_interval = StepInterval(m_interval, steps, m_scale);
    ShowInterval();
}

void CGlobalOptionsTechnicianMode::UpdateAlwaysPrint()
{
    auto* disable = GetDlgItemAs<QCheckBox>(IDC_DISABLE_PRINTING);
    auto* always = GetDlgItemAs<QCheckBox>(IDC_ALWAYS_PRINT);
    // Allowing printing again also clears always-print, so OnOK does not store a choice the user
    // can no longer reach.
    if (!disable->isChecked())
        always->setChecked(false);
    // The isEnabled test keeps the box off while the options lock has the page disabled.
    always->setEnabled(disable->isEnabled() && disable->isChecked());
}

void CGlobalOptionsTechnicianMode::EnableControls(bool editable)
{
    for (int id : {IDC_FIX_DIRECTORIES, IDC_DISABLE_VIEWING, IDC_DISABLE_PRINTING, IDC_ALWAYS_PRINT, IDC_PRINT_TO_PDF,
                   IDC_TECHNICIAN_PASSWORD, IDC_INTERVAL_SPIN, IDC_INTERVAL, IDC_EXTRAPOLATE_SPC, IDC_ANALYSIS_ALARMS})
        GetDlgItem(id)->setEnabled(editable);
    // Has to follow the loop, which has just enabled always-print along with the rest.
    if (editable && !GetDlgItemAs<QCheckBox>(IDC_DISABLE_PRINTING)->isChecked())
        GetDlgItem(IDC_ALWAYS_PRINT)->setEnabled(false);
}

void CGlobalOptionsTechnicianMode::OnOK()
{
    CGlobalOptions* options = GetGlobalOptions();
    COperatorWizardSettings* settings = options != nullptr ? options->GetOperatorWizardSettings() : nullptr;
    // Without built controls there is nothing of the user's to write, and the boxes' initial
    // states must not replace the stored settings.
    if (settings == nullptr || !IsBuilt())
        return;
    // OK can come while the interval edit still has the focus, so its text is read once more.
    ReadIntervalText();
    auto checked = [this](int id) { return GetDlgItemAs<QCheckBox>(id)->isChecked() ? 1 : 0; };
    settings->SetFixDirectories(checked(IDC_FIX_DIRECTORIES));
    settings->SetDisableViewingOfResults(checked(IDC_DISABLE_VIEWING));
    settings->SetDisablePrinting(checked(IDC_DISABLE_PRINTING));
    settings->SetAlwaysPrint(checked(IDC_ALWAYS_PRINT));
    settings->SetPrintToPDF(checked(IDC_PRINT_TO_PDF));
    settings->SetSampleInterval(m_interval);
    if (CGlobalOptionsPropertySheet* sheet = GetOptionsSheet())
        sheet->WriteTechnicianPassword();
    // The general page edits the SPC setting too: only a change made here
    // is written, so an unchanged box does not undo the general page's.
    if (checked(IDC_EXTRAPOLATE_SPC) != m_readExtrapolate)
        options->SetExtrapolateSPCResults(checked(IDC_EXTRAPOLATE_SPC));
    // Compared with the value read on loading, as above: read as 0 and still 0 means no write,
    // whatever another page has stored meanwhile.
    if (checked(IDC_ANALYSIS_ALARMS) != m_readAnalysisAlarms)
        options->SetIncludeAnalysisAlarmsWhenCheckingProfile(checked(IDC_ANALYSIS_ALARMS));
}
