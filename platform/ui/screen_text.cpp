#include "platform/ui/screen_text.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QRect>
#include <QString>
#include <QThread>
#include <QWidget>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace kalvix::ui {

namespace {

// The characters whose glyphs are looked up: Latin-1 and Latin Extended-A,
// all of Windows-1252 but a few punctuation marks.
constexpr int kLatinCharacters = 0x180;
// Fonts whose glyphs are kept; a grid paints with a few.
constexpr size_t kKeptFonts = 16;

// A font as a painter draws it on one kind of device (its resolution and
// its own font), with the glyphs, advances and ink boxes (from the pen
// position on the baseline) of its Latin characters, each looked up the
// first time it is drawn.
struct SLatinGlyphs
{
    QFont font;
    int dpi = 0;
    QFont deviceFont;
    QRawFont raw;
    // How far past its box a glyph's picture may reach: a pixel where the
    // font is drawn with subpixel smoothing, whose filter spreads each glyph
    // into its neighbours.
    int spreadX = 0;
    int spreadY = 0;
    std::array<quint32, kLatinCharacters> glyph{};   // 0: the font has none for it
    std::array<double, kLatinCharacters> advance{};
    std::array<QRectF, kLatinCharacters> ink{};
    std::array<bool, kLatinCharacters> known{};
};

// The font a painter on the device starts with, which fills in what a font
// set on it leaves open.
QFont PainterStartFont(const QPaintDevice* device)
{
    if (device != nullptr && device->devType() == QInternal::Widget)
        return static_cast<const QWidget*>(device)->font();
    return QFont();
}

// Whether the font's glyphs are drawn with subpixel smoothing: then its
// subpixel pictures are wider (or taller) than its plain ones. For a font
// without, Qt warns that it cannot make such a picture; the warning answers
// this question only and goes no further.
QtMessageHandler g_passOn = nullptr;

void DropSubpixelWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("Format_A32 requested")))
        return;
    if (g_passOn != nullptr)
        g_passOn(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

void FindSubpixelSpread(SLatinGlyphs& entry, const QFont& font)
{
    if (font.styleStrategy() & (QFont::NoSubpixelAntialias | QFont::NoAntialias))
        return;
    const QVector<quint32> sample = entry.raw.glyphIndexesForString(QStringLiteral("M"));
    if (sample.size() != 1 || sample[0] == 0) {
        entry.spreadX = entry.spreadY = 1;
        return;
    }
    g_passOn = qInstallMessageHandler(DropSubpixelWarning);
    const QImage plain = entry.raw.alphaMapForGlyph(sample[0], QRawFont::PixelAntialiasing);
    const QImage subpixel = entry.raw.alphaMapForGlyph(sample[0], QRawFont::SubPixelAntialiasing);
    qInstallMessageHandler(g_passOn);
    entry.spreadX = subpixel.width() > plain.width() ? 1 : 0;
    entry.spreadY = subpixel.height() > plain.height() ? 1 : 0;
}

// The glyphs of the font as the painter draws it; null where the line goes
// Qt's own way: off the window's thread (a raw font belongs to the thread
// that made it), on a device that is not painted pixel by pixel or has more
// pixels than points, under a transform that scales, or in a font with
// decorations or spacing of its own.
SLatinGlyphs* LatinGlyphsFor(const QPainter& painter, const QFont& font)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() != app->thread())
        return nullptr;
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = painter.device();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || device == nullptr
        || device->devicePixelRatioF() != 1.0 || painter.combinedTransform().type() > QTransform::TxTranslate)
        return nullptr;
    if (font.underline() || font.overline() || font.strikeOut() || font.letterSpacing() != 0.0
        || font.wordSpacing() != 0.0 || font.capitalization() != QFont::MixedCase)
        return nullptr;
    // Kept until the process ends and never destroyed, as the fonts Qt
    // resolved: its font tables may be gone by the time static objects are.
    static auto* fonts = new std::vector<std::unique_ptr<SLatinGlyphs>>;
    const int dpi = device->logicalDpiY();
    const QFont deviceFont = PainterStartFont(device);
    for (size_t i = 0; i < fonts->size(); ++i) {
        SLatinGlyphs* entry = (*fonts)[i].get();
        if (entry->dpi != dpi || entry->font != font || entry->deviceFont != deviceFont)
            continue;
        // The font asked for last is found first next time.
        if (i > 0)
            std::swap((*fonts)[i], (*fonts)[i - 1]);
        return entry->raw.isValid() ? entry : nullptr;
    }
    if (fonts->size() >= kKeptFonts)
        fonts->pop_back();
    auto entry = std::make_unique<SLatinGlyphs>();
    entry->font = font;
    entry->dpi = dpi;
    entry->deviceFont = deviceFont;
    // As QPainter::setFont makes it.
    entry->raw = QRawFont::fromFont(QFont(font.resolve(deviceFont), device));
    if (entry->raw.isValid())
        FindSubpixelSpread(*entry, font);
    fonts->push_back(std::move(entry));
    return fonts->back()->raw.isValid() ? fonts->back().get() : nullptr;
}

