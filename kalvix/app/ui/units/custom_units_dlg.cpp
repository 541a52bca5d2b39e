/*
 * Edits the caller's list of custom units one entry at a time, with a live preview. A combo row
 * leads through m_rowEntries to an entry of the list, and ShowRow fills the boxes from it,
 * dividing the stored limits by a factor to get the user's unit. Typing runs Preview, which works
 * on the copy m_preview. The way back into the list is DoDataExchange, run by UpdateData(TRUE)
 * when another row is chosen and again when the dialog is accepted; a value out of range stops it
 * before the entry is touched.
 */
#include "kalvix/app/ui/units/custom_units_dlg.h"

#include "kalvix/app/custom_unit_entry.h"
#include "kalvix/app/string_ids.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace custom_units_dlg {
// String ids and control ids are separate number ranges: 5436 is a text here and also the control
// IDC_PREVIEW_HIGH.
constexpr UINT kLowCaptionText = 5436;    // %1 value, %2 unit
constexpr UINT kHighCaptionText = 5437;
constexpr UINT kMiddleText = 5438;        // %1 input middle, %2 output middle
constexpr int kCustomUnitTypeLimit = 8;   // types from 8 on are not listed
constexpr UINT kPicture = 2458;
// The six boxes that follow the Enabled check box; EnableFields leaves the combo, captions and
// preview labels alone.
constexpr int kFieldIds[] = {CCustomUnitsDlg::IDC_NAME,       CCustomUnitsDlg::IDC_UNIT,
                             CCustomUnitsDlg::IDC_INPUT_LOW,  CCustomUnitsDlg::IDC_INPUT_HIGH,
                             CCustomUnitsDlg::IDC_OUTPUT_LOW, CCustomUnitsDlg::IDC_OUTPUT_HIGH};

// An empty first text leaves the value out of the pattern, which is how ShowRow turns the
// preview's patterns into captions.
CString FormatTwo(UINT id, const CString& first, const CString& second)
{
    CString text;
    AfxFormatString2(text, id, first, second);
    return text;
}

// The boxes show the values with the user's decimal separator.
double TypedNumber(const CUnitsFormatter& formatter, const CString& text)
{
    std::string_view typed = text.view();
    // Spaces at the end are cut before the parse; spaces in front are left to ParseDouble.
    while (!typed.empty() && typed.back() == ' ')
        typed.remove_suffix(1);
    double value = 0.0;
    // Text that ParseDouble refuses counts as 0, so a half-typed number moves the preview and
    // raises no message.
    return formatter.ParseDouble(typed, value) ? value : 0.0;
}
} // namespace custom_units_dlg

// The formatter is kept as a bare pointer and has to outlive the dialog. The boxes are made empty
// here; OnInitDialog fills them from the list given to SetList.
CCustomUnitsDlg::CCustomUnitsDlg(const CUnitsFormatter* formatter, bool voltsUnit, QWidget* parent)
    : CDialog(IDD, parent), m_formatter(formatter), m_voltsUnit(voltsUnit)
{
    using namespace custom_units_dlg;
    auto* layout = new QGridLayout(this);
    m_types = new QComboBox;
    layout->addWidget(AddControl(m_types, IDC_TYPES), 0, 0, 1, 3);
    layout->addWidget(AddControl(new QLabel, IDC_PICTURE), 0, 3, 2, 1, Qt::AlignTop);
    auto* enabled = new QCheckBox(QStringLiteral("Enabled"));
    layout->addWidget(AddControl(enabled, IDC_ENABLED), 1, 0, 1, 3);
    int row = 2;
    auto addEdit = [&](int id, int column) {
        auto* edit = new QLineEdit;
        edit->setMaxLength(SCustomUnitScale::kMaxTextLength);
        layout->addWidget(AddControl(edit, id), row, column);
        return edit;
    };
    addEdit(IDC_NAME, 0);
    addEdit(IDC_UNIT, 1);
    ++row;
    layout->addWidget(AddControl(new QLabel, IDC_LOW_CAPTION), row, 0);
    layout->addWidget(AddControl(new QLabel, IDC_HIGH_CAPTION), row, 1);
    ++row;
    addEdit(IDC_INPUT_LOW, 0);
    addEdit(IDC_INPUT_HIGH, 1);
    ++row;
    addEdit(IDC_OUTPUT_LOW, 0);
    addEdit(IDC_OUTPUT_HIGH, 1);
    ++row;
    layout->addWidget(AddControl(new QLabel, IDC_PREVIEW_LOW), row, 0);
    layout->addWidget(AddControl(new QLabel, IDC_PREVIEW_HIGH), row, 1);
    ++row;
    layout->addWidget(AddControl(new QLabel, IDC_PREVIEW_MIDDLE), row, 0, 1, 3);
    ++row;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialog::reject);
    layout->addWidget(buttons, row, 0, 1, 3);

    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // SelectRow can move the combo itself without being called again.
    connect(m_types, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { SelectRow(index); });
    connect(enabled, &QCheckBox::clicked, this, [this](bool checked) { EnableFields(checked); });
    // IDC_NAME is left out since the preview shows no name. textChanged also fires when the
    // program sets a text, which is why m_previewOn is tested.
    for (int id : {IDC_UNIT, IDC_INPUT_LOW, IDC_INPUT_HIGH, IDC_OUTPUT_LOW, IDC_OUTPUT_HIGH})
        connect(GetDlgItemAs<QLineEdit>(id), &QLineEdit::textChanged, this, [this] {
            if (m_previewOn)
                Preview();
        });
}

