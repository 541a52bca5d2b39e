// The industry choice of the installation: the product families by their
// display names in a list, the installation's own selected.
#pragma once

#include "platform/ui/dialog.h"

#include <QString>

#include <vector>

class QComboBox;

class CChangeIndustryDlg : public CDialog
{
    Q_OBJECT

public:
    // names: the display name of each family of families, in that order.
    CChangeIndustryDlg(const std::vector<int>& families, const std::vector<QString>& names, int current,
                       const QString& caption, const QString& prompt, QWidget* parent = nullptr);
    ~CChangeIndustryDlg() override;

    QComboBox* GetList() const { return m_list; }
    // The family chosen in the list.
    int GetFamily() const;

private:
    std::vector<int> m_families;
    QComboBox* m_list = nullptr;
};
