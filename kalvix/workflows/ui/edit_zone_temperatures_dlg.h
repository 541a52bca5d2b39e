#pragma once
// The zone temperatures noted with a run, typed in a table beside the
// recipe's set temperatures and written back into the two lists the caller
// gives (in place, on OK). Ovens whose zones have lower and upper heaters
// (the options say so) show both set temperatures and both readings; other
// ovens show the upper set temperature and one reading, and OK leaves the
// lower-heater readings not noted. An empty cell is a temperature not
// noted. Each zone's row is headed by its heater marker, numbered for the
// heated zones only, and shows the zone's name.

#include "platform/ui/dialog.h"

#include <vector>

class COven;
class CRecipe;
class QTableWidget;

class CEditZoneTemperaturesDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 40750, IDC_ZONE_TABLE = 40751 };
    // What a column shows; Column() says where it stands (-1: not shown).
    enum EZoneTemperatureColumn { kColumnName, kColumnFirstSetPoint, kColumnSetPoint, kColumnFirst, kColumnSecond };

    // The lists are edited in place; oven and recipe may be missing.
    CEditZoneTemperaturesDlg(QWidget* parent, const COven* oven, const CRecipe* recipe, std::vector<double>& first,
                             std::vector<double>& second);

    BOOL OnInitDialog() override;
    void OnOK() override;

    QTableWidget* GetTable() const { return m_table; }
    int Column(EZoneTemperatureColumn column) const;
    bool HasTwoHeaters() const { return m_bTwoHeaters; }
    // The oven has no zone inside it: one grey row says so and OK keeps
    // the lists as they are.
    bool HasNoZones() const { return m_bNoZones; }
    // The rows the table is sized to show; more scroll.
    int GetShownRowCount() const { return m_nShownRows; }

private:
    const COven* m_oven;
    const CRecipe* m_recipe;
    std::vector<double>& m_first;
    std::vector<double>& m_second;
    QTableWidget* m_table = nullptr;
    bool m_bNoZones = false;
    bool m_bTwoHeaters = true;
    int m_nShownRows = 0;
};

// Has the run notes dialog edit its zone temperatures in this window.
void InstallZoneTemperatureEditor();
