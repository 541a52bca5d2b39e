#include "kalvix/app/ui/about_dlg.h"

#include "kalvix/app/about_text.h"
#include "kalvix/controls/ui/hyper_link.h"
#include "kalvix/foundation/command_ids.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

namespace {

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
    auto text = [&content](UINT id) { return content.textOf ? content.textOf(id) : CString(); };
    setObjectName(QStringLiteral("AboutBox"));
    QString caption = ToQString(text(ID_APP_ABOUT)).remove(QLatin1Char('&')).remove(QStringLiteral("..."));
    if (caption.isEmpty())
        caption = QStringLiteral("About Kalvix");
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(44, 11, 11, 11);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture5004"));
    picture->setPixmap(AboutPicture());
    picture->setGeometry(6, 6, 32, 32);
    m_picture = picture;

    const SAboutText about = BuildAboutText(content.productName, text(1763), text(1764));
    const QChar point = QLocale().decimalPoint();
    CString version = about.productName + " " + text(121)
                      + FormatProgramVersion(content.fileVersion, point.toLatin1() ? point.toLatin1() : '.');
    version += CString("\n(") + text(1765) + ")";
    auto* versionLabel = new QLabel(ToQString(version));
    versionLabel->setObjectName(QStringLiteral("Version1449"));
    layout->addWidget(versionLabel);
    auto* copyright = new QLabel(ToQString(content.copyright));
    copyright->setObjectName(QStringLiteral("Copyright1451"));
    layout->addWidget(copyright);

    if (!about.trademarks.empty()) {
        auto* heading = new QLabel(ToQString(text(5468)));
        heading->setObjectName(QStringLiteral("TrademarkHeading"));
        layout->addWidget(heading);
        auto* line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        layout->addWidget(line);
        for (const auto& [name, description] : about.trademarks) {
            auto* nameLabel = new QLabel(ToQString(name));
            nameLabel->setObjectName(QStringLiteral("TrademarkName"));
            layout->addWidget(nameLabel);
            auto* descriptionLabel = new QLabel(ToQString(description));
            descriptionLabel->setWordWrap(true);
            descriptionLabel->setContentsMargins(15, 0, 0, 0);
            layout->addWidget(descriptionLabel);
        }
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
        connect(m_timer, &QTimer::timeout, this, &QDialog::reject);
        m_timer->start();
    }
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::accept()
{
    if (m_openRawTelemetry && m_content.showRawTelemetry)
        m_content.showRawTelemetry();
    QDialog::accept();
}

void CAboutDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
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
