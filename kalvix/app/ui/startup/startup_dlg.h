// The start-up screen: one large picture button per task of the
// installation's start-up mode, in two columns under a white banner that
// names the product. A button ends the screen with its command id; the
// document runs the matching command.
#pragma once

#include "kalvix/app/startup_screen_rules.h"
#include "kalvix/app/ui/startup/startup_banner.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <vector>

class CGlobalOptions;
class CHoverControl;
class CKalvixApp;

// What the screen reads of the application and its document when it opens.
struct SStartupDlgContext
{
    EStartupScreenMode mode = kScreenOther;
    SStartupButtonConditions conditions;
    bool realTime = false;
    bool separateLoggerTabs = false;
    bool allowMultipleFilesInRealTime = true;
    // The options password (null: none).
    const CGlobalOptions* options = nullptr;
    // The application has its document and customisation: without them the
    // screen offers nothing.
    bool ready = true;
    // The new oven, product or recipe chooser (empty: the chooser dialog).
    std::function<int(QWidget* parent)> chooseNewSetUp;
};
// The context of the running application and its current document.
SStartupDlgContext MakeStartupDlgContext(CKalvixApp& app);

class CStartupDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 3380,
        IDC_BANNER = 1322,
        IDC_PLACEHOLDER = 1326,
        IDC_SHOW_AT_STARTUP = 1375,
        IDC_VERSION = 1316,
        IDC_HELP_BUTTON = 9,
        IDC_FIRST_BUTTON = 100,
    };
    static constexpr int kColumns = 2;
    static constexpr int kRowGap = 8;
    static constexpr int kColumnGap = 16;
    static constexpr UINT IDS_LOCKED_OPTIONS = 1571;

    explicit CStartupDlg(const CString& productTitle, UINT templateId = IDD, QWidget* parent = nullptr);
    ~CStartupDlg() override;

    void SetContext(SStartupDlgContext context) { m_context = std::move(context); }
    int GetShowAtStartup() const { return m_showAtStartup; }
    void SetShowAtStartup(int show) { m_showAtStartup = show != 0 ? 1 : 0; }

    BOOL OnInitDialog() override;
    // A command of the screen: a button, the chooser's button, OK or Cancel.
    void OnButtonCommand(int commandId);
    const std::vector<CHoverControl*>& GetButtons() const { return m_buttons; }
    CHoverControl* GetButton(int commandId) const;
    const CStartupBanner& GetBanner() const { return m_banner; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void MakeButtons(const std::vector<int>& ids);
    void LayOut();
    bool OptionsUnlocked() const;

    CString m_productTitle;
    SStartupDlgContext m_context;
    int m_showAtStartup = 0;
    std::vector<CHoverControl*> m_buttons;
    CStartupBanner m_banner;
};
