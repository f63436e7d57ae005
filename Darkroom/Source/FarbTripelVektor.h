// Growable vector of colour triples and the typed vectors of the colour
// subsystem. The application core fills them with the Add operations, reads
// them through GetElement and hands them to the colour management, so the
// names, the growth step and the element access are part of the library's
// interface.
#pragma once

#include "DarkroomExport.h"
#include "FarbWerte.h"

#include <vector>

class DARKROOM_EXPORT FarbTripelVektor
{
public:
    // Storage grows by this many zero triples when an append finds it full.
    static constexpr int kGrowth = 250;

    // n zero triples of storage (none for n < 0) and a count of 0.
    explicit FarbTripelVektor(int n);
    FarbTripelVektor(const FarbTripelVektor&) = default;
    FarbTripelVektor& operator=(const FarbTripelVektor&) = default;
    virtual ~FarbTripelVektor();

    // Storage of n triples (those below n kept, new ones zero); the count
    // stays unless it would exceed n, then it becomes n. Returns n, or -1
    // and nothing changed for n < 0.
    int Create(int n);
    // Appends a triple, growing the storage first when it is full. Returns
    // the new count.
    int AddFarbTripel(double first, double second, double third);
    // Element i for 0 <= i < count, element 0 for any other index; null when
    // the vector has no storage at all.
    FarbTripel* GetElement(int i);
    FarbTripel* operator[](int i);

    int Capacity;
    int Count;
    std::vector<FarbTripel> Storage;
};

class DARKROOM_EXPORT CIE_XYZVektor : public FarbTripelVektor
{
public:
    explicit CIE_XYZVektor(int n);
    ~CIE_XYZVektor() override;

    int AddXYZ(double X, double Y, double Z);
    // Stores (x Y / y, Y, (1 - x - y) Y / y) for Y > 0, else (0, Y, 0).
    // -1 and nothing appended for Y > 0 with y = 0.
    int AddxYy(double x, double Y, double y);
};

class DARKROOM_EXPORT CIE_xYyVektor : public FarbTripelVektor
{
public:
    explicit CIE_xYyVektor(int n);
    ~CIE_xYyVektor() override;

    // Stores the CIE_xYy of X, Y, Z.
    int AddXYZ(double X, double Y, double Z);
};

class DARKROOM_EXPORT CIE_xIyVektor : public FarbTripelVektor
{
public:
    explicit CIE_xIyVektor(int n);
    ~CIE_xIyVektor() override;

    // Stores the CIE_xIy of X, Y, Z.
    int AddXYZ(double X, double Y, double Z);
};

class DARKROOM_EXPORT CIE_LabVektor : public FarbTripelVektor
{
public:
    explicit CIE_LabVektor(int n);
    ~CIE_LabVektor() override;

    int AddLab(double L, double a, double b);
};

class DARKROOM_EXPORT Sensor_RGBVektor : public FarbTripelVektor
{
public:
    explicit Sensor_RGBVektor(int n);
    ~Sensor_RGBVektor() override;

    int AddRGB(double R, double G, double B);
};
