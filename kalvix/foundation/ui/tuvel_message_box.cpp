#include "kalvix/foundation/ui/tuvel_message_box.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/colored_button.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace {

struct SButtonDef {
    int id;
    const char* text;
};
const SButtonDef kButtons[] = {{IDYES, "&Yes"},     {IDNO, "&No"},         {IDOK, "OK"},       {IDCANCEL, "Cancel"},
                               {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}, {IDABORT, "&Abort"}};

CString ProgramFileName()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return CString("Kalvix32");
    path[n] = '\0';
    const char* slash = std::strrchr(path, '/');
    return CString(slash ? slash + 1 : path);
}

bool IsYesNoBox(UINT style)
{
    return (style & 5) != 5 && (style & 4);
}

} // namespace

CTuvelMessageBox::CTuvelMessageBox(const CString& text, UINT style, QWidget* parent)
    : CResizingDialog(IDD_TUVEL_MESSAGE_BOX, parent), m_text(text), m_style(style)
{
    m_faceName = CString(LoadStringText(IDS_BALLOON_FACE).c_str());
    if (style & MB_TOPMOST)
        setWindowFlag(Qt::WindowStaysOnTopHint);
    for (const SButtonDef& def : kButtons) {
        auto* button = new CColoredButton(this);
        button->setText(def.text);
        button->SetOwnerDraw(FALSE);
        button->setGeometry(0, 0, kButtonWidth, kButtonHeight);
        button->hide();
        AddControl(button, def.id);
        const int id = def.id;
        connect(button, &QPushButton::clicked, this, [this, id] { EndWith(id); });
    }
    m_picture = new QLabel(this);
    AddControl(m_picture, IDC_MESSAGE_PICTURE);
    m_picture->setGeometry(10, 10, 80, 125);
    m_messageArea = new QWidget(this);
    m_messageArea->setAttribute(Qt::WA_TransparentForMouseEvents);
    AddControl(m_messageArea, IDC_MESSAGE_AREA);
    m_messageArea->setGeometry(100, 10, 300, 125);
    m_checkBox = new QCheckBox(this);
    m_checkBox->setText(kalvix::ui::ToQString(CString(LoadStringText(IDC_MESSAGE_CHECK).c_str())));
    if (m_checkBox->text().isEmpty())
        m_checkBox->setText(QStringLiteral("Do not show this message again"));
    m_checkBox->setGeometry(10, 0, 300, kCheckBoxHeight);
    m_checkBox->hide();
    AddControl(m_checkBox, IDC_MESSAGE_CHECK);
}

CTuvelMessageBox::~CTuvelMessageBox() = default;

CColoredButton* CTuvelMessageBox::GetButton(int id) const
{
    return qobject_cast<CColoredButton*>(GetDlgItem(id));
}

CRect CTuvelMessageBox::GetMessageAreaRect() const
{
    return kalvix::ui::ToCRect(m_messageArea->geometry());
}

CString CTuvelMessageBox::BreakLines(const CString& text)
{
    CString result = text;
    result.Replace("\r\n", " ");
    result.Replace("\n", " ");
    const int length = result.GetLength();
    if (result.Find(' ') < 0 && length > 80) {
        const int breaks = length / 80;
        for (int i = 0; i < breaks; ++i)
            result.Insert(79 + i * 81, "\r\n");
    }
    return result;
}

void CTuvelMessageBox::CreateBalloonFont()
{
    LOGFONT lf{};
    lf.lfHeight = 15;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = GetUICharSet();
    std::strncpy(lf.lfFaceName, m_faceName.GetString(), LF_FACESIZE - 1);
    m_balloonFont = std::make_unique<CFont>();
    m_balloonFont->CreateFontIndirect(&lf);
}

