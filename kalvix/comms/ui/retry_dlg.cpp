#include "kalvix/comms/ui/retry_dlg.h"

#include "kalvix/controls/ui/static_displays.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

namespace {

constexpr COLORREF kMessageColour = 255;
constexpr int kButtonGap = 5;
constexpr int kBottomMargin = 10;

} // namespace

CRetryDlg::CRetryDlg(QWidget* parent, QObject* owner) : QWidget(parent), m_pOwner(owner != nullptr ? owner : parent)
{
    m_pPicture = new CStaticBitmap(this);
    m_pNote = new QLabel(this);
    m_pNote->setWordWrap(true);
    m_pNote->hide();
    m_pRetry = new QPushButton(QStringLiteral("Retry"), this);
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancel->hide();
    connect(m_pRetry, &QPushButton::clicked, this, [this] { OnRetry(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CRetryDlg::~CRetryDlg() = default;

void CRetryDlg::OnRetry()
{
    // Not disabled: every click is one more request.
    if (m_pOwner != nullptr)
        PostMessage(m_pOwner, WM_USER + kRetryPromptRetryOffset, 0, 0);
    if (m_retry)
        QMetaObject::invokeMethod(this, [this] { if (m_retry) m_retry(); }, Qt::QueuedConnection);
}

void CRetryDlg::OnCancel()
{
    if (m_pOwner != nullptr)
        SendMessage(m_pOwner, WM_USER + kRetryPromptCancelOffset, 0, 0);
}

void CRetryDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        OnCancel();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CRetryDlg::SetPicture(UINT bitmapId)
{
    m_pPicture->SetBitmap(bitmapId);
}

void CRetryDlg::AddLine(const CString& text)
{
    auto* line = new QLabel(kalvix::ui::ToQString(text), this);
    line->setWordWrap(true);
    m_lines.push_back(line);
    m_colours.push_back(0);
    m_shown.push_back(true);
}

void CRetryDlg::AddLine(UINT stringId, COLORREF colour, UINT bitmapId)
{
    if (bitmapId != 0)
        SetPicture(bitmapId);
    CString text;
    if (stringId > 0)
        text.LoadString(stringId);
    AddLine(text);
    SetLineText(GetLineCount() - 1, text, colour);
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

bool CRetryDlg::IsLineShown(int index) const
{
    return index >= 0 && index < GetLineCount() && m_shown[static_cast<size_t>(index)];
}

void CRetryDlg::SetMessage(const CString& text)
{
    if (GetLineCount() > 0)
        SetLineText(0, text, kMessageColour);
}

void CRetryDlg::SetNote(const CString& text)
{
    m_pNote->setText(kalvix::ui::ToQString(text));
}

void CRetryDlg::MarkLines(int show, int allLines)
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        m_shown[i] = i == 0 ? show != 0 : (show != 0 && allLines != 0);
        m_lines[i]->setVisible(m_shown[i]);
    }
}

int CRetryDlg::LayOutLines(int width)
{
    const int spacing = m_bCompact ? 3 : 10;
    int y = 0;
    if (m_pPicture->GetBitmapWidth() > 0) {
        const QSize picture = m_pPicture->sizeHint();
        m_pPicture->setGeometry(0, 0, picture.width(), picture.height());
        y = picture.height() + spacing;
    }
    const int indent = m_bCompact ? 14 : 18;
    const int lineWidth = std::max(10, width - indent - (m_bCompact ? 10 : 0));
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (!m_shown[i])
            continue;
        QLabel* line = m_lines[i];
        const int height = line->heightForWidth(lineWidth) > 0 ? line->heightForWidth(lineWidth)
                                                                : line->sizeHint().height();
        line->setGeometry(indent, y, lineWidth, height);
        y += height + spacing;
    }
    return y;
}

void CRetryDlg::Layout()
{
    const int width = std::max(this->width(), 200);
    int y = LayOutLines(width);
    const QSize retry = m_pRetry->sizeHint();
    m_pRetry->setGeometry(width / 2 - retry.width() / 2, y, retry.width(), retry.height());
    if (m_bFillOwner)
        PlaceFillButtons();
}

void CRetryDlg::ShowPrompt(int show, int allLines)
{
    MarkLines(show, allLines);
    if (m_bShowRetry) {
        m_pRetry->setVisible(show != 0);
        if (show)
            m_pRetry->setFocus();
    }
    if (m_bShowCancel)
        m_pCancel->setVisible(show != 0);
    if (show)
        RefreshLines();
    setVisible(show != 0);
}

void CRetryDlg::LayoutPrompt(int allLines)
{
    const int w = width();
    MarkLines(1, allLines);
    const int h = LayOutLines(w);
    const int noteHeight = m_pNote->text().isEmpty() ? 0 : std::max(m_pNote->heightForWidth(w - 10), 0);
    m_pNote->setGeometry(5, h + 8, w - 10, noteHeight);
    m_pNote->setVisible(noteHeight > 0);
    const int y = h + noteHeight + 16;
    const QSize retry = m_pRetry->sizeHint();
    const QSize cancel = m_pCancel->sizeHint();
    // Centred as a pair whichever of them is shown.
    const int x = w / 2 - (retry.width() + cancel.width() + kButtonGap) / 2;
    m_pRetry->setGeometry(x, y, retry.width(), retry.height());
    m_pCancel->setGeometry(x + retry.width() + kButtonGap, y, cancel.width(), cancel.height());
    resize(w, y + cancel.height() + 4);
}

void CRetryDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_bFillOwner)
        PlaceFillButtons();
}

void CRetryDlg::PlaceFillButtons()
{
    const int cx = width();
    const int cy = height();
    if (m_bShowRetry) {
        const QSize size = m_pRetry->size().isEmpty() ? m_pRetry->sizeHint() : m_pRetry->size();
        const int x = m_bShowCancel ? m_pRetry->x() : cx / 2 - size.width() / 2;
        m_pRetry->setGeometry(x, cy - kBottomMargin - size.height(), size.width(), size.height());
    }
    if (m_bShowCancel) {
        const QSize size = m_pCancel->size().isEmpty() ? m_pCancel->sizeHint() : m_pCancel->size();
        m_pCancel->setGeometry(m_pCancel->x(), cy - kBottomMargin - size.height(), size.width(), size.height());
    }
}