// Defined here because the header only declares CBitmap, and unique_ptr needs the full type to
// delete it.
CCustomUnitsDlg::~CCustomUnitsDlg() = default;

BOOL CCustomUnitsDlg::OnInitDialog()
{
    using namespace custom_units_dlg;
    CDialog::OnInitDialog();
    if (m_formatter == nullptr)
        return FALSE;
    m_types->clear();
    m_rowEntries.clear();
    if (m_list != nullptr)
        for (size_t i = 0; i < m_list->size(); ++i) {
            // m_rowEntries grows in step with the combo: sensor types 5, 8 and 6 give two rows
            // with the list indexes 0 and 2, since 8 reaches the limit.
            const int type = (*m_list)[i].SensorType;
            if (type >= kCustomUnitTypeLimit)
                continue;
            m_types->addItem(kalvix::ui::ToQString(GetMeasurementTypeName(type)));
            m_rowEntries.push_back(i);
        }
    // With nothing to list, m_shownRow stays -1 and ShownEntry returns null, so previewing and
    // storing do nothing.
    if (!m_rowEntries.empty()) {
        m_types->setCurrentIndex(0);
        ShowRow(0);
    }
    m_pPicture = SetDlgItemBitmap(this, IDC_PICTURE, kPicture, TRUE);
    return FALSE;
}

// The pointer goes into the caller's vector and is looked up again on each call. The vector has to
// keep its size and order while the dialog is open, as m_rowEntries holds plain indexes.
CAxisCustomUnits* CCustomUnitsDlg::ShownEntry() const
{
    if (m_list == nullptr || m_shownRow < 0 || m_shownRow >= static_cast<int>(m_rowEntries.size()))
        return nullptr;
    return &(*m_list)[m_rowEntries[static_cast<size_t>(m_shownRow)]];
}

CString CCustomUnitsDlg::UnitText() const
{
    const CAxisCustomUnits* entry = ShownEntry();
    return entry != nullptr && m_formatter != nullptr ? CString(m_formatter->GetQuantityUnitText(entry->SensorType).c_str())
                                                      : CString();
}

void CCustomUnitsDlg::SelectRow(int row)
{
    // Choosing the row already shown stores nothing and keeps what was typed.
    if (row == m_shownRow || row < 0 || row >= static_cast<int>(m_rowEntries.size()))
        return;
    // The entry shown takes what was typed first; a value out of range keeps
    // it shown.
    if (ShownEntry() != nullptr && !UpdateData(TRUE)) {
        // The combo has already moved to the user's choice, so it goes back to the row still
        // shown.
        m_types->setCurrentIndex(m_shownRow);
        return;
    }
    m_types->setCurrentIndex(row);
    ShowRow(row);
}

void CCustomUnitsDlg::ShowRow(int row)
{
    using namespace custom_units_dlg;
    // Set first, because ShownEntry and UnitText go by it. m_formatter is used unchecked below:
    // rows exist only once OnInitDialog has found one.
    m_shownRow = row;
    const CAxisCustomUnits* entry = ShownEntry();
    if (entry == nullptr)
        return;
    const CString unit = UnitText();
    CheckDlgButton(IDC_ENABLED, entry->Use != 0 ? 1 : 0);
    EnableFields(entry->Use != 0);
    // Filling the boxes fires textChanged; a preview in between would mix values of the old and
    // the new entry. One preview follows when all are set.
    m_previewOn = false;
    SetDlgItemText(IDC_NAME, entry->Name);
    SetDlgItemText(IDC_UNIT, entry->Unit);
    SetDlgItemText(IDC_LOW_CAPTION, FormatTwo(kLowCaptionText, CString(), unit));
    SetDlgItemText(IDC_HIGH_CAPTION, FormatTwo(kHighCaptionText, CString(), unit));
    // For a current the factor is 1000: a stored LimitMax of 24000 shows as 24 milliamperes.
    const double factor = SCustomUnitScale::StoredFactor(entry->SensorType, m_voltsUnit);
    SetDlgItemText(IDC_INPUT_LOW, CString(m_formatter->FormatValue(entry->LimitMin / factor).c_str()));
    SetDlgItemText(IDC_INPUT_HIGH, CString(m_formatter->FormatValue(entry->LimitMax / factor).c_str()));
    SetDlgItemText(IDC_OUTPUT_LOW, CString(m_formatter->FormatValue(entry->Min, 1).c_str()));
    SetDlgItemText(IDC_OUTPUT_HIGH, CString(m_formatter->FormatValue(entry->Max, 1).c_str()));
    m_previewOn = true;
    Preview();
}

