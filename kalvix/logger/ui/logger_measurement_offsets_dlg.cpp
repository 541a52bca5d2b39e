/*
 * Builds a dialog around one grid of offset readings and moves a correction through it.
 * SetCorrection must run before OnInitDialog, which is where the correction is read into the grid.
 * The add and delete buttons change grid rows alone, so the correction stays as it was until OnOK
 * writes the table back. Both the fill and the save take their columns from AllGroups, which keeps
 * each column matched to the same group.
 */
#include "kalvix/logger/ui/logger_measurement_offsets_dlg.h"

#include "grid/grid.h"
#include "kalvix/comms/ui/offset/offset_readings_table.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace logger_measurement_offsets_dlg {

constexpr UINT kOffsetsDialogTitle = 41206;
constexpr UINT kOffsetsAddRowText = 41207;
constexpr UINT kOffsetsDeleteRowText = 41208;
constexpr int kOffsetsGridFaceText = 510;

// Every group in its own column, numbered from 1.
SOffsetTableColumns AllGroups(const CMeasurementCorrection& correction)
{
    // The two vectors run in parallel: a correction with three groups gives groups 0, 1, 2 and
    // numbers 1, 2, 3. Without groups both stay empty.
    SOffsetTableColumns columns;
    for (int i = 0; i < correction.GetCorrectionProbesCount(); ++i) {
        columns.groups.push_back(i);
        columns.numbers.push_back(static_cast<unsigned>(i + 1));
    }
    return columns;
}

}  // namespace logger_measurement_offsets_dlg

CLoggerMeasurementOffsetsDlg::CLoggerMeasurementOffsetsDlg(QWidget* parent) : CDialog(IDD, parent)
{
    using namespace logger_measurement_offsets_dlg;
    setWindowTitle(kalvix::ui::ToQString(std::string_view(LoadStringText(kOffsetsDialogTitle))));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_table = new CGXGrid(this);
    AddControl(m_table, IDC_TABLE);
    row->addWidget(m_table, 1);
    auto* side = new QVBoxLayout;
    auto* add = new QPushButton(kalvix::ui::ToQString(std::string_view(LoadStringText(kOffsetsAddRowText))), this);
    auto* remove = new QPushButton(kalvix::ui::ToQString(std::string_view(LoadStringText(kOffsetsDeleteRowText))), this);
    AddControl(add, IDC_ADD_ROW);
    AddControl(remove, IDC_DELETE_ROW);
    side->addWidget(add);
    side->addWidget(remove);
    side->addStretch(1);
    row->addLayout(side);
    layout->addLayout(row, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    connect(add, &QPushButton::clicked, this, [this] { OnAddRow(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteRow(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(IDD);
    });
}

// Defined here, where CMeasurementCorrection is a complete type; the header only declares it, and
// the unique_ptr member could not delete it there.
CLoggerMeasurementOffsetsDlg::~CLoggerMeasurementOffsetsDlg() = default;

void CLoggerMeasurementOffsetsDlg::SetCorrection(CMeasurementCorrection* correction)
{
    // Deletes the correction held before, so a pointer taken earlier from GetCorrection is no
    // longer valid.
    m_correction.reset(correction);
}

BOOL CLoggerMeasurementOffsetsDlg::OnInitDialog()
{
    using namespace logger_measurement_offsets_dlg;
    CDialog::OnInitDialog();
    IAppServices* services = GetAppServices();
    // Without services or a formatter the decimals keep their default of 1. They must be settled
    // before the table is filled, as the fill formats with them.
    if (const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr)
        m_nDecimals = units->GetTemperatureDecimals();
    m_table->Initialize();
    ApplyOptionsGridFont(m_table, kOffsetsGridFaceText, FALSE);
    // The first group decides whether there is anything to show: no correction, no groups or no
    // set points in group 0 leaves the grid with zero rows.
    const CMeasurementCorrectionProbes* first =
        m_correction && m_correction->GetCorrectionProbesCount() > 0 ? m_correction->GetCorrectionProbes(0) : nullptr;
    if (first != nullptr && first->GetSetPointCount() > 0)
        FillOffsetReadingsTable(m_table, *m_correction, *first, AllGroups(*m_correction), m_nDecimals);
    else
        m_table->SetRowCount(0);
    UpdateDeleteButton();
    return TRUE;
}

void CLoggerMeasurementOffsetsDlg::UpdateDeleteButton()
{
    // The last row cannot be deleted: two rows enable the button, one or none disables it.
    // Whatever changes the row count has to call this afterwards.
    GetDlgItem(IDC_DELETE_ROW)->setEnabled(m_table->GetRowCount() > 1);
}

void CLoggerMeasurementOffsetsDlg::OnAddRow()
{
    AddOffsetReadingsRow(m_table, m_nDecimals);
    UpdateDeleteButton();
}

void CLoggerMeasurementOffsetsDlg::OnDeleteRow()
{
    DeleteOffsetReadingsRow(m_table);
    UpdateDeleteButton();
}

void CLoggerMeasurementOffsetsDlg::OnOK()
{
    // A failed save returns early and keeps the dialog open with the user's entries. With no
    // correction, no groups or no rows, nothing is saved and the dialog simply closes.
    if (m_correction && m_table->GetRowCount() > 0 && m_correction->GetCorrectionProbesCount() > 0 &&
        !SaveOffsetReadingsTable(m_table, *m_correction, logger_measurement_offsets_dlg::AllGroups(*m_correction), 0))
        return;
    CDialog::OnOK();
}
