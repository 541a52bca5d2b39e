#pragma once
// A block of bytes kept from a logger, read-only: as a hex dump (offset,
// sixteen bytes, their printable characters) or, in text mode, as text with
// zero bytes shown as "?" and every line feed starting a line.

#include "platform/ui/dialog.h"

#include <string>
#include <vector>

class QPlainTextEdit;

class CViewBytesDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 5343, IDC_BYTES = 5345 };

    CViewBytesDlg(const CString& title, const std::vector<unsigned char>& bytes, QWidget* parent = nullptr);

    void SetTextMode(bool on) { m_textMode = on; }
    // What the view shows.
    QString GetShownText() const;

    BOOL OnInitDialog() override;

    // The bytes as the view shows them.
    static std::string FormatBytes(const std::vector<unsigned char>& bytes, bool textMode);

private:
    std::vector<unsigned char> m_bytes;
    bool m_textMode = false;
    QPlainTextEdit* m_view = nullptr;
};
