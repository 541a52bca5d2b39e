// Tolerant comparison of a rendered picture with a golden image, for the
// windows whose pixels no rule fixes (a whole graph, a surface): a pixel
// differs when any channel differs by more than the channel tolerance, and the
// pictures match while at most the given share of pixels differs. Set
// KALVIX_UPDATE_GOLDEN=1 to write the rendered picture over the golden file
// instead (then review and commit the new image).
#pragma once

#include <QImage>
#include <QString>

#include <cstdlib>
#include <string>

namespace kalvix::ui::test {

struct ImageDifference
{
    bool sizeDiffers = false;
    long differing = 0;
    long total = 0;
    double Share() const { return total ? static_cast<double>(differing) / static_cast<double>(total) : 0.0; }
};

inline ImageDifference CompareImages(const QImage& actual, const QImage& expected, int channelTolerance)
{
    ImageDifference d;
    if (actual.size() != expected.size()) {
        d.sizeDiffers = true;
        return d;
    }
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    d.total = static_cast<long>(a.width()) * a.height();
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pe = reinterpret_cast<const QRgb*>(e.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (std::abs(qRed(pa[x]) - qRed(pe[x])) > channelTolerance ||
                std::abs(qGreen(pa[x]) - qGreen(pe[x])) > channelTolerance ||
                std::abs(qBlue(pa[x]) - qBlue(pe[x])) > channelTolerance)
                ++d.differing;
        }
    }
    return d;
}

// Compares with the golden file (or writes it, see above). `why` tells what
// differed.
inline bool MatchesGolden(const QImage& actual, const std::string& goldenPath, int channelTolerance,
                          double maxDifferingShare, std::string* why)
{
    const char* update = std::getenv("KALVIX_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        actual.save(QString::fromStdString(goldenPath), "PNG");
        return true;
    }
    QImage expected;
    if (!expected.load(QString::fromStdString(goldenPath))) {
        if (why)
            *why = "no golden image " + goldenPath + " (KALVIX_UPDATE_GOLDEN=1 writes it)";
        return false;
    }
    const ImageDifference d = CompareImages(actual, expected, channelTolerance);
    if (d.sizeDiffers || d.Share() > maxDifferingShare) {
        if (why)
            *why = d.sizeDiffers ? std::string("sizes differ")
                                 : std::to_string(d.differing) + " of " + std::to_string(d.total) + " pixels differ";
        return false;
    }
    return true;
}

} // namespace kalvix::ui::test
