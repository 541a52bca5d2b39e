// The access password asked for before the furnace-surveying start-up mode:
// OK passes with the expected password or the installation's master
// password. The expected password comes as a check (the options keep only
// its salted hash), so the dialog never holds it.
#pragma once

#include "kalvix/app/ui/startup/startup_banner.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <functional>

class CGlobalOptions;
class QLineEdit;

class CFurnaceSurveyingStartupPasswordDlg : public CDialog
{
    Q_OBJECT

public:
    enum { IDD = 3228, IDC_PASSWORD = 5118, IDC_PANEL = 5130 };
    static constexpr int kMaxLength = 16;

    // options: whose master password is accepted too (may be null).
    CFurnaceSurveyingStartupPasswordDlg(std::function<bool(const CString&)> expected, const CGlobalOptions* options,
                                        QWidget* parent = nullptr);

    QLineEdit* GetEdit() const { return m_edit; }
    const CStartupBanner& GetBanner() const { return m_banner; }
    void SetModeName(const QString& name) { m_banner.SetModeName(name); }
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<bool(const CString&)> m_expected;
    const CGlobalOptions* m_options = nullptr;
    QLineEdit* m_edit = nullptr;
    CString m_entry;
    CStartupBanner m_banner;
};
