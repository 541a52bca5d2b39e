// The start-up screens of the ZAV survey mode and of the oven and food
// families' operator mode: large choice tiles under a banner. A screen ends with
// Cancel after storing the chosen command (8: closed without a choice);
// the caller reads GetResultCommand. The tiles that lead to the full
// program ask for the technician account's password when it has one.
#pragma once

#include "kalvix/app/string_ids.h"
#include "kalvix/controls/ui/hover_choice.h"
#include "kalvix/app/ui/startup/startup_banner.h"
#include "platform/ui/dialog.h"

#include <vector>

class CGlobalOptions;
class CHoverControl;
class CUsersManager;

// What a start-up screen needs of the application; a screen without it
// shows nothing and lets nobody through.
struct SStartupScreenServices
{
    CUsersManager* users = nullptr;
    CGlobalOptions* options = nullptr;
    bool veradazActive = false;
    // The installation's product name, for the version line.
    CString productName{};
};

class CStartupModeScreen : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDC_PANEL = 2766,
        IDC_FIRST_CHOICE = 4876,
        IDC_FULL_PROGRAM = 4877,
        IDC_THIRD_CHOICE = 4878,
        IDC_VERSION = 4879,
        IDC_HELP_COMMAND = 9,
    };
    static constexpr int kNoChoice = 8;

    ~CStartupModeScreen() override;

    int GetResultCommand() const { return m_result; }
    // A tile was clicked (the tiles' posted command).
    void OnChoice(int commandId);
    CHoverControl* GetChoice(int commandId) const;
    const CStartupBanner& GetBanner() const { return m_banner; }
    // Another mode name (a longer text fits a smaller font).
    void SetModeName(const QString& name);
    BOOL OnInitDialog() override;

protected:
    CStartupModeScreen(UINT templateId, const QString& modeName, const SStartupScreenServices* services,
                       QWidget* parent);
    virtual std::vector<SHoverChoice> Choices() const = 0;
    virtual int ChoiceTextSize() const { return 0; }
    // The help topic of the Help command (the template's by default).
    virtual UINT HelpTopic() const { return GetTemplateId(); }
    // Whether the user may leave for the full program.
    virtual bool MayLeaveForFullProgram() = 0;
    // The technician account's password prompt (allow when there is none).
    bool CheckTechnicianPassword();
    // Leaving operator mode: free without accounts or without
    // "PasswordProtect"; else the technician account's password, or, when
    // that account is missing or has none, the installation's master
    // password (free only without one).
    bool MayLeaveOperatorMode();
    void paintEvent(QPaintEvent* event) override;

    const SStartupScreenServices* m_services = nullptr;

private:
    int m_result = kNoChoice;
    std::vector<CHoverControl*> m_choices;
    CStartupBanner m_banner;
};

// The first screen of a reflow-survey installation: the reflow-survey
// operator mode or the full program.
class CStartupMarquonDlg : public CStartupModeScreen
{
    Q_OBJECT

public:
    enum { IDD = 3282 };
    static constexpr UINT IDS_TITLE = 2007;
    static constexpr UINT IDS_BANNER_LINE = 2008;
    static constexpr UINT IDS_TEXT_SIZE = IDS_STARTUP_TILE_TEXT_SIZE;
    static constexpr UINT kHelpTopic = 3151;
    explicit CStartupMarquonDlg(const SStartupScreenServices* services, QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    // The buttons' title height: string 33232 when it holds 8 to 25, else 15.
    int TitleFontHeight() const;

protected:
    std::vector<SHoverChoice> Choices() const override;
    UINT HelpTopic() const override { return kHelpTopic; }
    bool MayLeaveForFullProgram() override;
};

class CZavSurveyStartupDlg : public CStartupModeScreen
{
    Q_OBJECT

public:
    enum { IDD = 3110 };
    explicit CZavSurveyStartupDlg(const SStartupScreenServices* services, QWidget* parent = nullptr);

protected:
    std::vector<SHoverChoice> Choices() const override;
    bool MayLeaveForFullProgram() override;
};

// The first screen of an oven installation in operator mode: the
// operator-mode wizard or the full program.
class COvenKelvoOperatorModeStartupDlg : public CStartupModeScreen
{
    Q_OBJECT

public:
    enum { IDD = 3151 };
    explicit COvenKelvoOperatorModeStartupDlg(const SStartupScreenServices* services, QWidget* parent = nullptr);

protected:
    std::vector<SHoverChoice> Choices() const override;
    int ChoiceTextSize() const override;
    bool MayLeaveForFullProgram() override { return MayLeaveOperatorMode(); }
};

class CFoodKelvoOperatorModeStartupDlg : public CStartupModeScreen
{
    Q_OBJECT

public:
    enum { IDD = 3153 };
    static constexpr UINT IDS_TEXT_SIZE = IDS_STARTUP_TILE_TEXT_SIZE;
    explicit CFoodKelvoOperatorModeStartupDlg(const SStartupScreenServices* services, QWidget* parent = nullptr);

protected:
    std::vector<SHoverChoice> Choices() const override;
    int ChoiceTextSize() const override;
    bool MayLeaveForFullProgram() override;
};
