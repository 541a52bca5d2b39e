#include "kalvix/setup/ui/recipe/recipe_oven_start_page.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace recipe_oven_start_page {
constexpr UINT IDS_OVEN_START_TITLE = 650;
constexpr UINT IDS_OVEN_START_INTRO = 2179;
constexpr UINT IDS_OVEN_START_GIVEN_BY = 2140;
constexpr UINT IDS_START_TEMPERATURE_CAPTION = 479;
constexpr UINT IDS_START_VALUE_CAPTION = 480;
constexpr UINT IDS_START_KIND_DISTANCE = 474;
constexpr UINT IDS_START_KIND_TIME = 475;
constexpr UINT IDS_RECIPE_START_LOCKED = 40100;
constexpr int kOvenStartNoMode = COvenStart::modeNone;

// The modes in the order offered, with their captions.
struct SOvenStartModeItem
{
    UINT text;
    int mode;
};
constexpr SOvenStartModeItem kOvenStartModes[] = {
    {377, COvenStart::modeTriggerRising}, {378, COvenStart::modeTriggerFalling}, {473, COvenStart::modeTemperature},
    {379, COvenStart::modeNone},          {477, 4},                              {380, COvenStart::modeValue},
};

int ComboData(const QComboBox* combo, int none)
{
    return combo->currentIndex() < 0 ? none : combo->currentData().toInt();
}

CString StartUnitText(const std::string& text)
{
    return CString(text.c_str());
}
} // namespace recipe_oven_start_page

CRecipeSetupWizardOvenStartDlg::CRecipeSetupWizardOvenStartDlg(CWizard* wizard, CRecipe* recipe, int reflow)
    : CWizardDlgBase(IDD, wizard), m_pRecipe(recipe), m_bReflow(reflow)
{
    m_nHelpId = IDD;
    auto* layout = new QGridLayout(this);
    const auto addLabel = [this](int id) {
        auto* label = new QLabel;
        label->setWordWrap(true);
        return AddControl(label, id);
    };
    layout->addWidget(addLabel(IDC_INTRO), 0, 0, 1, 3);
    m_mode = new QComboBox;
    layout->addWidget(AddControl(m_mode, IDC_MODE), 1, 0, 1, 3);
    layout->addWidget(addLabel(IDC_VALUE_CAPTION), 2, 0);
    m_kind = new QComboBox;
    layout->addWidget(AddControl(m_kind, IDC_KIND), 2, 1, 1, 2);
    layout->addWidget(addLabel(IDC_VALUE_NOTE), 3, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_VALUE), 3, 1);
    layout->addWidget(addLabel(IDC_VALUE_UNIT), 3, 2);
    layout->addWidget(addLabel(IDC_LOCKED_NOTE), 4, 0, 1, 3);
    layout->setRowStretch(5, 1);
    connect(m_mode, qOverload<int>(&QComboBox::activated), this, [this](int) { OnModeChanged(); });
    connect(m_kind, qOverload<int>(&QComboBox::activated), this, [this](int) { OnKindChanged(); });
}

CString CRecipeSetupWizardOvenStartDlg::GetPageTitle()
{
    return oven_setup_wizard_pages::IndustryText(recipe_oven_start_page::IDS_OVEN_START_TITLE);
}

int CRecipeSetupWizardOvenStartDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

bool CRecipeSetupWizardOvenStartDlg::IsEditable() const
{
    return m_pRecipe != nullptr && (!m_pRecipe->IsPasswordProtected() || m_pRecipe->IsUnlocked());
}

BOOL CRecipeSetupWizardOvenStartDlg::OnInitDialog()
{
    using namespace recipe_oven_start_page;
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_INTRO, LoadWizardString(IDS_OVEN_START_INTRO));
    SetDlgItemText(IDC_VALUE_CAPTION, LoadWizardString(IDS_OVEN_START_GIVEN_BY));
    SetDlgItemText(IDC_LOCKED_NOTE, LoadWizardString(IDS_RECIPE_START_LOCKED));
    for (const SOvenStartModeItem& item : kOvenStartModes) {
        // Reflow runs carry no trigger input.
        if (m_bReflow && (item.mode == COvenStart::modeTriggerRising || item.mode == COvenStart::modeTriggerFalling))
            continue;
        m_mode->addItem(kalvix::ui::ToQString(LoadWizardString(item.text)), item.mode);
    }
    m_mode->setCurrentIndex(0);
    SetDlgItemText(IDC_VALUE_UNIT, StartUnitText(CUnitsExchange::Formatter().GetTemperatureUnitText()));
    return FALSE;
}

