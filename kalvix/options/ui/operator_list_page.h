// The operators page of the options sheet: the operator accounts, added
// with a password typed twice and removed by name. The accounts change
// when the sheet is confirmed; an operator's password can only be set when
// it is added.
#pragma once

#include "kalvix/options/options_sheet_rules.h"
#include "kalvix/options/ui/options_page.h"

#include <vector>

class QListWidget;

class CGlobalOptionsOperatorList : public COptionsPage
{
    Q_OBJECT

public:
    enum {
        IDD = 3122,
        IDC_OPERATORS = 4921,
        IDC_NAME = 4918,
        IDC_PASSWORD = 4943,
        IDC_CONFIRMATION = 4954,
        IDC_ADD = 4919,
        IDC_REMOVE = 4922,
    };
    static constexpr int kMaxFieldLength = 20;
    static constexpr UINT IDS_PASSWORDS_DIFFER = 776;
    static constexpr UINT IDS_OPERATOR_LISTED = 817;

    CGlobalOptionsOperatorList();
    ~CGlobalOptionsOperatorList() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;

    void OnAdd();
    void OnRemove();
    // Leaving the second password field: the two must agree.
    bool CheckPasswords();
    QListWidget* GetList() const;

protected:
    void EnableControls(bool editable) override;

private:
    void AddListItem(const CString& name, size_t entry);
    void UpdateAddButton();

    // Every operator the page knew, by the list items' data; a removed
    // name leaves its entry behind.
    std::vector<SPendingOperator> m_entries;
};
