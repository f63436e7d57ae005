// Merging two defect lists of one sensor as a whole: both are painted into a
// mark image, and the sorting cluster search rebuilds this list from the
// marks, so that every defective pixel ends up in exactly one record of the
// kind its neighbours give it.
#include "CBlemishPixel.h"

#include "BlemishClusterSuche.h"
#include "BlemishFunktionen2.h"
#include "ClusterMarkierung.h"

namespace {

template <typename BeforeRebuild>
int MergeThroughMarks(CBlemishPixel2* list, CBlemishPixel2* other, BeforeRebuild&& beforeRebuild)
{
    if (!other || other->Zeilenanzahl != list->Zeilenanzahl || other->Spaltenanzahl != list->Spaltenanzahl ||
        list->Zeilenanzahl < 0 || list->Spaltenanzahl < 0)
        return -1;
    BlemishClusterSuche4 search(list->monitor);
    std::vector<unsigned short> pixels =
        darkroom_cluster::Zeroed<unsigned short>(list->Zeilenanzahl, list->Spaltenanzahl);
    CI2Matrix marks;
    marks.Init(list->Zeilenanzahl, list->Spaltenanzahl, pixels.data());
    ErzeugeBlemishMatrix(list, &marks, 1, 1, 1, 1, -1);
    ErzeugeBlemishMatrix(other, &marks, 1, 1, 1, 1, -1);
    beforeRebuild(&marks);
    search.Erzeugen(&marks, list);
    return 1;
}

} // namespace

int CBlemishPixel2::AddCBlemishPixel2(CBlemishPixel2* p)
{
    return MergeThroughMarks(this, p, [](CI2Matrix*) {});
}

int CBlemishPixel2::AddCBlemishPixel2mitSpaKrl(CBlemishPixel2* p)
{
    return MergeThroughMarks(this, p, [this](CI2Matrix* marks) { KorreliereBlemishSpalten(marks, Korrelationslaenge); });
}

int CBlemishPixel2::GetMaxSendCount_Add(int rows, int columns)
{
    BlemishClusterSuche4 search(monitor);
    return search.GetMaxSendCount(rows, columns);
}
