/*
 * Shows one editable start time, keeps it in step with the graph's cursor and, on OK, writes the
 * result to the run and to its recipe's oven-start record. SetStartTime formats m_startTime into
 * the edit; DoDataExchange reads the edit back into m_startTime or, in time-of-day mode, into
 * m_typedTimeOfDay. OnOK has to follow the same TimeOfDayMode answer as the exchange, because only
 * the matching member holds what was typed.
 */
#include "kalvix/dialogs/ui/profile/adjust_oven_start_simple_dlg.h"

#include "kalvix/dialogs/profile/oven_start_time.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/industry_text.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace adjust_oven_start_simple_local {
constexpr UINT kSimpleOvenStartText = 2140;
constexpr UINT kSimpleOvenStartCaption = 2374;
} // namespace adjust_oven_start_simple_local

CAdjustOvenStartSimpleDlg::CAdjustOvenStartSimpleDlg(QWidget* parent, CVekfile* run, const CUnitsFormatter* formatter,
                                                     CloseCallback onClose)
    : CDialog(IDD, parent), m_run(run), m_formatter(formatter), m_onClose(std::move(onClose))
{
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(this);
    AddControl(text, IDC_TEXT);
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    m_time = new QLineEdit(this);
    AddControl(m_time, IDC_TIME);
    auto* unit = new QLabel(this);
    AddControl(unit, IDC_UNIT);
    row->addWidget(m_time);
    row->addWidget(unit);
    layout->addLayout(row);
    layout->addWidget(CreateDialogButtons(this, IDD));
}

CAdjustOvenStartSimpleDlg::~CAdjustOvenStartSimpleDlg() = default;

BOOL CAdjustOvenStartSimpleDlg::OnInitDialog()
{
    using namespace adjust_oven_start_simple_local;
    CDialog::OnInitDialog();
    // Without a run or a formatter no time can be shown, so the set-up stops here and the window
    // still opens.
    if (m_run == nullptr || m_formatter == nullptr)
        return TRUE;
    SetDlgItemTextFromResource(this, IDC_TEXT, kSimpleOvenStartText);
    setWindowTitle(kalvix::ui::ToQString(
        LoadStringText(static_cast<std::uint32_t>(GetIndustryResourceId(kSimpleOvenStartCaption, kIndustryResourceText)))));
    SetDlgItemText(IDC_UNIT, CString(TimeAxisUnitLabel(*m_formatter, TimeOfDayMode()).c_str()));
    SetStartTime(m_startTime);
    m_time->setFocus();
    return TRUE;
}

bool CAdjustOvenStartSimpleDlg::TimeOfDayMode() const
{
    // A clock time can only be worked out for a run that knows when it was started, so the
    // formatter's setting alone is not enough.
    return m_formatter != nullptr && m_formatter->IsTimeOfDayFormat() && m_run != nullptr && m_run->HasStartDateTime();
}

void CAdjustOvenStartSimpleDlg::SetStartTime(const CMilliseconds& time)
{
    // Stored before the check, so a time reported without a run or formatter is still kept.
    m_startTime = time;
    if (m_run == nullptr || m_formatter == nullptr)
        return;
    m_time->setText(kalvix::ui::ToQString(m_formatter->FormatRunTime(
        m_run->GetStartDateTime(), m_run->GetFirstStartTime().GetMilliseconds(), 0, m_startTime.GetMilliseconds(),
        false, 0)));
    m_time->update();
}

void CAdjustOvenStartSimpleDlg::DoDataExchange(CDataExchange* pDX)
{
    // The edit is filled by SetStartTime; the exchange only reads it.
    if (!pDX->m_bSaveAndValidate)
        return;
    if (TimeOfDayMode()) {
        // std::int64_t need not be the same type as long long, so the exchange fills a local that
        // is then copied. m_startTime keeps the cursor's time in this branch.
        std::int64_t typed = 0;
        CUnitsExchange::DDX_TimeEntryClock(pDX, IDC_TIME, typed, 0, true, true);
        m_typedTimeOfDay = typed;
    } else {
        CUnitsExchange::DDX_Time(pDX, IDC_TIME, m_startTime);
    }
}

void CAdjustOvenStartSimpleDlg::OnOK()
{
    // A time that does not read keeps the window open with the formatter's
    // message; the run stays as it is.
    if (m_run == nullptr || !UpdateData(TRUE))
        return;
    // m_startTime counts from the run's present origin: with an origin of 60000 ms and 5000 ms
    // typed, the start is 65000 ms before it is snapped.
    const CMilliseconds typed = TimeOfDayMode() ? OvenStartFromClockTime(m_run->GetStartDateTime(), m_typedTimeOfDay)
                                                : m_run->GetFirstStartTime() + m_startTime;
    const CMilliseconds start = SnapOvenStartIntoRun(*m_run, typed);
    m_run->SetOvenStartOffset(start, true, false, false);
    CProcessFile* file = m_run->GetProcessFile();
    // A run without a process file or recipe has still been moved; only the record is left out.
    if (CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr) {
        COvenStart& record = recipe->GetOvenStart();
        record.SetStartMode(COvenStart::modeValue);
        record.SetStartType(COvenStart::typeTime);
        record.SetTime(start);
    }
    EndDialog(IDOK);
    // m_onClose is read after EndDialog, so the window has to outlive that call.
    if (m_onClose)
        m_onClose(1, 1);
}

void CAdjustOvenStartSimpleDlg::OnCancel()
{
    EndDialog(IDCANCEL);
    if (m_onClose)
        m_onClose(1, 0);
}
