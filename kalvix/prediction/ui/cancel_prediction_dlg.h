// The window a recipe search runs under: the search's step and the number
// of recipes found so far, and a Cancel button that asks the search to
// stop. It closes itself once the search's worker has ended.
#pragma once

#include "platform/ui/dialog.h"

class QLabel;
class QPushButton;
class QTimer;

inline constexpr UINT IDD_CANCEL_PREDICTION = 1290;

class CCancelPredictionDlg : public CDialog
{
    Q_OBJECT

public:
    explicit CCancelPredictionDlg(QWidget* parent = nullptr);
    ~CCancelPredictionDlg() override;

    // The search's step and matches, as its messages report them.
    void SetStatus(int step);
    void SetMatches(int matches);
    // Cancel: the search is asked to stop (the window stays until it has).
    void OnCancelSearch();
    int IsCancelRequested() const { return m_bCancelRequested; }
    // Shows the window while the search runs; closes it when it has ended.
    void Watch();
    QPushButton* GetCancelButton() const { return m_pCancel; }
    QLabel* GetStatus() const { return m_pStatus; }

private:
    void CheckWorker();

    QLabel* m_pStatus = nullptr;
    QLabel* m_pMatches = nullptr;
    QPushButton* m_pCancel = nullptr;
    QTimer* m_pTimer = nullptr;
    int m_bCancelRequested = 0;
};
