/*
 * Offers the added choices as a column of tiles and ends with the command id of the one clicked.
 * AddChoice only records a choice; OnInitDialog then creates the tiles in one pass and stretches
 * the dialog to hold them. Choices therefore have to be added before the dialog is initialised, as
 * later ones get no tile.
 */
#include "kalvix/app/ui/startup/hover_button_select_dlg.h"

#include "kalvix/controls/ui/hover_control.h"
#include "platform/ui/qt_convert.h"

#include <QPainter>
#include <QPushButton>

CHoverButtonSelectDlg::CHoverButtonSelectDlg(QWidget* parent) : CDialog(IDD, parent)
{
    // The template: a white panel with the first tile's place, OK below.
    resize(400, 150);
    auto* panel = new QWidget(this);
    panel->setGeometry(10, 10, 380, 60);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    AddControl(panel, IDC_PANEL);
    // Lends only its geometry: LayOutChoices reads it as the place and size of the first tile.
    auto* placeholder = new QWidget(this);
    placeholder->setGeometry(20, 20, 360, 40);
    AddControl(placeholder, IDC_FIRST_CHOICE);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(300, 110, 80, 26);
    AddControl(ok, IDOK);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
}

CHoverButtonSelectDlg::~CHoverButtonSelectDlg()
{
    // A deleted QObject leaves its parent's child list, so a tile parented to this dialog is not
    // deleted a second time by the base class.
    for (CHoverControl* tile : m_tiles)
        delete tile;
    m_tiles.clear();
    m_choices.clear();
}

void CHoverButtonSelectDlg::AddChoice(UINT commandId, UINT bitmapId, UINT titleId, UINT textId)
{
    m_choices.push_back({static_cast<int>(commandId), bitmapId, titleId, textId});
}

BOOL CHoverButtonSelectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_captionId != 0) {
        CString caption;
        caption.LoadString(m_captionId);
        setWindowTitle(kalvix::ui::ToQString(caption));
    }
    LayOutChoices();
    return FALSE;
}

void CHoverButtonSelectDlg::LayOutChoices()
{
    QWidget* panel = GetDlgItem(IDC_PANEL);
    QWidget* placeholder = GetDlgItem(IDC_FIRST_CHOICE);
    // With no choices the growth below would be minus one step and shrink the dialog.
    if (m_choices.empty() || panel == nullptr || placeholder == nullptr)
        return;
    QRect rect = placeholder->geometry();
    const int step = rect.height() + kChoiceGap;
    // The template already has room for one tile. With three choices the step is 40 + 12 = 52 and
    // the growth 104: the dialog goes from 150 to 254 high, the panel from 60 to 164, and OK moves
    // from y 110 to 214.
    const int growth = step * (static_cast<int>(m_choices.size()) - 1);
    resize(width(), height() + growth);
    panel->resize(panel->width(), panel->height() + growth);
    if (QWidget* ok = GetDlgItem(IDOK))
        ok->move(ok->x(), ok->y() + growth);
    const QString face = font().family();
    for (const SHoverChoice& choice : m_choices) {
        // QRect::right() and bottom() are the last pixel inside, while CRect edges lie one past
        // it: the first tile runs from 20 to 379, so its CRect right edge is 380.
        CHoverControl* tile =
            CreateHoverChoice(this, CRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1), choice, face);
        connect(tile, &CHoverControl::CommandPosted, this, &CHoverButtonSelectDlg::OnChoice);
        m_tiles.push_back(tile);
        rect.translate(0, step);
    }
}

void CHoverButtonSelectDlg::OnChoice(int commandId)
{
    // A tile carrying IDOK takes the same path as the OK button; other ids become the dialog
    // result directly.
    if (commandId == IDOK)
        OnOK();
    else
        EndDialog(commandId);
}

void CHoverButtonSelectDlg::paintEvent(QPaintEvent* event)
{
    CDialog::paintEvent(event);
    QWidget* panel = GetDlgItem(IDC_PANEL);
    if (panel == nullptr)
        return;
    QPainter painter(this);
    const QRect frame = panel->geometry();
    painter.fillRect(frame, Qt::white);
    // A one-pixel frame just outside the panel (COLORREF 0x99A8AC).
    painter.setPen(QColor(0xAC, 0xA8, 0x99));
    // drawRect puts its right and bottom lines at left + width and top + height, so only the top
    // left corner is moved out: a panel covering x 10 to 389 gets lines at 9 and 390.
    painter.drawRect(frame.adjusted(-1, -1, 0, 0));
}
