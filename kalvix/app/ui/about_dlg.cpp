#include "kalvix/app/ui/about_dlg.h"

#include "kalvix/app/about_text.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(const SContent& content, bool autoClose, QWidget* parent) : QDialog(parent)
{
    using kalvix::ui::ToQString;
    auto text = [&content](UINT id) { return content.textOf ? content.textOf(id) : CString(); };
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(ToQString(text(57664)).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    auto* layout = new QVBoxLayout(this);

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
        auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                    .arg(ToQString(content.webAddress).toHtmlEscaped(),
                                         ToQString(text(2004)).toHtmlEscaped()));
        link->setObjectName(QStringLiteral("Link2971"));
        link->setOpenExternalLinks(true);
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