void CTuvelMessageBox::LoadIconBitmap()
{
    UINT id = 0;
    switch (m_style & MB_ICONMASK) {
    case 0x10:
        id = IDB_ICON_STOP;
        break;
    case 0x20:
        id = IDB_ICON_QUESTION;
        break;
    case 0x30:
        id = IDB_ICON_EXCLAMATION;
        break;
    case 0x40:
        id = IDB_ICON_INFORMATION;
        break;
    default:
        return;
    }
    if (id == m_iconBitmapId && m_iconBitmap)
        return;
    QImage image;
    if (!kalvix::ui::LoadBitmapResource(id, image))
        return;  // a missing picture leaves the box without an icon
    m_iconBitmap = std::make_unique<CBitmap>();
    m_iconBitmap->CreateFromImage(image);
    m_iconWidth = image.width();
    m_iconHeight = image.height();
    m_iconBitmapId = id;
}

CRect CTuvelMessageBox::MeasureText(CRect rect)
{
    QImage scratch(1, 1, QImage::Format_RGB32);
    CDC dc(&scratch);
    CFont dialogFont;
    CFont* old = nullptr;
    if (m_balloonFont) {
        old = dc.SelectObject(m_balloonFont.get());
    } else {
        LOGFONT lf{};
        lf.lfHeight = -static_cast<LONG>(font().pointSizeF() * 96.0 / 72.0 + 0.5);
        std::strncpy(lf.lfFaceName, kalvix::ui::ToCString(font().family()).GetString(), LF_FACESIZE - 1);
        dialogFont.CreateFontIndirect(&lf);
        old = dc.SelectObject(&dialogFont);
    }
    dc.DrawText(m_text, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    dc.SelectObject(old);
    if (m_bAssistantMode) {
        rect.right += 40;
        rect.bottom += 40;
    }
    return rect;
}

BOOL CTuvelMessageBox::OnInitDialog()
{
    CResizingDialog::OnInitDialog();
    if (m_bAssistantMode) {
        QImage picture;
        if (kalvix::ui::LoadBitmapResource(IDB_ASSISTANT, picture)) {
            // The picture's light grey ground takes the box's own background:
            // the colour setting's, else the face the box is drawn on.
            {
                const QRgb grey = qRgb(0xC0, 0xC0, 0xC0);
                const QRgb back =
                    kalvix::ui::ToQColor(m_bUseColours ? m_clrBackground : GetSysColor(COLOR_BTNFACE)).rgb();
                for (int y = 0; y < picture.height(); ++y)
                    for (int x = 0; x < picture.width(); ++x)
                        if ((picture.pixel(x, y) & 0xFFFFFF) == (grey & 0xFFFFFF))
                            picture.setPixel(x, y, back);
            }
            m_assistantPicture = std::make_unique<CBitmap>();
            m_assistantPicture->CreateFromImage(picture);
            m_picture->setPixmap(QPixmap::fromImage(picture));
            m_picture->resize(picture.size());
        }
        CreateBalloonFont();
    }
    LoadIconBitmap();
    if (m_bUseColours) {
        for (const SButtonDef& def : kButtons) {
            CColoredButton* button = GetButton(def.id);
            button->SetColors(m_clrText, m_clrButtonFace);
            button->SetOwnerDraw(TRUE);
        }
    }
    m_text = BreakLines(m_text);

    const bool icon = m_iconBitmap != nullptr;
    const int checkExtra = m_bShowCheckBox ? 12 + kCheckBoxHeight + kDialogFrame : kDialogFrame + 7;
    CRect area = GetMessageAreaRect();
    if (m_bAssistantMode) {
        setWindowTitle(kalvix::ui::ToQString(CString(LoadStringText(IDS_ASSISTANT_CAPTION).c_str())));
        const CRect measured = MeasureText(CRect(0, 0, area.Width(), area.Height()));
        area.right = area.left + std::max(measured.Width() + (icon ? 82 : 30), 300);
        area.bottom = area.top + std::max(measured.Height(), 125);
        const int pictureHeight = m_picture->height();
        const int top = std::max(area.bottom - pictureHeight / 2 - 50, area.top);
        m_picture->move(m_picture->x(), top);
        m_picture->show();
        m_boxSize.cy = area.bottom + 20 + kButtonHeight + kCaptionHeight + checkExtra;
        m_boxSize.cx = area.right + kDialogFrame + 20;
    } else {
        setWindowTitle(kalvix::ui::ToQString(ProgramFileName()));
        m_picture->hide();
        area.left = 10;
        const CRect measured =
            MeasureText(CRect(area.left, area.top, area.left + std::max(area.Width(), 310), area.top + 500));
        area.right = area.left + std::max(measured.Width(), 310) + 30 + (icon ? m_iconWidth + 40 : 30);
        area.bottom = area.top + std::max(measured.Height(), 80);
        m_boxSize.cy = area.Height() + 14 + kButtonHeight + kCaptionHeight + checkExtra;
        m_boxSize.cx = area.Width() + 2 * kDialogFrame;
    }
    m_messageArea->setGeometry(kalvix::ui::ToQRect(area));
    // The box size counts caption and frame; the dialog is sized by its client area.
    resize(std::max(m_boxSize.cx - 2 * kDialogFrame, 1), std::max(m_boxSize.cy - kCaptionHeight - 2 * kDialogFrame, 1));
    LayoutButtons();
    kalvix::ui::CentreOverOwner(*this);
    return TRUE;
}

void CTuvelMessageBox::LayoutButtons()
{
    const int W = width();
    const int B = height();
    int rowBottom;
    if (m_bShowCheckBox) {
        const int x = m_bAssistantMode ? 20 : 10;
        m_checkBox->move(x, B - 7 - m_checkBox->height());
        m_checkBox->setChecked(false);
        m_checkBox->show();
        rowBottom = m_checkBox->y() - 5;
    } else {
        m_checkBox->hide();
        rowBottom = B - 7;
    }
    const int h = GetButton(IDOK)->height();
    const int top = rowBottom - h;
    for (const SButtonDef& def : kButtons) {
        CColoredButton* button = GetButton(def.id);
        button->resize(button->width(), h);
        button->hide();
    }
    auto place = [&](int id, int x) {
        CColoredButton* button = GetButton(id);
        button->move(x, top);
        button->show();
    };
    const int w = kButtonWidth;
    auto pair = [&](int left, int right) {
        place(left, W / 2 - w - 5);
        place(right, W / 2);
    };
    auto three = [&](int a, int b, int c) {
        const int first = W / 2 - (3 * w + 10) / 2;
        place(a, first);
        place(b, first + w + 5);
        place(c, first + 2 * (w + 5));
    };
    if ((m_style & 5) == 5)
        pair(IDRETRY, IDCANCEL);
    else if (m_style & 4)
        pair(IDYES, IDNO);
    else if ((m_style & 3) == 3)
        three(IDYES, IDNO, IDCANCEL);
    else if (m_style & 2)
        three(IDABORT, IDRETRY, IDIGNORE);
    else if (m_style & 1)
        pair(IDOK, IDCANCEL);
    else
        place(IDOK, W / 2 - w / 2);
}

void CTuvelMessageBox::EndWith(int id)
{
    if (m_bShowCheckBox)
        m_nCheckState = m_checkBox->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    EndDialog(id);
}

void CTuvelMessageBox::OnCancel()
{
    EndWith(IsYesNoBox(m_style) ? IDNO : IDCANCEL);
}

std::vector<POINT> CTuvelMessageBox::BalloonOutline(const CRect& a)
{
    const int r = 15;
    const int left = a.left + 30;
    std::vector<POINT> points;
    auto arc = [&](POINT p0, POINT p1, int type) {
        std::vector<POINT> part = MakeQuarterArc(p0, p1, type);
        AppendPoints(points, part.data(), static_cast<int>(part.size()));
    };
    arc({a.right - r, a.top}, {a.right, a.top + r}, 1);               // top-right, then the right edge
    arc({a.right - r, a.bottom - r}, {a.right, a.bottom}, 2);         // bottom-right, then the bottom edge
    arc({left, a.bottom - r}, {left + r, a.bottom}, 3);               // bottom-left
    AppendTwoPoints(points, left, a.bottom - 30, a.left, a.bottom - 40);  // the pointer
    AppendTwoPoints(points, left, a.bottom - 50, left, a.top + r);        // and up the left edge
    arc({left, a.top + r}, {left + r, a.top + r}, 4);                 // top-left, then the top edge
    AppendTwoPoints(points, a.right - r, a.top, a.right - r, a.top);
    return points;
}

void CTuvelMessageBox::DrawMessage(CDC* dc)
{
    if (!dc)
        return;
    const CRect a = GetMessageAreaRect();
    const bool icon = m_iconBitmap != nullptr;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    if (m_bAssistantMode) {
        std::vector<POINT> outline = BalloonOutline(a);
        CBrush balloon(m_clrBalloon);
        CBrush* oldBrush = dc->SelectObject(&balloon);
        dc->Polygon(outline.data(), static_cast<int>(outline.size()));
        dc->SelectObject(oldBrush);
        CFont* oldFont = m_balloonFont ? dc->SelectObject(m_balloonFont.get()) : nullptr;
        const int h = icon ? a.left + 82 : a.left + 30;
        CRect measured(h + 15, a.top, a.right - 15, a.bottom);
        dc->DrawText(m_text, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        CRect place = measured;
        place.OffsetRect(h + (a.right - h - measured.Width()) / 2 - measured.left,
                         a.top + (a.Height() - measured.Height()) / 2 - measured.top);
        dc->DrawText(m_text, &place, DT_WORDBREAK | DT_NOPREFIX);
        if (oldFont)
            dc->SelectObject(oldFont);
        if (icon) {
            dc->MoveTo(a.left + 82, a.top);
            dc->LineTo(a.left + 82, a.bottom);
            CRect white(a.left + 31, a.top + 1, a.left + 82, a.bottom - 1);
            dc->FillSolidRect(&white, RGB(255, 255, 255));
            BlitBitmap(dc, m_iconBitmap.get(), a.left + 42, a.top + (a.Height() - m_iconHeight) / 2, m_iconWidth,
                       m_iconHeight);
        }
    } else {
        dc->FillSolidRect(&a, RGB(255, 255, 255));
        int textLeft = a.left + 30;
        if (icon) {
            BlitBitmap(dc, m_iconBitmap.get(), a.left + 30, a.top + (a.Height() - m_iconHeight) / 2, m_iconWidth,
                       m_iconHeight);
            textLeft = a.left + 30 + m_iconWidth + 10;
        }
        CRect measured(textLeft, a.top, a.right - 30, a.bottom);
        dc->DrawText(m_text, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        CRect place = measured;
        place.OffsetRect(0, a.top + (a.Height() - measured.Height()) / 2 - measured.top);
        dc->DrawText(m_text, &place, DT_WORDBREAK | DT_NOPREFIX);
    }
    dc->SetBkMode(oldMode);
}

void CTuvelMessageBox::paintEvent(QPaintEvent* event)
{
    CResizingDialog::paintEvent(event);
    QImage picture(size(), QImage::Format_RGB32);
    picture.fill(kalvix::ui::ToQColor(m_bUseColours ? m_clrBackground : GetSysColor(COLOR_BTNFACE)));
    {
        CDC dc(&picture);
        DrawMessage(&dc);
    }
    const CRect a = GetMessageAreaRect();
    QPainter painter(this);
    painter.drawImage(QRect(a.left, a.top, a.Width() + 1, a.Height() + 1), picture,
                      QRect(a.left, a.top, a.Width() + 1, a.Height() + 1));
}