void LookUpLatinGlyph(SLatinGlyphs& glyphs, ushort character)
{
    glyphs.known[character] = true;
    const QVector<quint32> indexes = glyphs.raw.glyphIndexesForString(QString(QChar(character)));
    if (indexes.size() != 1 || indexes[0] == 0)
        return;
    const QVector<QPointF> advances = glyphs.raw.advancesForGlyphIndexes(indexes);
    if (advances.size() != 1)
        return;
    glyphs.glyph[character] = indexes[0];
    glyphs.advance[character] = advances[0].x();
    glyphs.ink[character] = glyphs.raw.boundingRect(indexes[0]);
}

} // namespace

bool TextNeedsNoShaping(const QString& line)
{
    for (const QChar c : line) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7f)
            return false;
        if (u < 0x300 || (u >= 0x370 && u < 0x483) || (u >= 0x48a && u < 0x530))
            continue;
        // Dashes, quotes, bullets, the ellipsis, per mille and guillemets
        // (not the separators and direction marks between them), the euro
        // and the trade mark sign.
        if ((u >= 0x2010 && u < 0x2028) || (u >= 0x2030 && u < 0x205f) || u == 0x20ac || u == 0x2122)
            continue;
        return false;
    }
    return true;
}

int ScreenTextWidth(const QFontMetrics& metrics, const QString& line, bool printing)
{
    if (printing || !TextNeedsNoShaping(line))
        return metrics.horizontalAdvance(line);
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
    return metrics.width(line, line.size(), Qt::TextBypassShaping);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
}

CScreenTextLine::CScreenTextLine(QPainter& painter, const QFont& font, const QString& line, bool printing)
    : m_painter(painter), m_font(font), m_line(line), m_printing(printing)
{
    if (printing || !TextNeedsNoShaping(line))
        return;
    SLatinGlyphs* glyphs = LatinGlyphsFor(painter, font);
    if (glyphs == nullptr)
        return;
    // The glyphs side by side at their advances, as the unshaped drawing
    // places them.
    double pen = 0.0;
    for (const QChar c : line) {
        const ushort u = c.unicode();
        if (u >= kLatinCharacters)
            return;
        if (!glyphs->known[u])
            LookUpLatinGlyph(*glyphs, u);
        if (glyphs->glyph[u] == 0) {
            m_indexes.clear();
            m_positions.clear();
            m_ink.clear();
            return;
        }
        m_indexes.append(glyphs->glyph[u]);
        m_positions.append(QPointF(pen, 0.0));
        m_ink.append(glyphs->ink[u]);
        pen += glyphs->advance[u];
    }
    m_raw = glyphs->raw;
    m_spreadX = glyphs->spreadX;
    m_spreadY = glyphs->spreadY;
    m_width = pen;
}

double CScreenTextLine::Width() const
{
    if (m_raw)
        return m_width;
    const QFontMetrics metrics(m_font, m_painter.device());
    return ScreenTextWidth(metrics, m_line, m_printing);
}

bool CScreenTextLine::StaysInside(const QPointF& baseline, const QRect& area) const
{
    if (!m_raw)
        return false;
    // The glyph at a pen position of whole pixels and a fraction is drawn
    // from its picture at that fraction, which starts where its box starts
    // at none and ends at most a pixel later.
    const QTransform transform = m_painter.combinedTransform();
    const double dx = transform.dx(), dy = transform.dy();
    if (dx != std::floor(dx) || dy != std::floor(dy))
        return false;
    const double y = baseline.y() + dy;
    for (int i = 0; i < m_ink.size(); ++i) {
        const QRectF& box = m_ink[i];
        if (box.isEmpty())
            continue;
        const double x = baseline.x() + m_positions[i].x() + dx;
        const double first = std::floor(x + box.left()) - m_spreadX;
        const double last = std::ceil(x + box.right()) - 1 + m_spreadX;
        const double top = std::floor(y + box.top()) - m_spreadY;
        const double bottom = std::ceil(y + box.bottom()) - 1 + m_spreadY;
        if (first < area.left() + dx || last > area.right() + dx || top < area.top() + dy || bottom > area.bottom() + dy)
            return false;
    }
    return true;
}

void CScreenTextLine::Draw(const QPointF& baseline) const
{
    if (m_raw) {
        if (m_indexes.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(*m_raw);
        run.setRawData(m_indexes.constData(), m_positions.constData(), m_indexes.size());
        m_painter.drawGlyphRun(baseline, run);
        return;
    }
    if (m_painter.font() != m_font)
        m_painter.setFont(m_font);
    if (m_printing || !TextNeedsNoShaping(m_line))
        m_painter.drawText(baseline, m_line);
    else
        m_painter.drawText(baseline, m_line, Qt::TextBypassShaping, 0);
}

} // namespace kalvix::ui
