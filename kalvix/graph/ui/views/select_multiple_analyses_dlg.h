// Chooses several entries of a list of analyses or results sets by ticking
// them; the ticks are taken on OK only.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <vector>

class QListWidget;

class CSelectMultipleAnalysesDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 3411;
    enum EControl { kList = 5494, kSelectAll = 3 };
    // Shown alone, disabled, when there is nothing to choose.
    static constexpr UINT kNothingToChooseText = 39400;

    struct SEntry
    {
        CString title;
        bool ticked = false;
    };

    explicit CSelectMultipleAnalysesDlg(std::vector<SEntry> entries, QWidget* parent = nullptr);
    ~CSelectMultipleAnalysesDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Ticks every entry.
    void OnSelectAll();
    // The dialog's help topic (F1).
    void OnHelp();

    // The entries with the ticks of the last OK (as given before one).
    const std::vector<SEntry>& GetEntries() const { return m_entries; }
    QListWidget* GetList() const { return m_list; }

private:
    std::vector<SEntry> m_entries;
    QListWidget* m_list;
};
