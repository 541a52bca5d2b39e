// The About box: the product name with its trademark marks, the version, the
// legal notice, the trademarks it names and the maker's web site. In a live
// session it closes itself after two minutes.
#pragma once

#include "platform/afx/afxstring.h"

#include <QDialog>

#include <functional>

class QTimer;

class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    struct SContent
    {
        CString productName;
        CString fileVersion;
        CString copyright;
        CString webAddress;
        std::function<CString(UINT)> textOf;
    };
    CAboutDlg(const SContent& content, bool autoClose, QWidget* parent = nullptr);
    ~CAboutDlg() override;

    static constexpr int kAutoCloseMs = 120000;
    QTimer* GetAutoCloseTimer() const { return m_timer; }

private:
    QTimer* m_timer = nullptr;
};
