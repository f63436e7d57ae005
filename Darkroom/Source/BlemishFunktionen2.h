// Moving defects between the kinds of a defect list and between a list and
// an image: clusters that are really points, single columns, single rows or
// double columns become records of that kind; point, column and row defects
// inside cluster boxes are absorbed into the clusters; double columns are
// clipped to the sensor minus a border; a list is painted into a 16-bit
// defect image, whose short vertical gaps can be closed.
//
// The vector functions use the vectors' own counts and leave the count
// members of the list that owns the vectors to their callers.
#pragma once

#include "DarkroomExport.h"

class CBlemishPixel;
class CBlemishPixel1;
class CBlemishPixel2;
class CI2Matrix;
class ClusterDefektVektor;
class DoppelSpaltenDefektVektor;
class PunktDefektVektor;
class SpaltenDefektVektor;
class ZeilenDefektVektor;

// Each returns the number of records the target gained (-1 for a missing
// vector). A converted cluster leaves the cluster vector, the last cluster
// taking its place. The marker forms read runs from a byte image of the
// clusters (row x stride + column) and clear the bytes they convert; their
// cluster boxes must lie inside that image.
DARKROOM_EXPORT int ClusterAussortierung(ClusterDefektVektor* clusters, PunktDefektVektor* points);
DARKROOM_EXPORT int ClusterAussortierung(ClusterDefektVektor* clusters, PunktDefektVektor* points,
                                         unsigned char* marks, int stride);
DARKROOM_EXPORT int ClusterAussortierung(ClusterDefektVektor* clusters, SpaltenDefektVektor* columns);
DARKROOM_EXPORT int ClusterAussortierung(ClusterDefektVektor* clusters, SpaltenDefektVektor* columns,
                                         unsigned char* marks, int stride);
DARKROOM_EXPORT int ClusterAussortierung(ClusterDefektVektor* clusters, ZeilenDefektVektor* rows,
                                         unsigned char* marks, int stride);
DARKROOM_EXPORT int ClusterAussortierung(ClusterDefektVektor* clusters, ZeilenDefektVektor* rows);
// Clusters two columns wide; a row of a run counts when either byte is set,
// and only the left byte of each run row is cleared.
DARKROOM_EXPORT int ClusterAussortierung(ClusterDefektVektor* clusters, DoppelSpaltenDefektVektor* doubles,
                                         unsigned char* marks, int stride);

// The parts of the input's defects that lie inside cluster boxes are set in
// those clusters' masks and appended to the output, once per cluster they
// touch. Returns the number appended (-1 for a missing vector).
DARKROOM_EXPORT int ClusterTrennung(PunktDefektVektor* in, ClusterDefektVektor* clusters, PunktDefektVektor* out);
DARKROOM_EXPORT int ClusterTrennung(SpaltenDefektVektor* in, ClusterDefektVektor* clusters,
                                    SpaltenDefektVektor* out);
DARKROOM_EXPORT int ClusterTrennung(ZeilenDefektVektor* in, ClusterDefektVektor* clusters, ZeilenDefektVektor* out);

// Thin clusters become ordinary defects, and ordinary defects inside the
// remaining cluster boxes are absorbed into them, so that every defective
// pixel is held once. Returns 1 (-1 for a missing list).
DARKROOM_EXPORT int BlemishClusterReinigung(CBlemishPixel1* list);

// Double columns whose left column lies in the border, or whose rows lie
// wholly in it, leave; the others are clipped to rows border .. rows -
// border - 1. Returns the number left (-1 for a missing vector).
DARKROOM_EXPORT int RandBegrenzung(DoppelSpaltenDefektVektor* doubles, int rows, int columns, int border);

// Paints the list into the image without clearing it, later kinds over
// earlier ones, each value stored as its low 16 bits: points, columns, rows,
// then cluster masks (box pixels outside the mask take the background value
// when it is 0 or more) and double columns, whose end rows follow the marks
// next to them. Records outside the image are skipped. Returns 1, or -1 for
// a missing list or image.
DARKROOM_EXPORT int ErzeugeBlemishMatrix(CBlemishPixel* list, CI2Matrix* image, int pointValue, int columnValue,
                                         int rowValue);
DARKROOM_EXPORT int ErzeugeBlemishMatrix(CBlemishPixel1* list, CI2Matrix* image, int pointValue, int columnValue,
                                         int rowValue, int clusterValue, int background);
DARKROOM_EXPORT int ErzeugeBlemishMatrix(CBlemishPixel2* list, CI2Matrix* image, int pointValue, int columnValue,
                                         int rowValue, int clusterValue, int background);

// Closes gaps of at most length - 2 unmarked pixels between two marked
// pixels of a column with the lower pixel's value, and a short gap below a
// column's lowest mark down to the last row. Returns 1, or -1 for a missing
// image.
DARKROOM_EXPORT int KorreliereBlemishSpalten(CI2Matrix* image, int length);

// Double columns shorter than `limit` rows become clusters two columns wide.
// Returns 0 (-1 for a missing list).
DARKROOM_EXPORT int KonvertiereDoppelspaltenToCluster(CBlemishPixel2* list, int limit);
