/*
 * Keeps a bullet list, a note and two buttons in one widget and turns clicks and Escape into
 * messages for the owner. The Add methods only append items to the list; which of them show is
 * marked later, and the list's Layout then places them. ShowPrompt does this within the list's
 * present size, while LayoutPrompt also fits the prompt's height to the lines. In fill mode it is
 * the size that is given, so each resize places the buttons first and leaves the list the rest.
 */
#include "kalvix/comms/ui/retry_dlg.h"

#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

#include <memory>

namespace {

// A COLORREF holds red in its lowest byte, so 255 is pure red.
constexpr COLORREF kMessageColour = 255;
constexpr int kButtonGap = 5;
constexpr int kBottomMargin = 10;

} // namespace

// Owner and parent may both be null, so the button handlers test m_pOwner before each message.
CRetryDlg::CRetryDlg(QWidget* parent, QObject* owner) : QWidget(parent), m_pOwner(owner != nullptr ? owner : parent)
{
    m_pList = new CBulletPointList(this);
    kalvix::ui::SetControlId(m_pList, IDC_RETRY_LIST);
    // The lines keep their spacing; the prompt fits its height to them.
    m_pList->m_bSpread = 0;
    m_pNote = new QLabel(this);
    m_pNote->setWordWrap(true);
    kalvix::ui::SetControlId(m_pNote, IDC_RETRY_NOTE);
    m_pNote->hide();
    m_pRetry = new QPushButton(QStringLiteral("Retry"), this);
    kalvix::ui::SetControlId(m_pRetry, IDC_RETRY_BUTTON);
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    kalvix::ui::SetControlId(m_pCancel, IDCANCEL);
    m_pCancel->hide();
    connect(m_pRetry, &QPushButton::clicked, this, [this] { OnRetry(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    SetCompactLayout(FALSE);
}

CRetryDlg::~CRetryDlg() = default;

// The message is posted, so the click handler returns before the owner acts on it.
void CRetryDlg::OnRetry()
{
    // Not disabled: every click is one more request.
    if (m_pOwner != nullptr)
        PostMessage(m_pOwner, WM_USER + kRetryPromptRetryOffset, 0, 0);
    // The queued call is bound to this widget, so Qt drops it if the prompt is destroyed first.
    // The handler is tested again inside because it may have been replaced by an empty one in the
    // meantime.
    if (m_retry)
        QMetaObject::invokeMethod(this, [this] { if (m_retry) m_retry(); }, Qt::QueuedConnection);
}

void CRetryDlg::OnCancel()
{
    // Sent rather than posted: the owner has dealt with the cancel by the time this returns.
    if (m_pOwner != nullptr)
        SendMessage(m_pOwner, WM_USER + kRetryPromptCancelOffset, 0, 0);
}

void CRetryDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels whether or not the Cancel button is offered.
    if (event->key() == Qt::Key_Escape) {
        OnCancel();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CRetryDlg::AddLine(const CString& text)
{
    auto* item = new SBulletPointItem;
    item->kind = 0;
    item->text = text;
    m_pList->AddItem(item);
}

void CRetryDlg::AddLoggerAdvice(UINT pictureId, bool bluetooth)
{
    // String 0 leaves the text empty; the line is there for SetMessage, which writes to index 0.
    // The advice must therefore go into a list that has no lines yet.
    AddLine(0, 0, pictureId);
    static constexpr UINT kBluetoothAdvice[] = {126, 1962};
    static constexpr UINT kCableAdvice[] = {126, 127, 133};
    if (bluetooth)
        for (const UINT line : kBluetoothAdvice)
            AddLine(line, 0);
    else
        for (const UINT line : kCableAdvice)
            AddLine(line, 0);
    SetCompactLayout(TRUE);
}

void CRetryDlg::AddLine(UINT stringId, COLORREF colour, UINT bitmapId)
{
    auto* item = new SBulletPointItem;
    if (stringId > 0)
        item->text.LoadString(stringId);
    item->textColour = colour;
    if (bitmapId != 0) {
        // The bitmap passes to the item only once it has loaded; after a failed load the
        // unique_ptr deletes it.
        auto picture = std::make_unique<CBitmap>();
        if (LoadMappedBitmap(picture.get(), bitmapId)) {
            item->kind = 1;
            item->picture = picture.release();
        } else {
            // No picture to show: a plain line without a bullet.
            item->kind = 2;
        }
    }
    m_pList->AddItem(item);
}

int CRetryDlg::GetLineCount() const
{
    // The list is probed until GetItem returns null, so each call walks all the lines.
    int count = 0;
    while (m_pList->GetItem(count) != nullptr)
        ++count;
    return count;
}

bool CRetryDlg::IsPictureLine(int index) const
{
    const SBulletPointItem* item = m_pList->GetItem(index);
    // Kind 2 counts as well, so a line whose picture could not be loaded is still reported as the
    // picture line.
    return item != nullptr && item->kind != 0;
}

void CRetryDlg::SetLineText(int index, const CString& text, COLORREF colour)
{
    SBulletPointItem* item = m_pList->GetItem(index);
    if (item == nullptr)
        return;
    item->text = text;
    item->textColour = colour;
    // A line that already has its label is updated in place; otherwise the item just carries the
    // values. Nothing is laid out here, so a text that needs more room also needs RefreshLines or
    // LayoutPrompt.
    if (item->textWindow != nullptr) {
        item->textWindow->setText(kalvix::ui::ToQString(text));
        QPalette palette = item->textWindow->palette();
        palette.setColor(QPalette::WindowText, kalvix::ui::ToQColor(colour));
        item->textWindow->setPalette(palette);
    }
}

CString CRetryDlg::GetLineText(int index) const
{
    const SBulletPointItem* item = m_pList->GetItem(index);
    if (item == nullptr)
        return CString();
    // The list lays an empty line out as one blank.
    return item->text == " " ? CString() : item->text;
}

COLORREF CRetryDlg::GetLineColour(int index) const
{
    const SBulletPointItem* item = m_pList->GetItem(index);
    // An index without a line gives 0, which is also black; GetLineCount tells the two apart.
    return item != nullptr ? item->textColour : 0;
}

bool CRetryDlg::IsLineShown(int index) const
{
    const SBulletPointItem* item = m_pList->GetItem(index);
    return item != nullptr && item->visible != 0;
}

void CRetryDlg::SetMessage(const CString& text)
{
    if (GetLineCount() > 0)
        SetLineText(0, text, kMessageColour);
}


// Only the list's measures change here; the lines take them up at the next Layout.
void CRetryDlg::SetCompactLayout(BOOL compact)
{
    m_bCompact = compact;
    if (compact) {
        m_pList->m_bUseRowGaps = 0;
        m_pList->m_nRowGap = 3;
        m_pList->m_nMaxRowGap = 10;
        m_pList->m_nPictureIndent = 0;
        m_pList->m_nGapAfterPicture = 5;
        m_pList->m_nBulletIndent = 14;
        m_pList->m_nGapAfterBullet = 18;
        m_pList->m_nRightMargin = 10;
    } else {
        m_pList->m_bUseRowGaps = 1;
        m_pList->m_nRowGap = 10;
    }
}

void CRetryDlg::MarkLines(int show, int allLines)
{
    for (int i = 0; SBulletPointItem* item = m_pList->GetItem(i); ++i)
        item->visible = i == 0 ? show != 0 : (show != 0 && allLines != 0);
}

void CRetryDlg::RefreshLines()
{
    // A list that has no area yet gets at least 200 by 100, so that Layout has a width to work
    // with.
    if (m_pList->width() <= 0 || m_pList->height() <= 0)
        m_pList->setGeometry(0, 0, std::max(width(), 200), std::max(height(), 100));
    m_pList->Layout();
}

void CRetryDlg::ShowPrompt(int show, int allLines)
{
    // The marks come before RefreshLines, which lays the lines out by them. A button that is not
    // offered is left as it is: Cancel stays hidden from the constructor on.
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
    // The prompt appears last, when its lines are already in place.
    setVisible(show != 0);
}

void CRetryDlg::LayoutPrompt(int allLines)
{
    const int w = width();
    // The content height is known only after a layout in the final width, so the list is laid out
    // first and then cut to its content bottom plus 4.
    m_pList->setGeometry(0, 0, w, std::max(height(), 1));
    MarkLines(1, allLines);
    m_pList->Layout();
    const int h = m_pList->GetContentBottom();
    m_pList->setGeometry(0, 0, w, h + 4);
    // heightForWidth may return -1, hence the lower bound of 0. The width w - 10 matches the 5
    // pixels left free on each side of the note.
    const int noteHeight = m_pNote->text().isEmpty() ? 0 : std::max(m_pNote->heightForWidth(w - 10), 0);
    m_pNote->setGeometry(5, h + 8, w - 10, noteHeight);
    m_pNote->setVisible(noteHeight > 0);
    // For example, with a width of 300, content ending at 120, no note and both buttons 80 by 24,
    // y is 136, Retry starts at 68, Cancel at 153, and the prompt becomes 164 high.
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
    // -1 means that no button is offered; the list then reaches down to the bottom edge.
    int lowestTop = -1;
    // A button keeps the size it has; the size hint stands in only for an empty one.
    const QSize retry = m_pRetry->size().isEmpty() ? m_pRetry->sizeHint() : m_pRetry->size();
    const QSize cancel = m_pCancel->size().isEmpty() ? m_pCancel->sizeHint() : m_pCancel->size();
    // Retry and Cancel side by side about the middle, or the one shown
    // alone in the middle.
    const int pairWidth = (m_bShowRetry ? retry.width() : 0) + (m_bShowCancel ? cancel.width() : 0) +
                          (m_bShowRetry && m_bShowCancel ? kButtonGap : 0);
    // In a width of 400 with buttons 80 wide, the pair takes 165 and starts at 118; Retry alone
    // starts at 160.
    int x = cx / 2 - pairWidth / 2;
    if (m_bShowRetry) {
        m_pRetry->setGeometry(x, cy - kBottomMargin - retry.height(), retry.width(), retry.height());
        lowestTop = m_pRetry->y();
        x += retry.width() + kButtonGap;
    }
    if (m_bShowCancel) {
        m_pCancel->setGeometry(x, cy - kBottomMargin - cancel.height(), cancel.width(), cancel.height());
        // Buttons of different heights share a bottom edge, so the higher top limits the list.
        lowestTop = lowestTop < 0 ? m_pCancel->y() : std::min(lowestTop, m_pCancel->y());
    }
    const int top = m_pList->y();
    // With a height of 300 and buttons 24 high, their top is 266 and the list ends at 256. In a
    // very low prompt the list's height stops at 0 instead of going negative.
    const int bottom = lowestTop >= 0 ? lowestTop - kBottomMargin : cy;
    m_pList->setGeometry(0, top, cx, std::max(bottom - top, 0));
    m_pList->Layout();
}
