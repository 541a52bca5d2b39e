/*
 * Builds two rows of controls, one for each condition, and moves their contents to and from the
 * conditions object. The constructor creates the controls, OnInitDialog labels their units, and
 * DoDataExchange does both loading and saving, chosen by m_bSaveAndValidate. The owner sets
 * m_pConditions, and m_pLevels if there are levels, before the exchange runs; without conditions
 * or a formatter nothing is exchanged. Temperatures are held in Celsius and times as milliseconds
 * between the controls and the conditions.
 */
#include "kalvix/analysisui/ui/alarm_grids/conditional_alarm_dlg.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/time_at_conditional_parameters.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CConditionalAlarmDlg::CConditionalAlarmDlg(QWidget* owner, CUnitsFormatter* formatter)
    : CDialog(IDD, owner), m_pUnitsFormatter(formatter)
{
    auto* layout = new QGridLayout(this);
    for (int condition = 0; condition < 2; ++condition) {
        // Control ids run consecutively within a condition, so first + i in the loop below walks
        // the enum. The array must keep the enum's order: temperature, its unit, level, time, its
        // unit. For the second condition, first is 24067 and i = 2 gives 24069, which is kLevel2.
        const int first = condition == 0 ? kTemperature1 : kTemperature2;
        QWidget* controls[5] = {new QLineEdit(this), new QLabel(this), new QComboBox(this), new QLineEdit(this),
                                new QLabel(this)};
        for (int i = 0; i < 5; ++i) {
            AddControl(controls[i], first + i);
            layout->addWidget(controls[i], condition, i);
        }
    }
    auto* ok = new QPushButton(kalvix::ui::ToQString(CString("OK")), this);
    AddControl(ok, IDOK);
    QObject::connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* cancel = new QPushButton(kalvix::ui::ToQString(CString("Cancel")), this);
    AddControl(cancel, IDCANCEL);
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    layout->addWidget(ok, 2, 3);
    layout->addWidget(cancel, 2, 4);
}

CConditionalAlarmDlg::~CConditionalAlarmDlg() = default;

BOOL CConditionalAlarmDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pUnitsFormatter) {
        const CString temperature(m_pUnitsFormatter->GetTemperatureUnitText().c_str());
        const CString time(TimeUnitLabel(*m_pUnitsFormatter).c_str());
        SetDlgItemText(kTemperatureUnit1, temperature);
        SetDlgItemText(kTemperatureUnit2, temperature);
        SetDlgItemText(kTimeUnit1, time);
        SetDlgItemText(kTimeUnit2, time);
    }
    return FALSE;
}

void CConditionalAlarmDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!m_pConditions || !m_pUnitsFormatter)
        return;
    // Lives to the end of the method, so it spans every DDX and DDV call below.
    CExchangeFormatterScope scope(m_pUnitsFormatter);
    CDegreesC minimum, maximum;
    CMilliseconds shortest, longest;
    if (const CProductLimits* limits = m_pUnitsFormatter->GetProductLimits()) {
        minimum.SetValue(limits->GetMinimumTemperature(), kUnitCelsius);
        maximum.SetValue(limits->GetMaximumTemperature(), kUnitCelsius);
        shortest = CMilliseconds(limits->GetMinimumTime());
        longest = CMilliseconds(limits->GetMaximumTime());
    }
    double temperatures[2] = {0.0, 0.0};
    int levels[2] = {0, 0};
    CMilliseconds times[2];
    const int levelIds[2] = {kLevel1, kLevel2};
    if (!pDX->m_bSaveAndValidate) {
        for (int i = 0; i < 2; ++i) {
            const bool present = i < m_pConditions->GetTemperatureCount();
            temperatures[i] = present ? m_pConditions->GetTemperature(i).GetCelsius() : 0.0;
            // Combo entry 0 means no level, so a stored level index is shifted up by one: index 2
            // selects entry 3, and -1 or an absent index selects entry 0. Saving subtracts the one
            // again.
            levels[i] = (i < m_pConditions->GetThresholdIndexCount() ? m_pConditions->GetLevelIndex(i) : -1) + 1;
            times[i] = i < m_pConditions->GetTimeCount() ? m_pConditions->GetTime(i) : CMilliseconds(0);
        }
        for (int id : levelIds) {
            auto* box = GetDlgItemAs<QComboBox>(id);
            // Emptied first, as a repeated load would otherwise add the entries a second time.
            box->clear();
            box->addItem(kalvix::ui::ToQString(AlarmGridText(33543)));
            if (m_pLevels)
                for (double level : *m_pLevels)
                    box->addItem(kalvix::ui::ToQString(CString(
                        m_pUnitsFormatter->FormatValue(level, m_pUnitsFormatter->GetTemperatureDecimals()).c_str())));
            // Entry 0 is the fallback: a stored index beyond the current levels fails the range
            // test in the next loop and leaves the box on no level.
            box->setCurrentIndex(0);
        }
        for (int i = 0; i < 2; ++i) {
            auto* box = GetDlgItemAs<QComboBox>(levelIds[i]);
            if (levels[i] >= 0 && levels[i] < box->count())
                box->setCurrentIndex(levels[i]);
        }
    }
    CUnitsExchange::DDX_Temperature(pDX, kTemperature1, temperatures[0]);
    CUnitsExchange::DDV_Temperature(pDX, temperatures[0], minimum, maximum);
    CUnitsExchange::DDX_Temperature(pDX, kTemperature2, temperatures[1]);
    CUnitsExchange::DDV_Temperature(pDX, temperatures[1], minimum, maximum);
    CUnitsExchange::DDX_Time(pDX, kTime1, times[0]);
    CUnitsExchange::DDV_Time(pDX, times[0].GetMilliseconds(), shortest, longest);
    CUnitsExchange::DDX_Time(pDX, kTime2, times[1]);
    CUnitsExchange::DDV_Time(pDX, times[1].GetMilliseconds(), shortest, longest);
    if (!pDX->m_bSaveAndValidate)
        return;
    for (int i = 0; i < 2; ++i)
        levels[i] = GetDlgItemAs<QComboBox>(levelIds[i])->currentIndex() - 1;
    // The old conditions are dropped only after all the exchange and validation calls, so an
    // exception raised by one of them leaves the conditions as they were.
    m_pConditions->ClearTemperatures();
    m_pConditions->ClearThresholdIndices();
    m_pConditions->ClearTimes();
    // Indices of the two rows by ascending temperature. Rows of 180 and 150 give {1, 0}, so the
    // second row is stored first; equal temperatures keep the row order. The three lists belong
    // together by position, which is why each loop below must use this same order.
    const int order[2] = {temperatures[0] > temperatures[1] ? 1 : 0, temperatures[0] > temperatures[1] ? 0 : 1};
    for (int i : order)
        m_pConditions->AddTemperature(CDegreesC(temperatures[i], kUnitCelsius));
    for (int i : order)
        m_pConditions->AddLevelIndex(std::max(-1, levels[i]));
    for (int i : order)
        m_pConditions->AddTime(times[i]);
}
