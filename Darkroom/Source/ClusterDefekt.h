// Cluster defects: a box of the sensor with a mask of its defective pixels,
// the plain vector that a defect list owns and the keyed vector that sorts
// clusters (largest box first) and merges a cluster into a set by absorbing
// every cluster whose box it overlaps.
#pragma once

#include "DarkroomExport.h"
#include "DefektVektor.h"

#include <memory>

class CBereich;

// The mask holds height x width bytes, row by row: 1 marks a defective
// pixel of the box, 0 a good one. A record owns its mask; copies made with
// Init are deep.
struct DARKROOM_EXPORT ClusterDefekt
{
    ClusterDefekt() = default;
    ClusterDefekt(ClusterDefekt&&) = default;
    ClusterDefekt& operator=(ClusterDefekt&&) = default;

    // Makes this record a deep copy of source. Returns 1.
    int Init(const ClusterDefekt* source);
    // Pixels of the box (0 for an empty or negative extent).
    long long Area() const;

    int znr_first = -1;
    int snr_first = -1;
    int height = -1;
    int width = -1;
    std::unique_ptr<unsigned char[]> mask;
};

struct DARKROOM_EXPORT ClusterDefektmS : ClusterDefekt
{
    ClusterDefektmS() = default;

    // Deep copy with the key set to the box's area. Returns 1.
    int Init(const ClusterDefektmS* source);
    // 1 when the two boxes share at least one pixel, else 0.
    int Ueberlagerung(const ClusterDefektmS* other) const;
    // This record becomes the union of both boxes and masks; returns the new
    // key (the union box's area).
    int Vereinigung(const ClusterDefektmS* other);

    bool operator<(const ClusterDefektmS& other) const { return other.sortKey < sortKey; }

    int sortKey = 0;
};

// Appends with 500 more slots when full; the records in use own their
// masks, the slots above them hold none.
class DARKROOM_EXPORT ClusterDefektVektor : public DefectSlots<ClusterDefekt>
{
public:
    explicit ClusterDefektVektor(int capacity = 0) : DefectSlots(capacity) {}

    // Frees the masks in use, empties the vector and re-dimensions it to n
    // slots (n >= 0; below 0 the capacity becomes 0). Returns 1.
    int Create(int n);
    // Frees the masks in use; count 0. Returns 1.
    int Reset();
    // Mask copied from `height` rows of `source`, `stride` bytes apart;
    // every nonzero byte becomes 1.
    int AddClusterDefekt(int znr_first, int snr_first, int height, int width, const unsigned char* source, int stride);
    // A cluster whose mask marks every pixel of its box.
    int AddClusterDefekt(int znr_first, int snr_first, int height, int width);
    // The box of a mark image, its mask read from the marks inside it.
    int AddClusterDefekt(const CBereich* box, const unsigned char* marks, int stride);
    // The same with the record's position reduced by the offsets; the mask
    // is still read at the box's own position in the marks.
    int AddClusterDefekt(const CBereich* box, const unsigned char* marks, int stride, int rowOffset, int columnOffset);
    // Frees record i's mask and moves the last record into its slot.
    int DelClusterDefekt(int i);
};

class DARKROOM_EXPORT ClusterDefektVektormS : public DefectSlots<ClusterDefektmS>
{
public:
    explicit ClusterDefektVektormS(int capacity = 0) : DefectSlots(capacity) {}

    int Reset();
    // As the plain vector's, keyed by the box's area.
    int AddClusterDefekt(int znr_first, int snr_first, int height, int width, const unsigned char* source, int stride);
    // Merging add: the cluster absorbs every record whose box it overlaps
    // (testing later records against the grown box), those records leave,
    // and the merged cluster is appended.
    int AddClusterDefekt(const ClusterDefektmS* cluster);
    // Appends a deep copy.
    int AddClusterDefektEnd(const ClusterDefektmS* cluster);
    int AddClusterDefektEnd(const ClusterDefekt* cluster);
    // Removes record i keeping the order of the rest; -1 for an index
    // outside the records in use.
    int Delete(int i);
    // Largest box first.
    int Sort();
    // Merging add of each of other's records in order.
    int Sum(ClusterDefektVektormS* other);
    // Appends deep copies of v's records.
    int Create(ClusterDefektVektor* v);
    // Writes deep copies of this vector's records into v.
    int Copy(ClusterDefektVektor* v) const;
};
