// The light a simulated Loden back sees: a scene built from a seed and the
// lens that images it onto the sensor. Nothing is stored as an image: the
// light at any point of the image plane is worked out when asked for, so that
// rows can be rendered on any thread and tests can ask for the ground truth.
//
// The scene, under a D50 illuminant, has four bands from the top: smooth
// colour gradients beside a Siemens star; a chart of 24 patches of known
// colour beside a slanted square whose edges lean a few degrees, and below
// the square a chequerboard of leaning cells of random grey whose edges are
// short straight ramps (edges of every contrast both ways, for measuring how
// far a shot moved); line
// gratings whose frequency climbs to the pixel pitch, a fine diagonal
// grating and a colour cross-hatch near the pitch; and a natural-looking
// texture with specular highlights far brighter than white.
//
// The lens spreads each point into a small Gaussian (taken together with
// the square pixel's aperture), shows the scene a little larger towards the
// corners (barrel distortion), a little larger in red and smaller in blue
// (lateral colour), and loses light towards the corners (vignetting). Edges,
// patches and the star are the blurred shapes worked out in closed form;
// gratings and textures are sums of sinusoids damped by the lens's transfer.
//
// Light is given per camera colour (red, green, blue: what the sensor's
// filters pass), relative to a white diffuse surface in green at the
// centre; the camera sees the illuminant's white as White().
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class SimLodenOptics {
public:
    enum class Content {
        Chart, // the scene above
        Flat,  // a uniform white surface
        Dark,  // no light (the lens capped)
    };
    struct Lens {
        double blur = 0.5;             // pixels: standard deviation of the lens's spread
        double distortion = 0.015;     // the scene at the corners lies this much further out
        double lateralColour = 0.0004; // red magnified this much more than green, blue this much less
        double corner = 0.35;          // light lost in the corners
    };
    // A chart patch with its ground truth under the illuminant.
    struct Patch {
        std::array<double, 3> lab;    // CIE L*a*b* (D50 white)
        std::array<double, 3> xyz;    // CIE XYZ, the illuminant's white at Y = 1
        std::array<double, 3> camera; // the light it sends each camera colour, white in green = 1
        double x, y;                  // centre on the image plane (sensor pixels, green)
        double halfWidth, halfHeight; // of its uniform inside, pixels
    };
    // The chequerboard target: an upright square holding square cells of
    // random grey whose grid leans a few degrees; each cell passes into its
    // neighbours over a short straight ramp.
    struct Chequerboard {
        double x, y; // centre on the image plane (sensor pixels, green)
        double half; // half its side, pixels
        double cell; // side of a cell, pixels
        double ramp; // pixels an edge between cells takes, before the lens
    };
    // A specular highlight: a Gaussian spot in the scene.
    struct Highlight {
        double x, y;  // scene position, pixels
        double sigma; // pixels, before the lens
        double peak;  // times white
    };

    SimLodenOptics(std::uint32_t width, std::uint32_t height, std::uint64_t seed, Content content, const Lens& lens);

    // Light of camera colour `colour` (0 red, 1 green, 2 blue) at image-plane
    // position (x, y), in pixels from the centre of the top-left pixel.
    float Irradiance(double x, double y, std::uint32_t colour) const;
    // What a uniform white surface gives there (the flat field of the lens).
    float FlatIrradiance(double x, double y, std::uint32_t colour) const;
    // The camera colours of the illuminant's white: the camera's white balance.
    static const std::array<double, 3>& White();
    // Where a scene point lands on the image plane in camera colour `colour`.
    void ImageOf(double sceneX, double sceneY, std::uint32_t colour, double& x, double& y) const;

    Content Shows() const { return mContent; }
    const std::vector<Patch>& Chart() const { return mPatches; }
    const std::vector<Highlight>& Highlights() const { return mHighlights; }
    const Chequerboard& Board() const { return mBoard; }
    // The lens's spread with the pixel's aperture, pixels.
    double Spread() const { return mSigma; }

private:
    struct Wave {
        double fx, fy, phase, amplitude;
    };
    float Vignetting(double r2) const;
    float Radiance(double sx, double sy, std::uint32_t colour) const;
    float Gradient(double sx, double sy, std::uint32_t colour) const;
    float Star(double sx, double sy) const;
    float ChartAt(double sx, double sy, std::uint32_t colour) const;
    float Square(double sx, double sy) const;
    // The chequerboard laid over the light `under` it.
    float BoardAt(double sx, double sy, float under) const;
    float Grating(double sx, double sy, std::uint32_t colour) const;
    float Texture(double sx, double sy, std::uint32_t colour) const;
    float Specular(double sx, double sy) const;
    // A scene colour (linear RGB reflectance of the chart's working space)
    // as camera colour `colour`.
    static float Camera(const std::array<double, 3>& rgb, std::uint32_t colour);
    double Transfer(double frequency) const;
    // Blurred box profile: 1 well inside [a, b], 0 well outside.
    double Box(double s, double a, double b) const;

    std::uint32_t mWidth, mHeight;
    Content mContent;
    Lens mLens;
    double mSigma;
    double mCentreX, mCentreY, mRadius2;
    double mVignette;
    // Layout of the bands.
    double mBandA, mBandB, mBandC, mSplit;
    double mStarX, mStarY, mStarRadius, mStarTurn;
    double mChartX0, mChartY0, mChartX1, mChartY1;
    double mSquareX, mSquareY, mSquareHalf, mSquareCos, mSquareSin;
    Chequerboard mBoard;          // its centre on the image plane
    double mBoardX, mBoardY;      // its centre in the scene
    double mBoardCos, mBoardSin;  // of its lean
    std::uint64_t mBoardSeed;     // chooses the grey of each cell
    std::vector<Patch> mPatches;
    std::vector<std::array<double, 3>> mPatchScene; // patch centres in the scene
    std::vector<Wave> mWaves;
    std::vector<Highlight> mHighlights;
};
