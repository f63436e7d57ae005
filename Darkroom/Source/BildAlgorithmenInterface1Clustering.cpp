// Digitising, segmentation and clustering of the image-algorithms
// interface; each returns 0 whatever the function reports.
#include "BildAlgorithmenInterface1.h"
#include "PixelClusterung000.h"
#include "Segmentierung.h"

namespace {

// The list length the clustering starts with before the parameter block's.
constexpr int kClusterList = 1000;

}  // namespace

int BildAlgorithmenInterface1::Digitalisierung2(int threshold, int low, int high, CI2Matrix* P, int)
{
    Digitalisierung(threshold, low, high, P);
    return 0;
}

int BildAlgorithmenInterface1::Segmentierung2(int t1, int t2, int low, int middle, int high, CI2Matrix* P, int)
{
    Segmentierung0(t1, t2, low, middle, high, P);
    return 0;
}

int BildAlgorithmenInterface1::Clusterung(int threshold, CI2Matrix* source, CI2Matrix* labels, int)
{
    PixelClusterung000 clustering(kClusterList);
    clustering.SetVKV_maxlen(ClusterungPrm.Ints[0]);
    clustering.Clusterung(threshold, source, labels);
    return 0;
}