void CRecipeSetupWizardOvenStartDlg::SelectByData(QComboBox* combo, int data)
{
    const int index = combo->findData(data);
    combo->setCurrentIndex(index);
}

void CRecipeSetupWizardOvenStartDlg::ShowStartValue()
{
    if (m_pRecipe == nullptr)
        return;
    CDataExchange dx(this, FALSE);
    COvenStart& start = m_pRecipe->GetOvenStart();
    if (start.GetStartMode() == COvenStart::modeTemperature) {
        CDegreesC temperature = start.GetTemperature();
        CUnitsExchange::DDX_Temperature(&dx, IDC_VALUE, temperature);
        return;
    }
    if (start.GetStartMode() != COvenStart::modeValue)
        return;
    switch (start.GetStartType()) {
    case COvenStart::typeDistance: {
        CMillimeters distance = start.GetDistance();
        CUnitsExchange::DDX_Length(&dx, IDC_VALUE, distance);
        break;
    }
    case COvenStart::typeTime: {
        CMilliseconds time = start.GetTime();
        CUnitsExchange::DDX_Time(&dx, IDC_VALUE, time);
        break;
    }
    case COvenStart::typeClockTime: {
        // The time of day of the stored date.
        const double day = static_cast<double>(start.GetClockTime());
        std::int64_t ms = static_cast<std::int64_t>(std::llround((day - std::floor(day)) * 86400000.0));
        CUnitsExchange::DDX_Time(&dx, IDC_VALUE, ms);
        break;
    }
    default:
        break;
    }
}

void CRecipeSetupWizardOvenStartDlg::OnModeChanged()
{
    using namespace recipe_oven_start_page;
    for (int id : {IDC_VALUE_UNIT, IDC_VALUE_CAPTION, IDC_VALUE_NOTE, IDC_VALUE, IDC_KIND})
        if (QWidget* control = GetDlgItem(id))
            control->hide();
    if (m_pRecipe == nullptr)
        return;
    COvenStart& start = m_pRecipe->GetOvenStart();
    const bool editable = IsEditable();
    const int mode = ComboData(m_mode, kOvenStartNoMode);
    if (mode == COvenStart::modeTemperature) {
        SetDlgItemText(IDC_VALUE_CAPTION, LoadWizardString(IDS_START_TEMPERATURE_CAPTION));
        SetDlgItemText(IDC_VALUE_UNIT, StartUnitText(CUnitsExchange::Formatter().GetTemperatureUnitText()));
        for (int id : {IDC_VALUE_CAPTION, IDC_VALUE_UNIT, IDC_VALUE})
            GetDlgItem(id)->show();
        if (editable)
            start.SetStartMode(COvenStart::modeTemperature);
        ShowStartValue();
    } else if (mode == COvenStart::modeValue) {
        int type = start.GetStartType();
        if (m_kind->findData(type) < 0)
            type = COvenStart::typeTime; // a clock time, or a distance where only times are offered
        SelectByData(m_kind, type);
        if (editable) {
            start.SetStartMode(COvenStart::modeValue);
            start.SetStartType(type);
        }
        OnKindChanged();
    } else if (editable) {
        start.SetStartMode(mode);
    }
}

void CRecipeSetupWizardOvenStartDlg::OnKindChanged()
{
    using namespace recipe_oven_start_page;
    SetDlgItemText(IDC_VALUE_CAPTION, oven_setup_wizard_pages::IndustryText(IDS_START_VALUE_CAPTION));
    for (int id : {IDC_VALUE_CAPTION, IDC_VALUE_NOTE, IDC_VALUE, IDC_KIND})
        GetDlgItem(id)->show();
    GetDlgItem(IDC_VALUE_UNIT)->show();
    if (m_pRecipe == nullptr)
        return;
    COvenStart& start = m_pRecipe->GetOvenStart();
    const int kind = ComboData(m_kind, COvenStart::typeDistance);
    if (IsEditable()) {
        start.SetStartMode(COvenStart::modeValue);
        start.SetStartType(kind);
    }
    const CUnitsFormatter& formatter = CUnitsExchange::Formatter();
    switch (kind) {
    case COvenStart::typeDistance:
        SetDlgItemText(IDC_VALUE_UNIT, StartUnitText(formatter.GetLengthUnitText()));
        break;
    case COvenStart::typeTime:
        SetDlgItemText(IDC_VALUE_UNIT, StartUnitText(formatter.GetTimeUnitText()));
        break;
    default:
        SetDlgItemText(IDC_VALUE_UNIT, CString());
        break;
    }
    // A locked recipe keeps its own kind: show what it stores.
    if (IsEditable() || start.GetStartType() == kind)
        ShowStartValue();
}

