// The mimics page of the process sheet: the pictures placed along the
// oven, on a chart of the oven and in a grid. In the standalone oven sheet
// the oven's password counts as well.
#pragma once

#include "kalvix/setup/ui/oven/oven_mimics_panel.h"
#include "platform/ui/property_sheet.h"

#include <memory>

class COven;
class CPSheetProcess;

class CPPageProcessMimicsDlg : public CPropertyPage, public SOvenMimicsControlIds
{
    Q_OBJECT

public:
    enum { IDD = 3074, IDS_CAPTION = 2694 };

    CPPageProcessMimicsDlg(CPSheetProcess* sheet, int ovenMode);
    ~CPPageProcessMimicsDlg() override;

    COvenMimicsPanel* GetPanel() const { return m_panel.get(); }
    bool IsEditable() const;
    bool IsNoticeShown() const { return m_bNotice; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnQueryCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    COven* Oven() const;

    CPSheetProcess* m_pSheet;
    int m_bOvenMode;
    bool m_bNotice = false;
    std::unique_ptr<COvenMimicsPanel> m_panel;
};
