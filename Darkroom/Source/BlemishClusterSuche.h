// Cluster searches: every row of a Bayer raw image is scanned in both
// directions, each of the row's two colours following the image with a
// running estimate, and pixels that depart from it by more than a fraction
// of it are marked. The marks then become the defects of a list.
//
// Search 1 groups the marks of the inner image (3 pixels from every edge)
// into regions, and regions one pixel, one column or one row in size become
// points, columns and rows. Search 3 does the same on the whole image,
// counting its work on a progress monitor that can stop it, and also finds
// double columns. Search 4 sorts the marks by the directions in which they
// have marked neighbours into points, rows, columns and double columns
// before it groups the rest. Search 5 is search 4 with an estimate that
// follows a level and a slope and damps deviating pixels.
//
// Doubles 2 to 5 of the search block are the four fractions in percent:
// upper mark, upper follow, lower mark, lower follow.
#pragma once

#include "MemberAlgorithm.h"

#include <memory>
#include <vector>

class AblaufUeberwachung;
class CBlemishPixel1;
class CBlemishPixel2;
class CI2Matrix;

namespace darkroom_cluster {
class RowMarker;
}

struct DARKROOM_EXPORT ClusterFractions
{
    double MarkUp = 0.1;
    double FollowUp = 0.4;
    double MarkDown = 0.1;
    double FollowDown = 0.4;
};

class DARKROOM_EXPORT BlemishClusterSuche1 : public MemberAlgorithm
{
public:
    BlemishClusterSuche1();

    // Empties the list's clusters and appends what it finds to its points,
    // columns and rows; the list takes the image's size. Returns 1; -1 for a
    // missing image or list. Throws 2 when the marks cannot be had.
    virtual int Suchen(CI2Matrix* image, CBlemishPixel1* list);
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;

    ClusterFractions Fractions;
    static constexpr int kMargin = 3;
    static constexpr int kJoiningDistance = 8;
};

class DARKROOM_EXPORT BlemishClusterSuche3 : public MemberAlgorithm
{
public:
    explicit BlemishClusterSuche3(AblaufUeberwachung* monitor);
    ~BlemishClusterSuche3() override;

    // Empties the list and fills it with the defects of the whole image.
    // Returns 1; -1 for a missing image or list. Throws 6 for an image too
    // narrow for the two starting windows of a row, 2 when the marks cannot
    // be had, and the monitor's code when it stops the search.
    virtual int Suchen(CI2Matrix* image, CBlemishPixel2* list);
    // The same from a mark image: every non-zero pixel is a mark.
    virtual int Erzeugen(CI2Matrix* marks, CBlemishPixel2* list);
    // Counts how far each pixel lies from its running estimate: bin 1000 x
    // (value / estimate), clamped to 0 .. n - 1; labels[i] = i. Returns 1;
    // -1 for missing arrays or image, or n below 1.
    virtual int SwlHistgramm(CI2Matrix* image, int n, int* labels, int* counts);
    // All four direction lengths become the joining distance.
    virtual int SetClusterKrlLen();
    virtual int SetSpaltenKrlLen();
    // Progress units a search of an image of this size reports.
    virtual int GetMaxSendCount(int rows, int columns);
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;

    ClusterFractions Fractions;
    int JoiningDistance = 8;
    // Row, column, rising and falling diagonal.
    int DirectionLength[4] = {8, 8, 8, 8};
    int MarkingPixelsPerUnit = 10000;
    int GroupingPixelsPerUnit = 10000;

protected:
    // The estimator of one row scan; search 5 brings its own.
    virtual std::unique_ptr<darkroom_cluster::RowMarker> MakeMarker() const;
    // Marks every row of the image into the map (`origin` bytes of padding
    // on every side, `stride` bytes a row), reporting each row.
    void MarkRows(CI2Matrix* image, unsigned char* map, int stride, int origin);
    // Reports work to the monitor when there is one.
    void Report(int pixels);
    void SetUnit(int pixelsPerUnit);
    // The list emptied and sized for the image.
    void PrepareList(CI2Matrix* image, CBlemishPixel2* list);
    static void SyncCounts(CBlemishPixel2* list);

private:
    void Group(unsigned char* map, int rows, int columns, CBlemishPixel2* list, bool report);
};

class DARKROOM_EXPORT BlemishClusterSuche4 : public BlemishClusterSuche3
{
public:
    explicit BlemishClusterSuche4(AblaufUeberwachung* monitor);

    // The joining distance is the list's correlation length.
    int Suchen(CI2Matrix* image, CBlemishPixel2* list) override;
    int Erzeugen(CI2Matrix* marks, CBlemishPixel2* list) override;
    int GetMaxSendCount(int rows, int columns) override;

    // Directions, points and rows, columns and double columns, clusters.
    int SortPixelsPerUnit[4] = {10000, 10000, 10000, 10000};

private:
    template <typename MarkStep>
    int Run(CI2Matrix* image, CBlemishPixel2* list, const char* markLabel, MarkStep&& mark);
    void Sortierung(unsigned char* map, int rows, int columns, CBlemishPixel2* list);
    void Entry(const char* label, int rows, int columns);

    int entries_ = 0;
    int origin_ = 8;
    int stride_ = 0;
};

class DARKROOM_EXPORT BlemishClusterSuche5 : public BlemishClusterSuche4
{
public:
    explicit BlemishClusterSuche5(AblaufUeberwachung* monitor);

    // Up to this level the thresholds are the fractions of the floor.
    static constexpr double kLevelFloor = 100.0;

protected:
    std::unique_ptr<darkroom_cluster::RowMarker> MakeMarker() const override;
};
