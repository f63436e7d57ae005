#include "SimLodenOptics.h"

#include "SimLodenDraws.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// The camera's filters: how much of each colour of the working space each
// filter passes (rows add up to 1, so grey stays grey), and its response to
// the illuminant's white.
constexpr double kFilters[3][3] = {{0.80, 0.15, 0.05}, {0.10, 0.80, 0.10}, {0.05, 0.20, 0.75}};
const std::array<double, 3> kWhite{0.55, 1.0, 0.70};

// CIE XYZ (D50 white) to linear RGB of the working space (sRGB primaries
// adapted to D50), and the D50 white point.
constexpr double kXyzToRgb[3][3] = {{3.1338561, -1.6168667, -0.4906146},
                                    {-0.9787684, 1.9161415, 0.0334540},
                                    {0.0719453, -0.2289914, 1.4052427}};
constexpr double kD50[3] = {0.96422, 1.0, 0.82521};

// The chart: six greys, then eighteen colours, as CIE L*a*b*.
constexpr double kChartLab[24][3] = {
    {96, 0, 1},      {81, 0, 0},     {66, 0, 0},     {51, 0, 0},    {36, 0, -1},    {21, 0, 0},
    {38, 13, 14},    {66, 17, 17},   {50, -4, -22},  {43, -13, 22}, {55, 9, -25},   {71, -31, 1},
    {62, 36, 57},    {40, 10, -45},  {51, 48, 16},   {30, 22, -21}, {72, -23, 57},  {72, 19, 68},
    {29, 14, -50},   {55, -38, 31},  {42, 53, 28},   {82, 4, 80},   {51, 49, -14},  {51, -28, -28},
};

std::array<double, 3> LabToXyz(const double (&lab)[3])
{
    const double fy = (lab[0] + 16) / 116;
    const double fx = fy + lab[1] / 500;
    const double fz = fy - lab[2] / 200;
    const auto inverse = [](double f) {
        constexpr double kDelta = 6.0 / 29;
        return f > kDelta ? f * f * f : 3 * kDelta * kDelta * (f - 4.0 / 29);
    };
    return {kD50[0] * inverse(fx), kD50[1] * inverse(fy), kD50[2] * inverse(fz)};
}

// The chequerboard target: side of a cell and pixels an edge between cells
// takes before the lens (short enough to stand well above the noise, long
// enough that a shot moved by a pixel still sees the same straight ramp),
// and how far it leans, so that its edges cross the pixels at every phase.
constexpr double kBoardCell = 8;
constexpr double kBoardRamp = 4;
constexpr double kBoardLeanDegrees = 8;

// Standard normal distribution function.
inline double Phi(double t)
{
    if (t < -6)
        return 0;
    if (t > 6)
        return 1;
    return 0.5 * std::erfc(-t * 0.7071067811865476);
}

// max(0, u) seen through a Gaussian of standard deviation sigma.
inline double SoftRamp(double u, double sigma)
{
    if (u > 6 * sigma)
        return u;
    if (u < -6 * sigma)
        return 0;
    const double t = u / sigma;
    return u * Phi(t) + sigma * 0.3989422804014327 * std::exp(-0.5 * t * t);
}

} // namespace

const std::array<double, 3>& SimLodenOptics::White()
{
    return kWhite;
}

float SimLodenOptics::Camera(const std::array<double, 3>& rgb, std::uint32_t colour)
{
    const double* row = kFilters[colour];
    return float(kWhite[colour] * (row[0] * rgb[0] + row[1] * rgb[1] + row[2] * rgb[2]));
}

