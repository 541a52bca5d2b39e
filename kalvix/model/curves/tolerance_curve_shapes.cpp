#include "kalvix/model/curves/tolerance_curve_shapes.h"

#include <cmath>
#include <iterator>

namespace {

// A point of a shape table at which the straight line changes direction.
struct Knot
{
    int index;
    double time;
    double temp;
};

const Knot kOven[] = {
    {0, 0, 9.638554},
    {7, 5.97826087, 14.21686747},
    {19, 12.092391, 74.457831},
    {26, 21.875675, 89.879518},
    {42, 52.581522, 100},
    {54, 70.24456522, 92.77108434},
    {66, 86.27717391, 60.48192771},
    {78, 95.923913, 16.626506},
    {83, 100, 9.397590361},
};

const Knot kFurnace[] = {
    {0, 0, 2.588235},
    {4, 5.631868, 20.941176},
    {11, 20.192308, 33.176471},
    {14, 24.725275, 29.882353},
    {17, 27.747253, 21.882353},
    {19, 30.494505, 21.882353},
    {27, 39.285714, 55.764706},
    {36, 50.412088, 80.705882},
    {43, 63.873626, 95.764706},
    {48, 72.93956, 100},
    {50, 77.60989, 100},
    {55, 84.478022, 74.117647},
    {57, 89.972527, 62.823529},
    {59, 92.445055, 45.882353},
    {61, 93.681319, 8.705882},
    {63, 100, 3.529411765},
};

const Knot kReflow[] = {
    {0, 0, 20.32967},
    {13, 12.654746, 49.450549},
    {39, 55.570839, 86.813187},
    {44, 58.872077, 100},
    {49, 64.649243, 100},
    {54, 67.950481, 86.813187},
    {80, 100, 18.13186813},
};

const double kKilnTime[] = {0, 5.277777778, 7.361111111, 9.583333333, 22.63888889, 34.86111111, 44.02777778, 55.13888889, 65.69444444, 69.86111111, 75.13888889, 85.13888889, 92.63888889, 100};
const double kKilnTemp[] = {2.222222222, 8.641975309, 26.41975309, 45.18518519, 58.51851852, 71.35802469, 71.35802469, 86.17283951, 100, 96.54320988, 63.45679012, 58.51851852, 31.35802469, 5.185185185};

const double kFoodTime[] = {
    0, 1.0020673, 2.0062179, 3.0082852, 4.0103525, 5.0145031, 6.0165704, 7.0186377, 8.020705, 9.0248556,
    10.0269229, 11.0289902, 12.0331408, 13.0352081, 14.0372754, 15.041426, 16.0434933, 17.0455606, 18.0476279, 19.0517785,
    20.0538458, 21.0559131, 22.0600637, 23.062131, 24.0641983, 25.0683489, 26.0704162, 27.0724835, 28.0745508, 29.0787014,
    30.0807687, 31.082836, 32.0869866, 33.0890539, 34.0911212, 35.0952718, 36.0973391, 37.0994064, 38.1014737, 39.1056243,
    40.1076916, 41.1097589, 42.1139095, 43.1159768, 44.1180441, 45.1221947, 46.124262, 47.1263293, 48.1283966, 49.1325472,
    50.1346145, 51.1366818, 52.1408324, 53.1428997, 54.144967, 55.1491176, 56.1511849, 57.1532522, 58.1553195, 59.1594701,
    60.1615374, 61.1636047, 62.1677553, 63.1698226, 64.1718899, 65.1760405, 66.1781078, 67.1801751, 68.1822424, 69.186393,
    70.1884603, 71.1905276, 72.1946782, 73.1967455, 74.1988128, 75.2029634, 76.2050307, 77.207098, 78.2091653, 79.2133159,
    80.2153832, 81.2174505, 82.2216011, 83.2236684, 84.2257357, 85.2298863, 86.2319536, 87.2340209, 88.2360882, 89.2402388,
    90.2423061, 91.2443734, 92.248524, 93.2505913, 94.2526586, 95.2568092, 96.2588765, 97.2609438, 98.2630111, 99.2671617};
const double kFoodHot[] = {
    10, 11.4, 13.5, 16.7, 19.6, 23, 25.9, 28.3, 31.2, 33.7,
    36.2, 38, 40, 42.3, 44.2, 46.1, 48, 50, 52, 54,
    55.5, 57.1, 58.5, 59.9, 60.8, 62.2, 63, 64, 65, 65.8,
    66.5, 67.2, 68.5, 69.5, 70, 70.8, 71.5, 72, 72.5, 73,
    73.5, 74, 74.7, 75.5, 76, 76, 76.5, 76.5, 77, 77,
    77.5, 77.8, 78, 78.5, 78.5, 79, 79.5, 79.5, 80, 80.1,
    80.5, 80.5, 80.8, 81, 81, 81.5, 81.5, 82, 81.8, 82,
    82.1, 82.5, 82.5, 82.5, 82.5, 83, 83.5, 83.5, 83.5, 83.5,
    83.7, 83.6, 84, 84, 84, 84.2, 84.5, 84.5, 84.5, 84.5,
    84.5, 84.5, 84.5, 84.5, 84.5, 85, 85, 85, 85, 85};
const double kFoodMiddle[] = {
    9.5, 10.2, 11.5, 13.5, 15.3, 17.8, 19.7, 21.8, 24.1, 26.2,
    28.4, 30, 31.7, 33.6, 35.5, 37, 38.7, 40.4, 42, 43.6,
    44.9, 46.3, 47.7, 48.9, 49.9, 51.1, 52.2, 53, 53.9, 54.9,
    55.6, 56.4, 57.5, 58.5, 59.2, 59.9, 60.7, 61.3, 62, 62.7,
    63.2, 63.9, 64.6, 65.3, 66, 66.2, 66.7, 67.2, 67.7, 68,
    68.5, 69.1, 69.4, 69.8, 70, 70.7, 71.2, 71.5, 72, 72.3,
    72.7, 73, 73.4, 73.7, 74, 74.5, 74.7, 75, 75.1, 75.5,
    75.6, 76.2, 76.5, 76.5, 76.7, 77.2, 77.5, 77.7, 77.9, 78.1,
    78.5, 78.6, 79, 79, 79.2, 79.4, 79.7, 79.9, 80, 80.2,
    80.2, 80.3, 80.3, 80.5, 80.7, 81, 81, 81.2, 81.5, 81.5};
const double kFoodCold[] = {
    9, 9, 9.5, 10.2, 11, 12.5, 13.5, 15.3, 17, 18.7,
    20.6, 22, 23.5, 25, 26.7, 28, 29.5, 30.9, 32, 33.2,
    34.3, 35.5, 37, 37.9, 39, 40, 41.5, 42, 42.9, 44,
    44.7, 45.7, 46.6, 47.5, 48.4, 49, 50, 50.6, 51.5, 52.5,
    53, 53.7, 54.6, 55.1, 56, 56.5, 57, 58, 58.5, 59,
    59.5, 60.3, 60.8, 61.2, 61.6, 62.4, 62.9, 63.5, 64, 64.5,
    65, 65.5, 66, 66.5, 67, 67.5, 68, 68, 68.5, 69,
    69.1, 69.9, 70.4, 70.5, 71, 71.5, 71.5, 72, 72.4, 72.8,
    73.2, 73.5, 74, 74, 74.3, 74.5, 75, 75.4, 75.5, 75.9,
    76, 76, 76.1, 76.5, 76.9, 77, 77, 77.4, 77.9, 78};

const double kTriangleTime[] = {0, 50, 100};
const double kTriangleTemp[] = {0, 100, 0};
const double kReflowRampTime[] = {0, 73.5376044, 99.75};
const double kReflowRampTemp[] = {11.40350877, 100, 41.66666667};
const double kReflowSoakTime[] = {0, 25.0696378, 61.281337, 73.5376044, 99.75};
const double kReflowSoakTemp[] = {11.40350877, 54.5, 77.19298246, 100, 41.66666667};

double SixDecimals(double value)
{
    return std::round(value * 1e6) / 1e6;
}

// Knots as listed, the points between them at equal steps in both columns.
template <size_t N>
void FromKnots(const Knot (&knots)[N], std::vector<double>& time, std::vector<double>& temp)
{
    time.clear();
    temp.clear();
    for (size_t k = 0; k + 1 < N; ++k) {
        const Knot& a = knots[k];
        const Knot& b = knots[k + 1];
        const int steps = b.index - a.index;
        time.push_back(a.time);
        temp.push_back(a.temp);
        for (int s = 1; s < steps; ++s) {
            time.push_back(SixDecimals(a.time + (b.time - a.time) * s / steps));
            temp.push_back(SixDecimals(a.temp + (b.temp - a.temp) * s / steps));
        }
    }
    time.push_back(knots[N - 1].time);
    temp.push_back(knots[N - 1].temp);
}

template <size_t N>
void FromLists(const double (&times)[N], const double (&temps)[N], std::vector<double>& time,
               std::vector<double>& temp)
{
    time.assign(std::begin(times), std::end(times));
    temp.assign(std::begin(temps), std::end(temps));
}

}  // namespace