void CRecipeSetupWizardOvenStartDlg::OnActivatePage(BOOL show, BOOL forward)
{
    using namespace recipe_oven_start_page;
    if (m_pRecipe == nullptr)
        return;
    if (show && forward) {
        COvenStart& start = m_pRecipe->GetOvenStart();
        const bool timed = IsTimedRecipeType(m_pRecipe->GetRecipeType()) != 0;
        // Recipes given by times start after a time, not a distance.
        if (timed && IsEditable() && start.GetStartMode() == COvenStart::modeValue &&
            start.GetStartType() == COvenStart::typeDistance)
            start.SetStartType(COvenStart::typeTime);
        m_kind->clear();
        if (!timed)
            m_kind->addItem(kalvix::ui::ToQString(LoadWizardString(IDS_START_KIND_DISTANCE)), COvenStart::typeDistance);
        m_kind->addItem(kalvix::ui::ToQString(LoadWizardString(IDS_START_KIND_TIME)), COvenStart::typeTime);
        const int index = m_mode->findData(start.GetStartMode());
        m_mode->setCurrentIndex(index < 0 ? 0 : index);
        OnModeChanged();
    }
    const BOOL editable = IsEditable() ? TRUE : FALSE;
    for (int id : {IDC_MODE, IDC_KIND, IDC_VALUE})
        EnableDlgItem(id, editable);
    GetDlgItem(IDC_LOCKED_NOTE)->setVisible(!editable);
    m_mode->setFocus(Qt::OtherFocusReason);
}

void CRecipeSetupWizardOvenStartDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (m_pRecipe == nullptr)
        return;
    if (!pDX->m_bSaveAndValidate) {
        ShowStartValue();
        return;
    }
    // A locked recipe is only shown.
    if (!IsEditable())
        return;
    COvenStart& start = m_pRecipe->GetOvenStart();
    const int storedMode = start.GetStartMode();
    double celsius = start.GetTemperature().GetCelsius();
    CMillimeters distance = start.GetDistance();
    CMilliseconds time = start.GetTime();
    const bool readValue = !(m_bReflow && (storedMode == COvenStart::modeTriggerRising ||
                                           storedMode == COvenStart::modeTriggerFalling));
    if (readValue) {
        if (storedMode == COvenStart::modeTemperature)
            CUnitsExchange::DDX_Temperature(pDX, IDC_VALUE, celsius);
        else if (storedMode == COvenStart::modeValue && start.GetStartType() == COvenStart::typeDistance)
            CUnitsExchange::DDX_Length(pDX, IDC_VALUE, distance);
        else if (storedMode == COvenStart::modeValue && start.GetStartType() == COvenStart::typeTime)
            CUnitsExchange::DDX_Time(pDX, IDC_VALUE, time);
    }
    const int mode = recipe_oven_start_page::ComboData(m_mode, recipe_oven_start_page::kOvenStartNoMode);
    if (mode == COvenStart::modeTemperature) {
        const CProductLimits* limits = CUnitsExchange::Formatter().GetProductLimits();
        if (limits != nullptr)
            CUnitsExchange::DDV_Temperature(pDX, celsius, CDegreesC(limits->GetMinimumTemperature(), kUnitCelsius),
                                            CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius));
        start.SetStartMode(mode);
        start.SetStartType(COvenStart::typeTemperature);
        start.SetTemperature(CDegreesC(celsius, kUnitCelsius));
        return;
    }
    start.SetStartMode(mode);
    if (mode == COvenStart::modeValue) {
        const int kind = recipe_oven_start_page::ComboData(m_kind, COvenStart::typeDistance);
        start.SetStartType(kind);
        if (kind == COvenStart::typeDistance)
            start.SetDistance(distance);
        else if (kind == COvenStart::typeTime)
            start.SetTime(time);
    }
}