SimLodenOptics::SimLodenOptics(std::uint32_t width, std::uint32_t height, std::uint64_t seed, Content content,
                               const Lens& lens)
    : mWidth(std::max<std::uint32_t>(1, width)), mHeight(std::max<std::uint32_t>(1, height)), mContent(content),
      mLens(lens)
{
    const double w = mWidth;
    const double h = mHeight;
    SimLodenDraws::Stream draws(SimLodenDraws::Mix64(seed ^ 0x5CE7Eull));
    mSigma = std::sqrt(std::max(0.0, lens.blur * lens.blur) + 1.0 / 12.0);
    mCentreX = (w - 1) / 2;
    mCentreY = (h - 1) / 2;
    mRadius2 = std::max(1.0, mCentreX * mCentreX + mCentreY * mCentreY);
    mVignette = 1.0 / std::sqrt(1.0 - std::clamp(lens.corner, 0.0, 0.99)) - 1.0;

    mBandA = 0.22 * h;
    mBandB = 0.62 * h;
    mBandC = 0.82 * h;
    mSplit = 0.6 * w;
    mStarX = 0.8 * w;
    mStarY = 0.11 * h;
    mStarRadius = std::min(0.17 * w, 0.095 * h);
    mStarTurn = draws.Between(0, kTwoPi);

    const double jitterX = draws.Between(-0.01, 0.01) * w;
    const double jitterY = draws.Between(-0.01, 0.01) * h;
    mChartX0 = 0.03 * w + jitterX;
    mChartX1 = 0.57 * w + jitterX;
    mChartY0 = 0.25 * h + jitterY;
    mChartY1 = 0.59 * h + jitterY;
    const double pitchX = (mChartX1 - mChartX0) / 6;
    const double pitchY = (mChartY1 - mChartY0) / 4;
    for (std::uint32_t i = 0; i < 24; ++i) {
        Patch patch;
        const std::array<double, 3> xyz = LabToXyz(kChartLab[i]);
        std::array<double, 3> rgb{};
        for (int r = 0; r < 3; ++r)
            rgb[r] = kXyzToRgb[r][0] * xyz[0] + kXyzToRgb[r][1] * xyz[1] + kXyzToRgb[r][2] * xyz[2];
        for (std::uint32_t c = 0; c < 3; ++c)
            patch.camera[c] = std::max(0.0, double(Camera(rgb, c)));
        patch.lab = {kChartLab[i][0], kChartLab[i][1], kChartLab[i][2]};
        patch.xyz = xyz;
        const double sceneX = mChartX0 + (double(i % 6) + 0.5) * pitchX;
        const double sceneY = mChartY0 + (double(i / 6) + 0.5) * pitchY;
        mPatchScene.push_back({sceneX, sceneY, 0});
        ImageOf(sceneX, sceneY, 1, patch.x, patch.y);
        patch.halfWidth = 0.38 * pitchX - 3 * mSigma;
        patch.halfHeight = 0.38 * pitchY - 3 * mSigma;
        mPatches.push_back(patch);
    }

    mSquareX = 0.79 * w;
    mSquareY = 0.42 * h;
    mSquareHalf = std::min(0.09 * w, 0.13 * h);
    const double lean = (5.0 + draws.Between(-1, 1)) * kPi / 180;
    mSquareCos = std::cos(lean);
    mSquareSin = std::sin(lean);
    // The chequerboard, below the square and clear of its corners.
    mBoardX = 0.79 * w;
    mBoardY = 0.57 * h;
    mBoard.half = 0.045 * std::min(w, h);
    mBoard.cell = kBoardCell;
    mBoard.ramp = kBoardRamp;
    ImageOf(mBoardX, mBoardY, 1, mBoard.x, mBoard.y);
    mBoardCos = std::cos(kBoardLeanDegrees * kPi / 180);
    mBoardSin = std::sin(kBoardLeanDegrees * kPi / 180);
    mBoardSeed = SimLodenDraws::Mix64(seed ^ 0xB0A4Dull);

    // The texture: sinusoids in all directions, weaker as they get finer.
    for (int k = 0; k < 8; ++k) {
        const double f = 0.003 * std::pow(1.75, k);
        const double angle = draws.Between(0, kPi);
        mWaves.push_back({f * std::cos(angle), f * std::sin(angle), draws.Between(0, kTwoPi),
                          0.35 * std::pow(0.72, k) * Transfer(f)});
    }
    // Highlights in the texture's band, well inside the frame.
    const std::uint32_t spots = 8;
    for (std::uint32_t k = 0; k < spots; ++k) {
        Highlight spot;
        spot.x = draws.Between(0.05, 0.95) * w;
        spot.y = draws.Between(mBandC / h + 0.03, 0.96) * h;
        spot.sigma = draws.Between(1.5, 4.0);
        spot.peak = draws.Between(5.0, 20.0);
        mHighlights.push_back(spot);
    }
}

double SimLodenOptics::Transfer(double frequency) const
{
    return std::exp(-2 * kPi * kPi * mSigma * mSigma * frequency * frequency);
}

double SimLodenOptics::Box(double s, double a, double b) const
{
    return Phi((s - a) / mSigma) - Phi((s - b) / mSigma);
}

float SimLodenOptics::Vignetting(double r2) const
{
    const double fall = 1.0 + mVignette * r2;
    return float(1.0 / (fall * fall));
}

float SimLodenOptics::FlatIrradiance(double x, double y, std::uint32_t colour) const
{
    const double dx = x - mCentreX;
    const double dy = y - mCentreY;
    return Vignetting((dx * dx + dy * dy) / mRadius2) * float(kWhite[std::min<std::uint32_t>(colour, 2)]);
}

