#include "kalvix/dialogs/ui/tuvelar.h"

#include "kalvix/foundation/ui/bitmap_resources.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tuvelar {

QColor Colour(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// The largest point size (down to 1) at which the text fits the rectangle.
QFont FittedMessageFont(const QFont& base, const QString& text, const QRect& room)
{
    QFont font = base;
    int size = std::max(1, room.height() / 2);
    for (;;) {
        font.setPointSize(size);
        const QRect needed = QFontMetrics(font).boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text);
        if (size <= 1 || (needed.width() <= room.width() && needed.height() <= room.height()))
            return font;
        size = std::max(1, std::min(size - 1, size * 95 / 100));
    }
}

} // namespace tuvelar

void CTuvelar::Reset()
{
    m_text.clear();
    m_title.clear();
    SetPicture(0);
    m_showCharacter = false;
}

void CTuvelar::SetPicture(UINT id)
{
    if (id == m_pictureId)
        return;
    m_pictureId = id;
    m_picture = QImage();
    if (id != 0)
        kalvix::ui::LoadBitmapResource(id, m_picture);
}

void CTuvelar::Draw(QPainter& painter, const QRect& area)
{
    using tuvelar::Colour;
    if (!m_characterLoaded) {
        kalvix::ui::LoadBitmapResource(kCharacterBitmap, m_character);
        m_characterLoaded = true;
    }
    painter.save();
    const bool character = m_showCharacter && !m_character.isNull();
    const int characterWidth = character ? m_character.width() : 0;
    const int characterHeight = character ? m_character.height() : 0;
    // The balloon: 40 % of the area's height in the middle, never lower than
    // the assistant, right of it.
    const int height = std::max(area.height() * 40 / 100, characterHeight);
    const int top = area.top() + (area.height() - height) / 2;
    const int left = area.left() + (character ? characterWidth + 61 : 31);
    const int right = std::max(left + 200, area.right() - 31);
    QFont titleFont = painter.font();
    titleFont.setBold(true);
    const int titleHeight = std::max(20, QFontMetrics(titleFont).height() + 8);
    const int pictureWidth = m_picture.isNull() ? 0 : m_picture.width();
    const int bottom = std::max(top + height, top + titleHeight + 20 + (m_picture.isNull() ? 0 : m_picture.height()));
    const QRect balloon(QPoint(left, top), QPoint(right, bottom));

    if (character)
        painter.drawImage(QPoint(area.left(), bottom - characterHeight), m_character);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath outline;
    outline.addRoundedRect(balloon, 15, 15);
    if (character) {
        QPainterPath pointer;
        pointer.moveTo(left, bottom - 50);
        pointer.lineTo(left - 30, bottom - 40);
        pointer.lineTo(left, bottom - 70);
        pointer.closeSubpath();
        outline = outline.united(pointer);
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Colour(kBalloonColour));
    painter.drawPath(outline);
    painter.save();
    painter.setClipPath(outline);
    painter.fillRect(QRect(balloon.left(), balloon.top(), balloon.width() + 1, titleHeight), Colour(kTitleColour));
    painter.restore();
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    painter.drawText(QRect(left + 15, top, balloon.width() - 30, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(m_title));
    int messageLeft = left + 10;
    if (!m_picture.isNull()) {
        painter.drawImage(QPoint(left + 10, top + titleHeight + 10), m_picture);
        painter.drawLine(left + pictureWidth + 20, top + titleHeight, left + pictureWidth + 20, bottom);
        messageLeft = left + pictureWidth + 30;
    }
    const QRect room(QPoint(messageLeft, top + titleHeight + 8), QPoint(right - 10, bottom - 8));
    if (!m_text.empty() && room.width() > 1 && room.height() > 1) {
        const QString text = QString::fromStdString(m_text);
        QFont message = titleFont;
        message.setBold(false);
        painter.setFont(tuvelar::FittedMessageFont(message, text, room));
        painter.drawText(room, Qt::AlignCenter | Qt::TextWordWrap, text);
    }
    painter.restore();
}
