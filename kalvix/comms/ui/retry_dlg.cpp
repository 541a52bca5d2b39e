#include "kalvix/comms/ui/retry_dlg.h"

#include "kalvix/controls/ui/static_displays.h"
#include "platform/ui/qt_convert.h"

#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

CRetryDlg::CRetryDlg(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_pPicture = new CStaticBitmap(this);
    layout->addWidget(m_pPicture);
    m_pRetry = new QPushButton(QStringLiteral("Retry"), this);
    layout->addWidget(m_pRetry);
    connect(m_pRetry, &QPushButton::clicked, this, [this] {
        if (m_retry)
            QMetaObject::invokeMethod(this, [this] { if (m_retry) m_retry(); }, Qt::QueuedConnection);
    });
}

CRetryDlg::~CRetryDlg() = default;

void CRetryDlg::SetPicture(UINT bitmapId)
{
    m_pPicture->SetBitmap(bitmapId);
}

void CRetryDlg::AddLine(const CString& text)
{
    auto* line = new QLabel(kalvix::ui::ToQString(text), this);
    line->setWordWrap(true);
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->insertWidget(box->count() - 1, line);
    m_lines.push_back(line);
    m_colours.push_back(0);
}

void CRetryDlg::SetLineText(int index, const CString& text, COLORREF colour)
{
    if (index < 0 || index >= GetLineCount())
        return;
    QLabel* line = m_lines[static_cast<size_t>(index)];
    line->setText(kalvix::ui::ToQString(text));
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, kalvix::ui::ToQColor(colour));
    line->setPalette(palette);
    m_colours[static_cast<size_t>(index)] = colour;
}

CString CRetryDlg::GetLineText(int index) const
{
    return index >= 0 && index < GetLineCount() ? kalvix::ui::ToCString(m_lines[static_cast<size_t>(index)]->text())
                                                : CString();
}

COLORREF CRetryDlg::GetLineColour(int index) const
{
    return index >= 0 && index < GetLineCount() ? m_colours[static_cast<size_t>(index)] : 0;
}

void CRetryDlg::Layout()
{
    layout()->setSpacing(m_bCompact ? 2 : 6);
    layout()->activate();
}