float SimLodenOptics::Irradiance(double x, double y, std::uint32_t colour) const
{
    colour = std::min<std::uint32_t>(colour, 2);
    if (mContent == Content::Dark)
        return 0.0f;
    const double dx = x - mCentreX;
    const double dy = y - mCentreY;
    const double r2 = (dx * dx + dy * dy) / mRadius2;
    if (mContent == Content::Flat)
        return Vignetting(r2) * float(kWhite[colour]);
    const double lateral = colour == 0 ? mLens.lateralColour : colour == 2 ? -mLens.lateralColour : 0.0;
    const double scale = (1.0 + mLens.distortion * r2) * (1.0 + lateral);
    return Vignetting(r2) * Radiance(mCentreX + dx * scale, mCentreY + dy * scale, colour);
}

void SimLodenOptics::ImageOf(double sceneX, double sceneY, std::uint32_t colour, double& x, double& y) const
{
    colour = std::min<std::uint32_t>(colour, 2);
    const double lateral = colour == 0 ? mLens.lateralColour : colour == 2 ? -mLens.lateralColour : 0.0;
    const double sx = sceneX - mCentreX;
    const double sy = sceneY - mCentreY;
    double dx = sx;
    double dy = sy;
    for (int i = 0; i < 6; ++i) {
        const double r2 = (dx * dx + dy * dy) / mRadius2;
        const double scale = (1.0 + mLens.distortion * r2) * (1.0 + lateral);
        dx = sx / scale;
        dy = sy / scale;
    }
    x = mCentreX + dx;
    y = mCentreY + dy;
}

float SimLodenOptics::Radiance(double sx, double sy, std::uint32_t colour) const
{
    if (sy < mBandA)
        return sx < mSplit ? Gradient(sx, sy, colour) : float(kWhite[colour]) * Star(sx, sy);
    if (sy < mBandB)
        return sx < mSplit ? ChartAt(sx, sy, colour) : float(kWhite[colour]) * BoardAt(sx, sy, Square(sx, sy));
    if (sy < mBandC)
        return Grating(sx, sy, colour);
    return Texture(sx, sy, colour) + float(kWhite[colour]) * Specular(sx, sy);
}

float SimLodenOptics::Gradient(double sx, double sy, std::uint32_t colour) const
{
    const double u = kTwoPi * sx / mSplit;
    const double level = 0.04 + 0.92 * std::clamp(sy / mBandA, 0.0, 1.0);
    const std::array<double, 3> rgb{level * (0.5 + 0.4 * std::cos(u)), level * (0.5 + 0.4 * std::cos(u - 2.0944)),
                                    level * (0.5 + 0.4 * std::cos(u + 2.0944))};
    return Camera(rgb, colour);
}

float SimLodenOptics::Star(double sx, double sy) const
{
    constexpr double kSpokes = 36;
    constexpr double kBackground = 0.18;
    const double dx = sx - mStarX;
    const double dy = sy - mStarY;
    const double r = std::sqrt(dx * dx + dy * dy);
    const double inside = Phi((mStarRadius - r) / mSigma);
    if (inside <= 0)
        return float(kBackground);
    // Distance to the nearest sector edge, signed by the sector's shade.
    const double d = r * std::sin(kSpokes * (std::atan2(dy, dx) + mStarTurn)) / kSpokes;
    const double star = 0.45 + 0.4 * (2 * Phi(d / mSigma) - 1);
    return float(kBackground + (star - kBackground) * inside);
}

float SimLodenOptics::ChartAt(double sx, double sy, std::uint32_t colour) const
{
    constexpr double kBackground = 0.18;
    constexpr double kFrame = 0.03;
    const double chart = Box(sx, mChartX0, mChartX1) * Box(sy, mChartY0, mChartY1);
    const double white = kWhite[colour];
    double value = white * (kBackground + (kFrame - kBackground) * chart);
    if (chart <= 0)
        return float(value);
    const double pitchX = (mChartX1 - mChartX0) / 6;
    const double pitchY = (mChartY1 - mChartY0) / 4;
    const int column = std::clamp(int(std::floor((sx - mChartX0) / pitchX)), 0, 5);
    const int row = std::clamp(int(std::floor((sy - mChartY0) / pitchY)), 0, 3);
    const std::size_t i = std::size_t(row * 6 + column);
    const double cx = mPatchScene[i][0];
    const double cy = mPatchScene[i][1];
    const double hx = 0.38 * pitchX;
    const double hy = 0.38 * pitchY;
    const double patch = Box(sx, cx - hx, cx + hx) * Box(sy, cy - hy, cy + hy);
    value += (mPatches[i].camera[colour] - white * kFrame) * patch;
    return float(value);
}

float SimLodenOptics::Square(double sx, double sy) const
{
    constexpr double kDark = 0.06;
    constexpr double kBright = 0.75;
    const double dx = sx - mSquareX;
    const double dy = sy - mSquareY;
    const double u = dx * mSquareCos + dy * mSquareSin;
    const double v = -dx * mSquareSin + dy * mSquareCos;
    const double outside = std::max(std::abs(u), std::abs(v)) - mSquareHalf;
    return float(kDark + (kBright - kDark) * Phi(-outside / mSigma));
}

