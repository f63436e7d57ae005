// Highframe demosaic of the readouts whose width shrinks in steps of 10
// source columns: every 10 columns of a source row become 2, 4 or 8 plane
// columns, and every source row one plane row (vertical 1:1) or two (1:2,
// the second the mean of its neighbours). Missing red and blue rows come
// from the colour difference to green of the rows above and below; the
// green plane is smoothed by 1-2-1 filters along rows and columns, and the
// fill mirrors the result out to the whole destination.
//
// The three destination planes share one size; the area shrinks until its
// output fits them. Without the fill, plane columns right of the output and
// rows below it are left as they were.
//
// Each interpolation returns 0, or -1 without writing for a missing region
// or plane, planes of different sizes and a plane that shares pixels with
// the source.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT HFFarbinterpolationC000
{
public:
    HFFarbinterpolationC000();
    virtual ~HFFarbinterpolationC000();
    HFFarbinterpolationC000(const HFFarbinterpolationC000&) = delete;
    HFFarbinterpolationC000& operator=(const HFFarbinterpolationC000&) = delete;

    // The geometry of the call, for the four interpolations in their order
    // below (10-4 1:1, 10-8 1:2, 10-2 1:1, 10-4 1:2). Return 1 (-1 before a
    // call has given a region and planes).
    virtual int ParameterInitUndCheck();
    virtual int ParameterInitUndCheck2();
    virtual int ParameterInitUndCheck3();
    virtual int ParameterInitUndCheck4();
    // 0: the class needs no border.
    virtual int GetMaxRand();
    // The current source row into its plane row, 2, 4 or 8 columns per 10.
    virtual int ZeilenInterpolation_10_2();
    virtual int ZeilenInterpolation_10_4();
    virtual int ZeilenInterpolation_10_8();
    // The missing red and blue rows: between two sampled rows, the top blue
    // row and the bottom red row; the plain forms for 1:1, the forms with 2
    // for 1:2. MittenInterpolation2 makes the rows between the sampled rows
    // of 1:2.
    virtual int MittenInterpolation();
    virtual int RandObenInterpolation();
    virtual int RandUntenInterpolation();
    virtual int MittenInterpolation2();
    virtual int RandObenInterpolation2();
    virtual int RandUntenInterpolation2();
    virtual int Interpolate_10_4__1_1(CBereich_Offset* region, CI2Matrix* source, CI2Matrix* red, CI2Matrix* green,
                                      CI2Matrix* blue);
    virtual int Interpolate_10_8__1_2(CBereich_Offset* region, CI2Matrix* source, CI2Matrix* red, CI2Matrix* green,
                                      CI2Matrix* blue);
    virtual int Interpolate_10_2__1_1(CBereich_Offset* region, CI2Matrix* source, CI2Matrix* red, CI2Matrix* green,
                                      CI2Matrix* blue);
    virtual int Interpolate_10_4__1_2(CBereich_Offset* region, CI2Matrix* source, CI2Matrix* red, CI2Matrix* green,
                                      CI2Matrix* blue);
    // The 1-2-1 filter along the current green row, and down the green
    // columns of the sampled rows.
    virtual int Zeilenfilterung_Gauss3x1();
    virtual int Spaltenfilterung_Gauss1x3();
    // int 0: the upper clamp. A null vector is refused with -1; else 1.
    virtual int SetParameterA(int* ints, double* doubles);
    virtual int GetParameterA(int* ints, double* doubles);
    // int 0: the fill, on when not 0. A null vector is refused with -1;
    // else 1.
    virtual int SetParameter(int* ints, double* doubles);
    virtual int GetParameter(int* ints, double* doubles);

    // The geometry of the last call: the source start, height and width,
    // and the output rows and columns.
    int ErsteZeile() const { return startRow_; }
    int ErsteSpalte() const { return startColumn_; }
    int Hoehe() const { return height_; }
    int Breite() const { return width_; }
    int AusgabeZeilen() const { return outputRows_; }
    int AusgabeSpalten() const { return outputColumns_; }

private:
    using RowStep = int (HFFarbinterpolationC000::*)();
    bool Begin(CBereich_Offset* region, CI2Matrix* source, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
    // groupColumns plane columns per 10 source columns, vertical 1 or 2,
    // extraGroups groups of 10 left out at the right.
    bool Geometry(int groupColumns, int vertical, int extraGroups);
    int Run(RowStep init, RowStep rowStep);
    // Splits the current source row's groups into their even (A) and odd
    // (B) values by rule and writes them to the current plane row.
    template <int Columns, int Read, typename Rule>
    void SplitRow(Rule&& rule);
    void MirrorColumns(CI2Matrix* plane, int row) const;
    void TopBlue(int step);
    void BottomRed(int step);
    void FillRows();
    int Clamp(int v) const;
    // Plane row and the number of columns the row and column steps cover.
    unsigned short* Row(CI2Matrix* plane, int row) const;
    int Width() const;

    int minGrey_;
    int maxGrey_;
    bool rowFilter_;
    bool columnFilter_;
    bool fill_;

    CBereich_Offset* region_;
    CI2Matrix* source_;
    CI2Matrix* red_;
    CI2Matrix* green_;
    CI2Matrix* blue_;
    int startRow_;
    int startColumn_;
    int height_;
    int width_;
    int targetRows_;
    int targetColumns_;
    int outputRows_;
    int outputColumns_;
    int vertical_;
    int groupColumns_;
    int sourceRow_;  // current source row, counted from the start row
};
