/*
 * Lays out an introduction, bulleted lines and an optional picture with its caption by measuring
 * the wrapped texts. The lines must be added first; OnInitDialog then makes a hidden bullet and
 * label for each and notes the page's size. OnPrepareLayout starts again from that size on each
 * forward entry, stacks the measured rectangles, then grows the page or spreads them out, and only
 * then places and shows the controls. The rectangle getters report the resulting geometry.
 */
#include "kalvix/wizard/ui/wizard_instructions_dlg.h"

#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

constexpr int kInstructionsMargin = 5;
constexpr int kBulletSize = 13;

// The rectangle a word-wrapped text takes from a top-left corner within a
// width (at least one line high).
QRect MeasureWrapped(const QFontMetrics& metrics, const QRect& box, const CString& text)
{
    // The huge height keeps the box from limiting the text, so only its width decides where lines
    // wrap.
    const QRect measured = metrics.boundingRect(QRect(box.left(), box.top(), box.width(), 0x7FFF),
                                                Qt::TextWordWrap, kalvix::ui::ToQString(text));
    // An empty text measures no height; the font's line height keeps its row open.
    return QRect(box.left(), box.top(), measured.width(), std::max(measured.height(), metrics.height()));
}

} // namespace

CWizardInstructionsDlg::CWizardInstructionsDlg(CWizard* wizard, int* choice)
    : CWizardDlgBase(IDD_WIZARD_INSTRUCTIONS, wizard), m_pChoice(choice)
{
    m_pIntro = new QLabel(this);
    m_pIntro->setWordWrap(true);
    m_pIntro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AddControl(m_pIntro, IDC_INSTRUCTIONS_INTRO);
    m_pIntro->setGeometry(kInstructionsMargin, kInstructionsMargin, kWizardPageWidth - 2 * kInstructionsMargin, 40);
}

CWizardInstructionsDlg::~CWizardInstructionsDlg() = default;

BOOL CWizardInstructionsDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    m_bHasFont = true;
    int id = IDC_INSTRUCTIONS_FIRST_LINE;
    // OnPrepareLayout finds the controls of line i at 2i and 2i + 1, so a line added after this
    // loop would index past the end of m_lineControls.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        auto* bullet = new CBulletPointStaticControl(this);
        bullet->SetSize(kBulletSize, kBulletSize);
        bullet->resize(kBulletSize, kBulletSize);
        bullet->hide();
        AddControl(bullet, id++);
        auto* text = new QLabel(this);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->hide();
        AddControl(text, id++);
        m_lineControls.push_back(bullet);
        m_lineControls.push_back(text);
    }
    if (m_bPicture) {
        m_pPicture = new CStaticBitmap(this);
        m_pPicture->hide();
        AddControl(m_pPicture, id++);
        m_pPicture->SetBitmap(m_nPictureId);
        m_pCaption = new QLabel(this);
        m_pCaption->setWordWrap(true);
        m_pCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_pCaption->hide();
        AddControl(m_pCaption, id++);
    }
    // The size to go back to before each layout, as a layout may enlarge the page.
    m_templateSize = size();
    return FALSE;
}

void CWizardInstructionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // Looked at on the save pass only. Other kinds and choices outside 1 to 3 leave m_bLastPage as
    // it was.
    if (pDX->m_bSaveAndValidate && m_nWizardKind == 15 && m_pChoice && *m_pChoice >= 1 && *m_pChoice <= 3)
        m_bLastPage = 1;
}

int CWizardInstructionsDlg::OnPrepareLayout(BOOL forward)
{
    if (!forward)
        return 0;
    // Without this, a page enlarged by an earlier layout would be measured at its grown height.
    if (m_templateSize.isValid())
        resize(m_templateSize);
    if (!m_bHasFont)
        return 0;
    const QFontMetrics metrics(font());
    const int pageRight = width();
    const int pageBottom = height();

    const QRect intro = MeasureWrapped(metrics, m_pIntro->geometry(), m_strIntroduction);
    m_pIntro->setText(kalvix::ui::ToQString(m_strIntroduction));
    m_pIntro->setGeometry(intro);

    int left = 26;
    QSize pictureSize(16, 16);
    if (m_pPicture) {
        if (m_pPicture->GetBitmapWidth() > 0)
            pictureSize = QSize(m_pPicture->GetBitmapWidth(), m_pPicture->GetBitmapHeight());
        // The text starts right of the picture: a width of 100 gives 113, which is 5 of margin,
        // the picture and 8 of gap. A narrow picture leaves it at 26, clear of the bullets.
        left = std::max(26, pictureSize.width() + 13);
    }
    // CRect bottoms: one past the last row.
    int y = intro.bottom() + 1 + 5;
    std::vector<QRect> rects;
    for (const CString& line : m_lines) {
        const QRect r = MeasureWrapped(metrics, QRect(left, y, pageRight - 5 - left, pageBottom - y), line);
        rects.push_back(r);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1; the 7 is the gap
        // between lines.
        y = r.bottom() + 1 + 7;
    }
    const bool caption = m_pPicture && !m_strPictureCaption.IsEmpty();
    if (caption) {
        const QRect r =
            MeasureWrapped(metrics, QRect(left, y, pageRight - 5 - left, pageBottom - y), m_strPictureCaption);
        // The caption goes in last, so rects[i] still belongs to line i and rects.back() is the
        // caption.
        rects.push_back(r);
    }
    if (!rects.empty()) {
        const int lastBottom = rects.back().bottom() + 1;
        if (lastBottom > pageBottom) {
            // Grows by just the overflow; the rectangles stay where they were measured.
            resize(width(), height() + lastBottom - pageBottom);
        } else if (lastBottom < pageBottom) {
            // The spare height is shared over all rectangles, and the first one does not move.
            // With 32 to spare and 3 rectangles the step is 10.67 and the offsets are 0, 10 and
            // 20, as the offset is cut to a whole number each time. The last text thus ends above
            // the page bottom.
            const double step = static_cast<double>(pageBottom - lastBottom) / static_cast<double>(rects.size());
            int offset = 0;
            for (std::size_t i = 0; i < rects.size(); ++i) {
                rects[i].translate(0, offset);
                offset = static_cast<int>(offset + step);
            }
        }
    }
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        QWidget* bullet = m_lineControls[2 * i];
        auto* text = static_cast<QLabel*>(m_lineControls[2 * i + 1]);
        bullet->setGeometry(5, rects[i].top() + 1, kBulletSize, kBulletSize);
        bullet->show();
        text->setText(kalvix::ui::ToQString(m_lines[i]));
        text->setGeometry(rects[i]);
        text->show();
    }
    if (m_pPicture) {
        // The picture lines up with its caption after spreading; without a caption it goes below
        // the last line as first measured.
        const int top = caption ? rects.back().top() : y;
        m_pPicture->setGeometry(5, top, pictureSize.width(), pictureSize.height());
        m_pPicture->show();
        if (caption) {
            m_pCaption->setText(kalvix::ui::ToQString(m_strPictureCaption));
            m_pCaption->setGeometry(rects.back());
        }
        m_pCaption->show();
    }
    return 1;
}

QRect CWizardInstructionsDlg::GetLineRect(int index) const
{
    if (index < 0 || 2 * static_cast<std::size_t>(index) + 1 >= m_lineControls.size())
        return QRect();
    return m_lineControls[2 * index + 1]->geometry();
}

QRect CWizardInstructionsDlg::GetCaptionRect() const
{
    return m_pCaption ? m_pCaption->geometry() : QRect();
}

int CWizardInstructionsDlg::OnHelp()
{
    return ShowPageHelp();
}
