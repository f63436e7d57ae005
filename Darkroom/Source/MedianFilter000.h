// Median of the (2r + 1) x (2r + 1) window around every pixel of a 16-bit
// plane; a border band of width r keeps the source values. The window slides
// along each row and is kept in rank order, so each step is a few
// insertions, not a sort; radius 1 and 2 sort each column of the window once
// and pick the median with a fixed selection network.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

#include <memory>

class DARKROOM_EXPORT MedianFilter000 final
{
public:
    MedianFilter000();
    virtual ~MedianFilter000();
    MedianFilter000(const MedianFilter000&) = delete;
    MedianFilter000& operator=(const MedianFilter000&) = delete;

    // Returns 1. Throws the int 8 when the sizes differ (or source and
    // destination share pixels), 7 when radius < 1 or 2r + 1 > columns - 2 or
    // 2r + 1 > rows - 2, and 2 when its buffers cannot be had.
    virtual int MedianBerechnung(int radius, CI2Matrix* source, CI2Matrix* destination);
    // Checks (throwing as above) and allocates the window buffers. Returns 1.
    virtual int ParameterInitUndCheck();
    // Frees the window buffers. Returns 1.
    virtual int ParameterExit();
    // Fills the window centred on (current row, r), column by column.
    virtual int InitWerteFiFo();
    // Ranks the window (a stable sort of the positions by value).
    virtual int InitRWVektor();
    // The inverse of the rank list.
    virtual int InitWRVektor();
    // Puts value at a window position and moves it to its rank.
    virtual int ReplaceWertinFiFo(int position, int value);

private:
    void FilterRow(int y);
    void FilterRowsWithNetworks();

    CI2Matrix* source_;
    CI2Matrix* destination_;
    int rows_;
    int columns_;
    int currentRow_;
    std::unique_ptr<unsigned short[]> window_;  // column by column, the oldest column at writePosition_
    std::unique_ptr<int[]> rankList_;           // rank -> window position
    std::unique_ptr<int[]> rankOf_;             // window position -> rank
    int writePosition_;
    int radius_;
    int side_;
    int count_;
    int medianRank_;
};
