// Labelling of the 8-connected clusters of the pixels above a threshold. One
// pass gives each pixel a provisional label, recording in a link list (one
// entry per label: 0 for a root, else a smaller label it belongs to) which
// labels touch; a second pass numbers the root labels 1, 2, ... in the order
// of their clusters' first pixels and writes each pixel's number.
//
// The list holds VKV_maxlen labels (at most 65535, so that labels fit the
// 16-bit label image): labels run 1 ... VKV_maxlen - 1, and once VKV_maxlen - 2
// labels are handed out every further new cluster shares the last label, so
// such clusters may come out merged.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

#include <memory>

class DARKROOM_EXPORT PixelClusterung000
{
public:
    // Lists of the given length (at most 65535); none for a length below 1.
    explicit PixelClusterung000(int length);
    virtual ~PixelClusterung000();
    PixelClusterung000(const PixelClusterung000&) = delete;
    PixelClusterung000& operator=(const PixelClusterung000&) = delete;

    // New lists of the given length (at most 65535); a length of 1 or less
    // changes nothing. VKV_maxlen is 0 while no lists could be had. 0.
    int SetVKV_maxlen(int length);
    // Labels the pixels of source above threshold into the label image (the
    // source's size; background 0). 0; 1 when more clusters were found than
    // the list could tell apart (some may share a number); -1 and nothing
    // written for a missing image, a label image of another size or lists
    // shorter than 2.
    int Clusterung(int threshold, CI2Matrix* source, CI2Matrix* labels);

    int VKV_maxlen;
    int Counter;  // the highest label counted so far

private:
    void Allocate(int length);
    int NewLabel();
    int Root(int label) const;
    int Join(int a, int b);

    std::unique_ptr<int[]> links_;
    std::unique_ptr<int[]> numbers_;
    int highest_;
    bool shared_;
};
