// The change-language choice: the installed languages in a list, the one
// in use selected; OK stores the choice in the options. With the
// auto-cancel flag an unanswered dialog ends with Cancel after two minutes.
#pragma once

#include "platform/ui/dialog.h"

#include <memory>
#include <vector>

class CGlobalOptions;
class CTimer;
struct STimerTick;
class QComboBox;
class QIcon;

class CChangeLanguageDlg : public CDialog
{
    Q_OBJECT

public:
    enum { IDD = 5270, IDC_LANGUAGES = 1773 };
    static constexpr unsigned kAutoCancelMs = 120000;
    static constexpr int kRowHeight = 60;

    CChangeLanguageDlg(const std::vector<int>& languages, int current, CGlobalOptions* options, bool autoCancel,
                       QWidget* parent = nullptr);
    ~CChangeLanguageDlg() override;

    CTimer* GetAutoCancelTimer() const { return m_timer.get(); }
    // The code of a row of the list.
    int GetLanguageAt(int row) const;
    int GetSelectedRow() const;
    // The flag a row shows (null when the flag is not installed).
    QIcon GetFlagAt(int row) const;
    void SelectRow(int row);

protected:
    void OnOK() override;

private:
    QComboBox* m_list = nullptr;
    std::vector<int> m_languages;
    CGlobalOptions* m_options = nullptr;
    std::unique_ptr<CTimer> m_timer;
};
