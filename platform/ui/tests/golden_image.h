// Golden images: a rendered picture compared with a stored PNG where the
// design fixes no pixels (a whole themed screen, a surface).
//
// The comparison passes when at most maxFraction of the pixels differ by more
// than channelTolerance in any colour channel (defaults: 0.5 % and 24). A
// failure writes <name>.actual.png and <name>.diff.png (differing pixels in
// red) into $KALVIX_GOLDEN_OUT, else the system's temporary folder. Only an
// explicit switch rewrites a golden image:
//     KALVIX_UPDATE_GOLDEN=1 ctest -R <test>
#pragma once

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kalvix::ui::test {

struct SGoldenResult
{
    bool passed = false;
    double differingFraction = 1.0;
    std::string message;
};

inline SGoldenResult CompareWithGolden(const QImage& rendered, const QString& goldenPath, double maxFraction = 0.005,
                                       int channelTolerance = 24)
{
    SGoldenResult result;
    const QImage actual = rendered.convertToFormat(QImage::Format_RGB32);
    const char* update = std::getenv("KALVIX_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        QDir().mkpath(QFileInfo(goldenPath).absolutePath());
        result.passed = actual.save(goldenPath, "PNG");
        result.differingFraction = 0;
        result.message = result.passed ? "golden image rewritten" : "cannot write " + goldenPath.toStdString();
        return result;
    }
    const QString outDir = qEnvironmentVariableIsSet("KALVIX_GOLDEN_OUT") ? qEnvironmentVariable("KALVIX_GOLDEN_OUT")
                                                                         : QDir::tempPath();
    const QString base = outDir + QLatin1Char('/') + QFileInfo(goldenPath).completeBaseName();
    QImage golden(goldenPath);
    if (golden.isNull() || golden.size() != actual.size()) {
        actual.save(base + QStringLiteral(".actual.png"), "PNG");
        result.message = golden.isNull() ? "no golden image at " + goldenPath.toStdString()
                                         : "size differs from " + goldenPath.toStdString();
        return result;
    }
    golden = golden.convertToFormat(QImage::Format_RGB32);
    QImage diff(actual.size(), QImage::Format_RGB32);
    long long differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const QRgb* g = reinterpret_cast<const QRgb*>(golden.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(diff.scanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const int delta = std::max({std::abs(qRed(a[x]) - qRed(g[x])), std::abs(qGreen(a[x]) - qGreen(g[x])),
                                        std::abs(qBlue(a[x]) - qBlue(g[x]))});
            const bool off = delta > channelTolerance;
            differing += off ? 1 : 0;
            const int grey = qGray(g[x]) / 2 + 127;
            d[x] = off ? qRgb(255, 0, 0) : qRgb(grey, grey, grey);
        }
    }
    result.differingFraction = static_cast<double>(differing) / (static_cast<double>(actual.width()) * actual.height());
    result.passed = result.differingFraction <= maxFraction;
    if (!result.passed) {
        actual.save(base + QStringLiteral(".actual.png"), "PNG");
        diff.save(base + QStringLiteral(".diff.png"), "PNG");
        result.message = std::to_string(result.differingFraction * 100) + " % of the pixels differ; see " +
                         base.toStdString() + ".actual.png and .diff.png";
    }
    return result;
}

} // namespace kalvix::ui::test
