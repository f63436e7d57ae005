// The 24-patch reference chart of Debian's argyll-ref package (installed by
// scripts/packages.txt) seen through a known camera, for the calibration tests.
#pragma once

#include "DMatrizen001.h"
#include "HalmoFarbmanagementInterface1.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace colour_test {

const CIE_XYZ kD50(0.9642, 1.0, 0.8249);

inline std::unique_ptr<HalmoFarbmanagementInterface1> NewInterface(int maxGrey = 8192)
{
    return std::unique_ptr<HalmoFarbmanagementInterface1>(
        static_cast<HalmoFarbmanagementInterface1*>(CreateHalmoFarbmanagementInterface(maxGrey)));
}

// The 24-patch chart's reference Lab (D50) from Debian's argyll-ref package,
// as XYZ with Y of the perfect white 1.
inline CIE_XYZVektor ReferenceChart()
{
    std::ifstream in("/usr/share/color/argyll/ref/ColorChecker.cie");
    EXPECT_TRUE(in.good()) << "argyll-ref is installed by scripts/packages.txt";
    CIE_XYZVektor xyz(24);
    std::string line;
    bool data = false;
    auto f = [](double t) { return t > 6.0 / 29.0 ? t * t * t : 3.0 * (6.0 / 29.0) * (6.0 / 29.0) * (t - 4.0 / 29.0); };
    while (std::getline(in, line)) {
        if (line.rfind("BEGIN_DATA", 0) == 0 && line.rfind("BEGIN_DATA_FORMAT", 0) != 0) {
            data = true;
            continue;
        }
        if (line.rfind("END_DATA", 0) == 0 && line.rfind("END_DATA_FORMAT", 0) != 0)
            break;
        if (!data)
            continue;
        std::istringstream fields(line);
        std::string id;
        double L = 0, a = 0, b = 0;
        fields >> id >> L >> a >> b;
        const double fy = (L + 16.0) / 116.0;
        xyz.AddXYZ(kD50.X * f(fy + a / 500.0), kD50.Y * f(fy), kD50.Z * f(fy - b / 200.0));
    }
    EXPECT_EQ(xyz.Count, 24);
    return xyz;
}

// The camera: RGB = A XYZ; the calibration should recover A's inverse.
const std::vector<double> kSensitivity = {0.7, 0.4, 0.0, 0.2, 0.9, 0.1, 0.0, 0.1, 0.9};
constexpr int kWhitePatch = 18;

struct Chart
{
    // whiteIsD50: every reference scaled channel by channel so that the white
    // patch is the calibration colour.
    explicit Chart(bool whiteIsD50 = false) : xyz(ReferenceChart()), rgb(24), camera(3, 3)
    {
        if (whiteIsD50) {
            const FarbTripel white = *xyz.GetElement(kWhitePatch);
            const double d50[3] = {kD50.X, kD50.Y, kD50.Z};
            for (int k = 0; k < xyz.Count; ++k)
                for (int i = 0; i < 3; ++i)
                    xyz.GetElement(k)->Values[i] *= d50[i] / white.Values[i];
        }
        DMatrix a(3, 3);
        std::copy(kSensitivity.begin(), kSensitivity.end(), a.Elements);
        MInvers(&a, &camera, 1e-14, 1000);
        for (int k = 0; k < xyz.Count; ++k) {
            const double* v = xyz.GetElement(k)->Values;
            double out[3];
            for (int i = 0; i < 3; ++i)
                out[i] = kSensitivity[3 * i] * v[0] + kSensitivity[3 * i + 1] * v[1] + kSensitivity[3 * i + 2] * v[2];
            rgb.AddRGB(out[0], out[1], out[2]);
        }
    }

    // Chart type 3 (no illumination correction), white patch 18, nothing excluded.
    void Load(HalmoFarbmanagementInterface1& f)
    {
        f.SetColorCheckerXYZVektor(&xyz, 3, kWhitePatch);
        f.SetCalibrationColor(const_cast<CIE_XYZ*>(&kD50));
        IVektor none(0);
        none.Create(24, 0);
        f.SetCalibrationExcludeRange(&none);
    }

    // The balanced matrix the fit should find: diag(D50 / chart white) A^-1 diag(RGB white).
    std::vector<double> Balanced() const
    {
        const double* w = const_cast<CIE_XYZVektor&>(xyz).GetElement(kWhitePatch)->Values;
        const double* c = const_cast<Sensor_RGBVektor&>(rgb).GetElement(kWhitePatch)->Values;
        const double f[3] = {kD50.X / w[0], kD50.Y / w[1], kD50.Z / w[2]};
        std::vector<double> m(9);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[3 * i + j] = f[i] * camera.Elements[3 * i + j] * c[j];
        return m;
    }

    CIE_XYZVektor xyz;
    Sensor_RGBVektor rgb;
    DMatrix camera;
};

}  // namespace colour_test
