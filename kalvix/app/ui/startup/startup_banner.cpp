/*
 * Fits and paints two lines of bold text, a fixed product name above a mode name. Fit searches for
 * a pixel size through FitBannerFontHeight and keeps the resulting font; Draw paints with that
 * kept font and does nothing until a fit has succeeded. A new mode name drops the font, so Fit
 * must run again before the next Draw.
 */
#include "kalvix/app/ui/startup/startup_banner.h"

#include "kalvix/app/startup_screen_rules.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/qt_convert.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>


void CStartupBanner::SetModeName(const QString& name)
{
    m_modeName = name;
    m_font.reset();
}

bool CStartupBanner::Fit(const QRect& textArea, int panelHeight, int firstHeight)
{
    // A kept font is accepted whatever area and heights are passed now, so a narrower area alone
    // does not cause a refit; SetModeName does.
    if (m_font)
        return true;
    CString face;
    face.LoadString(510);
    QFont font;
    if (!face.IsEmpty())
        font.setFamily(kalvix::ui::ToQString(face));
    font.setBold(true);
    int nameHeight = 0;
    const SBannerFontFit fit = FitBannerFontHeight([&](int height) {
        font.setPixelSize(height);
        const QFontMetrics metrics(font);
        const int heightOfA = metrics.boundingRect(QStringLiteral("A")).height();
        nameHeight = metrics.boundingRect(QRect(0, 0, std::max(1, textArea.width()), 100000),
                                          Qt::TextWordWrap, m_modeName).height();
        // With an "A" 20 pixels high, a name of 30 still counts as one line and 31 as wrapped.
        const bool wraps = nameHeight > 1.5 * heightOfA;
        return panelHeight > 0 ? wraps && 2 * nameHeight < panelHeight : wraps;
    }, firstHeight);
    m_attempts = fit.attempts;
    m_nameHeight = nameHeight;
    if (fit.height == 0)
        return false;
    font.setPixelSize(fit.height);
    m_font = font;
    m_diagnostic = QString::asprintf("Creating font took %d attempts, size = %d\r\n", fit.attempts, fit.height);
    return true;
}

void CStartupBanner::Draw(QPainter& painter, const QRect& area, int top, bool centred) const
{
    if (!m_font)
        return;
    painter.save();
    painter.setFont(*m_font);
    painter.setPen(Qt::black);
    const int flags = int(Qt::TextSingleLine) | Qt::AlignTop | (centred ? Qt::AlignHCenter : Qt::AlignLeft);
    const int lineHeight = QFontMetrics(*m_font).height();
    painter.drawText(QRect(area.left(), top, area.width(), lineHeight), flags, QString::fromLatin1(kProductName));
    painter.drawText(QRect(area.left(), top + lineHeight, area.width(), lineHeight), flags, m_modeName);
    painter.restore();
}
