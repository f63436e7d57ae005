// The point, series and column defect searches that the interpolation
// interface holds (the cluster searches have a header of their own), with
// the positions of the defect-search block each of them takes. Percent
// values are kept as fractions.
#pragma once

#include "BlemishClusterSuche.h"
#include "CBlemishPixel.h"
#include "SchnelleFilterBMmitAbbruch.h"
#include "MemberAlgorithm.h"

// Point searches: every inner pixel (3 from each edge) is compared along its
// row and along its column with a prediction from its six neighbours in that
// direction. A direction is textured when its neighbours vary too much, and
// deviating when the pixel departs from the prediction by more than a limit
// learned from the image; the two verdicts make the pixel a point, part of a
// column or row run, or fine. When the result would not fit a camera buffer
// of maxBufferWords words, the strongest defects are kept.
//
// Int 0 is maxBufferWords.
class DARKROOM_EXPORT BlemishSuche1 : public MemberAlgorithm
{
public:
    explicit BlemishSuche1(int limit);

    // Replaces the list's points, columns and rows with what it finds (other
    // kinds stay) and gives the list the image's size. Returns 1; -1 for a
    // missing image or list.
    virtual int Suchen(CI2Matrix* image, CBlemishPixel* list);
    int SetParameter(int* ints, double* doubles) override;

    // The limits of the last search (200 until learned) and the quarter
    // standard deviations they came from.
    int activityLimit = 200;
    int deviationLimit = 200;
    double activityScale = 0.0;
    double deviationScale = 0.0;
    int maxBufferWords;

protected:
    BlemishSuche1(int limit, std::initializer_list<IntSlot> ints, std::initializer_list<DoubleSlot> doubles);

    struct Statistics;
    // The two limits from the statistics of the inner pixels.
    virtual void SchwellenBerechnung(const CI2Matrix& image, const Statistics& statistics) = 0;
};

// Limits at the upper edge of the histogram bin that reaches 99.5 % of the
// samples.
class DARKROOM_EXPORT BlemishSuche2 : public BlemishSuche1
{
public:
    explicit BlemishSuche2(int limit);

protected:
    void SchwellenBerechnung(const CI2Matrix& image, const Statistics& statistics) override;
};

// Limits at a multiple of the quarter standard deviations: doubles 0 and 1.
class DARKROOM_EXPORT BlemishSuche4 : public BlemishSuche1
{
public:
    explicit BlemishSuche4(int limit);
    int SetParameter(int* ints, double* doubles) override;

    double activityFactor = 20.0;
    double deviationFactor = 20.0;

protected:
    void SchwellenBerechnung(const CI2Matrix& image, const Statistics& statistics) override;
};

// Search over a series of images of one size, each with an abscissa x: a
// straight line is fitted by least squares to every pixel's values over the
// series, and the pixel's largest deviation from it relative to its value
// (a value of 0 counting as 1) judges it. Double 6 is the limit in percent
// (20).
//
// Both calls take 1 to 10 images of one size and return 1, or -1 with
// nothing written for a missing or mismatched argument. With fewer than two
// distinct abscissas there is no line: nothing is found and every deviation
// is 0.
class DARKROOM_EXPORT BlemishNLPSuche1 : public MemberAlgorithm
{
public:
    static constexpr int kMostImages = 10;

    BlemishNLPSuche1();

    // Every pixel's deviation in percent (truncated, low 16 bits) into the
    // output, which has at least the images' rows and columns and is filled
    // pixel after pixel in the images' raster.
    virtual int Klassifizieren(int n, CI2Matrix** images, int* values, CI2Matrix* output);
    // The list's points become the pixels deviating by more than the limit,
    // in raster order; its sensor size becomes the images'.
    virtual int Suchen(int n, CI2Matrix** images, int* values, CBlemishPixel2* list);
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;

    double errorLimit = 0.2;
    // m11, m12, m21, m22 of the inverse normal matrix of the last call.
    double inverseNormal[4] = {};

private:
    bool Prepare(int n, CI2Matrix** images, int* values);
    // Largest relative deviation of pixel i from its line.
    double Deviation(long long i) const;

    int count = 0;
    CI2Matrix** series = nullptr;
    int* abscissas = nullptr;
    bool hasLine = false;
};

// Column searches: each column is averaged along its same-colour samples
// (radius samples either side), which keeps a defective column's offset and
// weakens noise and single defects; a cluster search runs on the averaged
// image, and of what it finds only the columns and double columns longer
// than radius / 3 stay, widened by radius rows at both ends (the averaging
// spread their ends). They are merged into the caller's emptied list.
//
// Int 1 is the radius, int 4 the cluster search (10: search 4, otherwise
// search 5), doubles 7 to 10 the cluster search's four thresholds in
// percent. Search 1 averages with a plain box mean, search 2 leaves out
// each window's smallest and largest sample.
class DARKROOM_EXPORT BlemishSpaltenSuche1 : public MemberAlgorithm
{
public:
    explicit BlemishSpaltenSuche1(AblaufUeberwachung* monitor);
    ~BlemishSpaltenSuche1() override;

    // Returns 0; -1 for a missing image or list. The monitor's abort code
    // and the cluster search's codes are thrown; the list was emptied first.
    virtual int Suchen(CI2Matrix* image, CBlemishPixel2* list);
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;
    // Progress units of one search of an image of this size.
    virtual int GetMaxSendCount(int rows, int columns);

    // Lowered for good to rows / 4 - 4 (at least 1) by a search.
    int radius = 10;
    int clusterVariant = 10;
    ClusterFractions clusterThresholds{0.02, 0.1, 0.02, 0.1};

protected:
    // Fills the work image with the column mean of the image.
    virtual void SpaltenMittelung(CI2Matrix* image, CI2Matrix* work);
    // Keeps the long columns and double columns of the found list, widened.
    void SpaltenExtraktion(int rows);
    BlemishClusterSuche3& ClusterSearch();

    std::unique_ptr<CBlemishPixel2> foundList;
    std::unique_ptr<BlemishClusterSuche4> clusterSearch4;
    std::unique_ptr<BlemishClusterSuche5> clusterSearch5;
    std::unique_ptr<SchnelleFilterBMmitAbbruch> columnFilter;

private:
    void Label(int step, const char* name, int rows, int columns);
};

class DARKROOM_EXPORT BlemishSpaltenSuche2 : public BlemishSpaltenSuche1
{
public:
    explicit BlemishSpaltenSuche2(AblaufUeberwachung* monitor);

protected:
    void SpaltenMittelung(CI2Matrix* image, CI2Matrix* work) override;
};