float SimLodenOptics::BoardAt(double sx, double sy, float under) const
{
    const double dx = sx - mBoardX;
    const double dy = sy - mBoardY;
    const double half = mBoard.half;
    const double reach = half + 6 * mSigma;
    if (std::abs(dx) > reach || std::abs(dy) > reach)
        return under;
    const double u = dx * mBoardCos + dy * mBoardSin;
    const double v = -dx * mBoardSin + dy * mBoardCos;
    const double cell = mBoard.cell;
    const double ramp = mBoard.ramp;
    // Along one axis, the share of cell i at w: 1 inside the cell, passing
    // to 0 over a straight ramp centred on each of its sides.
    const auto step = [&](double t) {
        return (SoftRamp(t + ramp / 2, mSigma) - SoftRamp(t - ramp / 2, mSigma)) / ramp;
    };
    const auto share = [&](double w, std::int64_t i) {
        return step(w - double(i) * cell) - step(w - double(i + 1) * cell);
    };
    const auto iu = std::int64_t(std::floor(u / cell));
    const auto iv = std::int64_t(std::floor(v / cell));
    double level = 0;
    for (std::int64_t a = iu - 1; a <= iu + 1; ++a) {
        const double su = share(u, a);
        if (su <= 0)
            continue;
        for (std::int64_t b = iv - 1; b <= iv + 1; ++b) {
            const double sv = share(v, b);
            if (sv <= 0)
                continue;
            // Each cell its own grey, so that edges of every contrast run
            // both ways.
            const std::uint64_t key = SimLodenDraws::Key(mBoardSeed, (std::uint64_t(a) << 32) ^ std::uint64_t(b));
            level += su * sv * (0.02 + 0.72 * SimLodenDraws::Uniform(std::uint32_t(SimLodenDraws::Mix64(key))));
        }
    }
    const double inside = Box(dx, -half, half) * Box(dy, -half, half);
    return float(under + (level - under) * inside);
}

float SimLodenOptics::Grating(double sx, double sy, std::uint32_t colour) const
{
    constexpr double kLow = 0.02;  // cycles per pixel at the start of a chirp
    constexpr double kHigh = 0.49; // and at its end, just below the pitch's limit
    const double tileWidth = double(mWidth) / 4;
    const int tile = std::clamp(int(sx / tileWidth), 0, 3);
    const auto chirp = [&](double t, double length) {
        const double f = kLow + (kHigh - kLow) * t / length;
        const double phase = kLow * t + (kHigh - kLow) * t * t / (2 * length);
        return 0.45 + 0.35 * Transfer(f) * std::cos(kTwoPi * phase);
    };
    switch (tile) {
    case 0: // vertical lines
        return float(kWhite[colour] * chirp(std::max(0.0, sx), tileWidth));
    case 1: // horizontal lines
        return float(kWhite[colour] * chirp(std::max(0.0, sy - mBandB), mBandC - mBandB));
    case 2: { // fine diagonal lines
        constexpr double kF = 0.31;
        return float(kWhite[colour] * (0.45 + 0.35 * Transfer(kF * 1.41421356) * std::cos(kTwoPi * kF * (sx + sy))));
    }
    default: { // colour cross-hatch near the pitch
        constexpr double kF = 0.42;
        const double m = 0.3 * Transfer(kF);
        return Camera({0.4 + m * std::cos(kTwoPi * kF * sx), 0.35, 0.4 + m * std::cos(kTwoPi * kF * sy)}, colour);
    }
    }
}

float SimLodenOptics::Texture(double sx, double sy, std::uint32_t colour) const
{
    double t = 0;
    for (const Wave& w : mWaves)
        t += w.amplitude * std::cos(kTwoPi * (w.fx * sx + w.fy * sy) + w.phase);
    const std::array<double, 3> rgb{std::max(0.02, 0.30 * (1 + 0.7 * t)), std::max(0.02, 0.22 * (1 + 0.6 * t)),
                                    std::max(0.02, 0.12 * (1 + 0.5 * t))};
    return Camera(rgb, colour);
}

float SimLodenOptics::Specular(double sx, double sy) const
{
    double sum = 0;
    for (const Highlight& spot : mHighlights) {
        const double spread2 = spot.sigma * spot.sigma + mSigma * mSigma;
        const double reach = 6 * std::sqrt(spread2);
        const double dx = sx - spot.x;
        const double dy = sy - spot.y;
        if (std::abs(dx) > reach || std::abs(dy) > reach)
            continue;
        sum += spot.peak * spot.sigma * spot.sigma / spread2 * std::exp(-(dx * dx + dy * dy) / (2 * spread2));
    }
    return float(sum);
}