bool CToleranceCurveShapes::GetShape(int shape, std::vector<double>& timePercent,
                                     std::vector<double>& tempPercent)
{
    switch (shape) {
    case shapeTriangle: FromLists(kTriangleTime, kTriangleTemp, timePercent, tempPercent); return true;
    case shapeOven: FromKnots(kOven, timePercent, tempPercent); return true;
    case shapeFurnace: FromKnots(kFurnace, timePercent, tempPercent); return true;
    case shapeKiln: FromLists(kKilnTime, kKilnTemp, timePercent, tempPercent); return true;
    case shapeReflow: FromKnots(kReflow, timePercent, tempPercent); return true;
    case shapeReflowRamp: FromLists(kReflowRampTime, kReflowRampTemp, timePercent, tempPercent); return true;
    case shapeReflowSoak: FromLists(kReflowSoakTime, kReflowSoakTemp, timePercent, tempPercent); return true;
    default: return false;
    }
}

void CToleranceCurveShapes::GetFoodShape(std::vector<double>& timePercent, std::vector<double>& hot,
                                         std::vector<double>& middle, std::vector<double>& cold)
{
    timePercent.assign(std::begin(kFoodTime), std::end(kFoodTime));
    hot.assign(std::begin(kFoodHot), std::end(kFoodHot));
    middle.assign(std::begin(kFoodMiddle), std::end(kFoodMiddle));
    cold.assign(std::begin(kFoodCold), std::end(kFoodCold));
}
