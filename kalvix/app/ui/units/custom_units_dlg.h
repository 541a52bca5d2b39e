// The custom units of voltage and current probes: one entry per
// measurement type, its name, unit text, the input range in the user's
// unit (volts or millivolts, milliamperes) and the user's output range.
// Typing previews the scale on a copy of the entry shown; only OK or a
// change of selection writes the entry, so Cancel leaves the list as it was.
#pragma once

#include "kalvix/model/run/records/custom_units.h"
#include "platform/ui/dialog.h"

#include <memory>
#include <vector>

class CBitmap;
class CUnitsFormatter;
class QComboBox;

class CCustomUnitsDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 5228,
        IDC_TYPES = 1773,
        IDC_ENABLED = 1794,
        IDC_PICTURE = 3572,
        IDC_NAME = 3622,
        IDC_UNIT = 3623,
        IDC_OUTPUT_LOW = 3624,
        IDC_OUTPUT_HIGH = 3625,
        IDC_INPUT_LOW = 3626,
        IDC_INPUT_HIGH = 3627,
        IDC_PREVIEW_LOW = 5435,
        IDC_PREVIEW_HIGH = 5436,
        IDC_PREVIEW_MIDDLE = 5437,
        IDC_LOW_CAPTION = 5438,
        IDC_HIGH_CAPTION = 5439,
    };

    // voltsUnit: the user types voltages in volts (else millivolts).
    CCustomUnitsDlg(const CUnitsFormatter* formatter, bool voltsUnit, QWidget* parent = nullptr);
    ~CCustomUnitsDlg() override;

    // The list edited in place (not owned); set before DoModal.
    void SetList(std::vector<CAxisCustomUnits>* list) { m_list = list; }

    BOOL OnInitDialog() override;
    // The combo row shown, and a change of it as the user makes one.
    int GetShownRow() const { return m_shownRow; }
    void SelectRow(int row);
    // The preview of what is typed, as the entry would take it.
    const CAxisCustomUnits& GetPreview() const { return m_preview; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CAxisCustomUnits* ShownEntry() const;
    void ShowRow(int row);
    void EnableFields(bool enable);
    void Preview();
    CString UnitText() const;

    QComboBox* m_types = nullptr;
    std::vector<CAxisCustomUnits>* m_list = nullptr;
    std::vector<size_t> m_rowEntries;   // list index of each combo row
    const CUnitsFormatter* m_formatter = nullptr;
    bool m_voltsUnit = false;
    bool m_previewOn = true;
    int m_shownRow = -1;
    CAxisCustomUnits m_preview;
    std::unique_ptr<CBitmap> m_pPicture;
};
