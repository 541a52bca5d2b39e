/*
 * Builds the About box in one pass in the constructor and later answers its hidden mouse gestures.
 * Texts come by number through the caller's lookup and are stacked in one column, with the
 * trademark block and the link left out when there is nothing to show in them. The content is
 * copied into the dialog because its callbacks run long after construction. A Shift double-click
 * either calls the debug callback at once or sets a flag that accept() reads, so the telemetry
 * callback runs only when the box is closed with OK.
 */
#include "kalvix/app/ui/about_dlg.h"

#include "kalvix/app/about_text.h"
#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/controls/ui/buttons/hyper_link.h"
#include "kalvix/foundation/command_ids.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The narrowest the trademark list is laid out at, so that the descriptions
// wrap into a readable paragraph.
constexpr int kTrademarkListWidth = 420;

// The program's picture beside the name: a small thermometer over a trace,
// drawn here.
QPixmap AboutPicture()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x80, 0x10, 0x10), 2));
    painter.setBrush(QColor(0xD0, 0x20, 0x20));
    painter.drawEllipse(QPointF(10, 25), 5, 5);
    painter.drawRect(QRectF(8, 4, 4, 18));
    painter.setPen(QPen(QColor(0x10, 0x50, 0xB0), 2));
    painter.drawPolyline(QPolygonF({QPointF(16, 28), QPointF(20, 16), QPointF(25, 10), QPointF(30, 12)}));
    return picture;
}

}  // namespace

CAboutDlg::CAboutDlg(const SContent& content, bool autoClose, QWidget* parent) : QDialog(parent), m_content(content)
{
    using kalvix::ui::ToQString;
    // An empty std::function throws when called, so without a lookup each text becomes an empty
    // string and the box can still be built.
    auto text = [&content](UINT id) { return content.textOf ? content.textOf(id) : CString(); };
    setObjectName(QStringLiteral("AboutBox"));
    // The caption reuses a command text, so the mnemonic mark and the dots are removed: "&About
    // X..." becomes "About X".
    QString caption = ToQString(text(ID_APP_ABOUT)).remove(QLatin1Char('&')).remove(QStringLiteral("..."));
    if (caption.isEmpty())
        caption = QStringLiteral("About Kalvix");
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    // The wide left margin keeps a strip free for the picture, which is placed by hand and not by
    // the layout: it starts at 6 and is 32 wide, so it ends 6 pixels before the column at 44.
    layout->setContentsMargins(44, 11, 11, 11);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture5004"));
    picture->setPixmap(AboutPicture());
    picture->setGeometry(6, 6, 32, 32);
    m_picture = picture;

    const SAboutText about = BuildAboutText(content.productName, text(1763), text(1764));
    CString version = about.productName + " " + text(121) + FormatProgramVersion(content.fileVersion, content.decimalPoint);
    version += CString("\n(") + text(1765) + ")";
    auto* versionLabel = new QLabel(ToQString(version));
    versionLabel->setObjectName(QStringLiteral("Version1449"));
    layout->addWidget(versionLabel);
    auto* copyright = new QLabel(ToQString(content.copyright));
    copyright->setObjectName(QStringLiteral("Copyright1451"));
    layout->addWidget(copyright);

    if (!about.trademarks.empty()) {
        // The trademark block: a heading with an etched line beside it, then
        // the names and their descriptions in a bullet list without bullets,
        // as wide as the box and as tall as its laid-out texts.
        auto* headingRow = new QHBoxLayout;
        auto* heading = new QLabel(ToQString(text(5468)));
        heading->setObjectName(QStringLiteral("TrademarkHeading"));
        kalvix::ui::SetControlId(heading, 10000);
        headingRow->addWidget(heading);
        headingRow->addSpacing(10);
        auto* line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        kalvix::ui::SetControlId(line, 10001);
        headingRow->addWidget(line, 1);
        layout->addLayout(headingRow);
        // The layout puts its own spacing between the heading row and the list, so only the
        // remainder is added. With a spacing of 6 this adds 9, for a gap of 15.
        layout->addSpacing(15 - layout->spacing());
        auto* list = new CBulletPointList(this);
        list->setObjectName(QStringLiteral("TrademarkList"));
        kalvix::ui::SetControlId(list, 1000);
        for (const auto& [name, description] : about.trademarks) {
            for (const CString* entry : {&name, &description}) {
                auto* item = new SBulletPointItem;
                item->kind = 2;
                item->showMarker = 0;
                item->text = *entry;
                list->AddItem(item);
            }
        }
        // The size hint covers just the rows added so far, so this must follow the version, notice
        // and heading. The margins are taken off because the list sits inside them: at the minimum
        // of 420 it gets 420 - 44 - 11 = 365.
        const int listWidth = std::max(layout->sizeHint().width(), kTrademarkListWidth) - layout->contentsMargins().left()
                              - layout->contentsMargins().right();
        // The height depends on how the texts wrap, so the width is set first, Layout() places the
        // items for it, and the bottom it finds then fixes the height.
        list->resize(listWidth, 0);
        list->Layout();
        list->setFixedSize(listWidth, list->GetContentBottom() + 1);
        layout->addWidget(list);
        layout->addSpacing(20 - layout->spacing());
    }
    if (!content.webAddress.IsEmpty()) {
        // The maker's site as a link: the hand cursor, not underlined, its
        // address in the tooltip; a click opens it or says why it could not.
        auto* link = new CHyperLink;
        link->setObjectName(QStringLiteral("Link2971"));
        link->SetAutoSize(0);
        link->SetUnderline(0);
        link->SetLinkCursor(nullptr);
        link->SetSetUpOnSubclass(0);
        link->setText(ToQString(text(2004)));
        link->SetURL(content.webAddress);
        link->InitAfterCreate();
        layout->addWidget(link);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);

    if (autoClose) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        m_timer->setInterval(kAutoCloseMs);
        // The timeout rejects rather than accepts, so a box that closes by itself does not open
        // the telemetry window even if the gesture was made.
        connect(m_timer, &QTimer::timeout, this, &QDialog::reject);
        m_timer->start();
    }
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::accept()
{
    // The callback runs before the base class closes the dialog, so the box is still open during
    // the call.
    if (m_openRawTelemetry && m_content.showRawTelemetry)
        m_content.showRawTelemetry();
    QDialog::accept();
}

void CAboutDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The picture's label does not handle the mouse, so Qt hands its double-clicks on to the
    // dialog with the position already in dialog coordinates. The debug spot starts at y = 41 and
    // the picture ends at y = 37, so one click cannot match both.
    if (event->modifiers() & Qt::ShiftModifier) {
        const QPoint at = event->pos();
        if (IsDebugOptionsSpot(at.x(), at.y())) {
            if (m_content.showDebugOptions)
                m_content.showDebugOptions(this);
        } else if (m_picture != nullptr && m_picture->geometry().contains(at)) {
            m_openRawTelemetry = true;
        }
    }
    QDialog::mouseDoubleClickEvent(event);
}
