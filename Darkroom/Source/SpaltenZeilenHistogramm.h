// Analysis of a two-dimensional histogram held in a 16-bit plane: the
// value-weighted moments and their principal axes, the centroid of the cells
// with the highest values, and markers drawn into the same plane so that it
// doubles as a picture of the analysis. The plane is not owned.
//
// A cell's row coordinate is its row index; its column coordinate, in the
// moments and the centroid, is its column index plus one. Marker positions
// are plain indices. Operations that read the plane return -1 and change
// nothing while no plane is set.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

#include <vector>

class DARKROOM_EXPORT SpaltenZeilenHistogramm
{
public:
    SpaltenZeilenHistogramm();
    virtual ~SpaltenZeilenHistogramm();
    SpaltenZeilenHistogramm(const SpaltenZeilenHistogramm&) = delete;
    SpaltenZeilenHistogramm& operator=(const SpaltenZeilenHistogramm&) = delete;

    int SetHistogramm(CI2Matrix* p);
    int InitMomente();
    // Adds every non-zero cell to the sums.
    int BerechneMomente();
    // Eigenvalues and axes of the covariance, five markers of 16383 at the
    // centre and three standard deviations along both axes. -1 and nothing
    // drawn with fewer than two units of weight.
    int ZeichneHaeufigkeitsellipseInHistogramm();
    // Centre column, centre row, the two deviations and the axes' components.
    int BelegeHaeufigkeitsellipse(double* out);
    int ZeichneKoordinatenAchsenInHistogramm();
    int BerechneUndZeichneHaeufigkeitsellipse(CI2Matrix* p, double* out);
    int BerechneWertHistogramm();
    // The lowest value among the maxima; 1 and nothing changed without a
    // value histogram.
    int BerechneWertHistogrammGrenzeOben(int maxCells, double percent);
    // (-1, -1) when no cell belongs to the maxima.
    int BerechneMaximaSchwerpunkt(double& meanRow, double& meanCol);
    int BerechneUndZeichneMaximaSchwerpunkt(CI2Matrix* p, double& col, double& row, int maxCells, double percent);
    // A 2h x 2h square from (row - h, col - h); cells outside the plane land
    // on its border.
    int MatrixBelegungQuadrat(int row, int col, int value);
    int MatrixBelegungZeile(int row, int value);
    int MatrixBelegungSpalte(int col, int value);

    CI2Matrix* plane = nullptr;
    double sumRowRow = 0.0;
    double sumColCol = 0.0;
    double sumRowCol = 0.0;
    double sumRow = 0.0;
    double sumCol = 0.0;
    // 64 bits: a 1000 x 1000 plane of large values overflows 32.
    long long sumWeight = 0;
    double lambda1 = 0.0;
    double lambda2 = 0.0;
    double axis1Row = 0.0;
    double axis1Col = 0.0;
    double axis2Row = 0.0;
    double axis2Col = 0.0;
    int markerHalf = 4;
    std::vector<double> valueHistogram;
    int valueLimit = 1023;
    int valueThreshold = 1023;
    double nonZeroCells = 0.0;

private:
    bool HasPlane() const;
};
