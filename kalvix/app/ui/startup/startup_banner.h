// The banner of the start-up screens: the product name and, under it, the
// name of the start-up mode, in a bold font fitted so that the mode name
// stays on one line.
#pragma once

#include <QFont>
#include <QString>

#include <optional>

class QPainter;
class QRect;

class CStartupBanner
{
public:
    inline static const char* const kProductName = "Vantrel Zentrio";

    explicit CStartupBanner(QString modeName) : m_modeName(std::move(modeName)) {}

    void SetModeName(const QString& name);
    const QString& GetModeName() const { return m_modeName; }
    // Fits the font when there is none yet: the start-up screens shrink it
    // while the name wraps; the password prompt only while two lines of it
    // would still fit the panel's height (panelHeight > 0).
    // firstHeight: the height tried first.
    bool Fit(const QRect& textArea, int panelHeight = 0, int firstHeight = 36);
    // 0 while no font fits.
    int GetFontHeight() const { return m_font ? m_font->pixelSize() : 0; }
    int GetAttempts() const { return m_attempts; }
    // The height of the mode name in the fitted font (in the last font tried
    // when none fits).
    int GetNameHeight() const { return m_nameHeight; }
    // "Creating font took %d attempts, size = %d" of the last fitting.
    const QString& GetDiagnostic() const { return m_diagnostic; }
    // The two lines from top; centred in the area when asked, else at its left.
    void Draw(QPainter& painter, const QRect& area, int top, bool centred) const;

private:
    QString m_modeName;
    std::optional<QFont> m_font;
    int m_attempts = 0;
    int m_nameHeight = 0;
    QString m_diagnostic;
};