void CCustomUnitsDlg::EnableFields(bool enable)
{
    for (int id : custom_units_dlg::kFieldIds)
        EnableDlgItem(id, enable ? TRUE : FALSE);
}

void CCustomUnitsDlg::Preview()
{
    using namespace custom_units_dlg;
    const CAxisCustomUnits* entry = ShownEntry();
    if (entry == nullptr || m_formatter == nullptr)
        return;
    // The entry itself stays as it is until OK or another selection.
    m_preview = *entry;
    // The input ends may be typed in either order: 20 and 4 milliamperes come out as LimitMin 4000
    // and LimitMax 20000.
    SCustomUnitScale::PreviewInputRange(entry->SensorType, m_voltsUnit, TypedNumber(*m_formatter, GetDlgItemText(IDC_INPUT_LOW)),
                                        TypedNumber(*m_formatter, GetDlgItemText(IDC_INPUT_HIGH)), m_preview.LimitMin,
                                        m_preview.LimitMax);
    const double limit = SCustomUnitScale::kOutputLimit;
    // The preview pulls an output beyond the limit back to it, while DoDataExchange refuses the
    // same value.
    m_preview.Min = std::clamp(TypedNumber(*m_formatter, GetDlgItemText(IDC_OUTPUT_LOW)), -limit, limit);
    m_preview.Max = std::clamp(TypedNumber(*m_formatter, GetDlgItemText(IDC_OUTPUT_HIGH)), -limit, limit);
    m_preview.Unit = GetDlgItemText(IDC_UNIT);

    const double factor = SCustomUnitScale::StoredFactor(entry->SensorType, m_voltsUnit);
    const CString unit = UnitText();
    auto shown = [&](double stored) {
        CString text(m_formatter->FormatValue(stored / factor).c_str());
        if (stored > 0.0) {
            CString plus;
            plus.LoadString(IDS_PLUS_SIGN);
            text = plus + text;
        }
        return text;
    };
    SetDlgItemText(IDC_PREVIEW_LOW, FormatTwo(kLowCaptionText, shown(m_preview.LimitMin), unit));
    SetDlgItemText(IDC_PREVIEW_HIGH, FormatTwo(kHighCaptionText, shown(m_preview.LimitMax), unit));
    // The middle of both ranges shows how the scale maps: input 4 to 20 gives 12, output 0 to 1000
    // gives 500.
    CString input(m_formatter->FormatValue((m_preview.LimitMin + m_preview.LimitMax) / 2.0 / factor).c_str());
    input += " " + unit;
    CString output(m_formatter->FormatValue((m_preview.Min + m_preview.Max) / 2.0, 1).c_str());
    output += " " + m_preview.Unit;
    SetDlgItemText(IDC_PREVIEW_MIDDLE, FormatTwo(kMiddleText, input, output));
}

// Works in the saving direction only; ShowRow does the loading.
void CCustomUnitsDlg::DoDataExchange(CDataExchange* pDX)
{
    CAxisCustomUnits* entry = ShownEntry();
    if (!pDX->m_bSaveAndValidate || entry == nullptr || m_formatter == nullptr)
        return;
    int enabled = 0;
    DDX_Check(pDX, IDC_ENABLED, enabled);
    SCustomUnitFields fields;
    fields.enabled = enabled != 0;
    // A unit switched off has its boxes neither read nor checked, so a bad number cannot block
    // switching it off, and the entry keeps its old values.
    if (fields.enabled) {
        DDX_Text(pDX, IDC_NAME, fields.name);
        DDX_Text(pDX, IDC_UNIT, fields.unit);
        double lower = 0.0, upper = 0.0;
        SCustomUnitScale::TypedInputLimits(entry->SensorType, m_voltsUnit, lower, upper);
        CUnitsExchange::DDX_Double(pDX, IDC_INPUT_LOW, fields.inputLow, *m_formatter);
        // Each range check comes right after the exchange of its own box, since a failed check
        // reports on the box exchanged last.
        DDV_MinMaxDouble(pDX, fields.inputLow, lower, upper);
        CUnitsExchange::DDX_Double(pDX, IDC_INPUT_HIGH, fields.inputHigh, *m_formatter);
        DDV_MinMaxDouble(pDX, fields.inputHigh, lower, upper);
        const double limit = SCustomUnitScale::kOutputLimit;
        CUnitsExchange::DDX_Double(pDX, IDC_OUTPUT_LOW, fields.outputLow, *m_formatter);
        DDV_MinMaxDouble(pDX, fields.outputLow, -limit, limit);
        CUnitsExchange::DDX_Double(pDX, IDC_OUTPUT_HIGH, fields.outputHigh, *m_formatter);
        // The lower bound is the output low just read, so output ends cannot be swapped: 50 and 40
        // are refused.
        DDV_MinMaxDouble(pDX, fields.outputHigh, fields.outputLow, limit);
    }
    // The entry is written in this one place, after every check has passed; a failed check leaves
    // the exchange before it.
    StoreCustomUnitFields(*entry, fields, m_voltsUnit);
}
