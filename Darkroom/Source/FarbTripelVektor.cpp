#include "FarbTripelVektor.h"

FarbTripelVektor::FarbTripelVektor(int n) : Capacity(0), Count(0)
{
    if (n >= 0) {
        Storage.resize(static_cast<std::size_t>(n));
        Capacity = n;
    }
}

FarbTripelVektor::~FarbTripelVektor() = default;

int FarbTripelVektor::Create(int n)
{
    if (n < 0)
        return -1;
    Storage.resize(static_cast<std::size_t>(n));
    Capacity = n;
    if (Count > n)
        Count = n;
    return n;
}

int FarbTripelVektor::AddFarbTripel(double first, double second, double third)
{
    if (Count >= Capacity)
        Create(Capacity + kGrowth);
    Storage[static_cast<std::size_t>(Count)] = FarbTripel(first, second, third);
    return ++Count;
}

FarbTripel* FarbTripelVektor::GetElement(int i)
{
    if (Storage.empty())
        return nullptr;
    if (i < 0 || i >= Count)
        i = 0;
    return &Storage[static_cast<std::size_t>(i)];
}

FarbTripel* FarbTripelVektor::operator[](int i)
{
    return GetElement(i);
}

CIE_XYZVektor::CIE_XYZVektor(int n) : FarbTripelVektor(n) {}

CIE_XYZVektor::~CIE_XYZVektor() = default;

int CIE_XYZVektor::AddXYZ(double X, double Y, double Z)
{
    return AddFarbTripel(X, Y, Z);
}

int CIE_XYZVektor::AddxYy(double x, double Y, double y)
{
    if (!(Y > 0.0))
        return AddFarbTripel(0.0, Y, 0.0);
    if (y == 0.0)
        return -1;
    return AddFarbTripel(x * Y / y, Y, (1.0 - x - y) * Y / y);
}

CIE_xYyVektor::CIE_xYyVektor(int n) : FarbTripelVektor(n) {}

CIE_xYyVektor::~CIE_xYyVektor() = default;

int CIE_xYyVektor::AddXYZ(double X, double Y, double Z)
{
    const CIE_xYy value(X, Y, Z);
    return AddFarbTripel(value.x, value.Y, value.y);
}

CIE_xIyVektor::CIE_xIyVektor(int n) : FarbTripelVektor(n) {}

CIE_xIyVektor::~CIE_xIyVektor() = default;

int CIE_xIyVektor::AddXYZ(double X, double Y, double Z)
{
    const CIE_xIy value(X, Y, Z);
    return AddFarbTripel(value.x, value.I, value.y);
}

CIE_LabVektor::CIE_LabVektor(int n) : FarbTripelVektor(n) {}

CIE_LabVektor::~CIE_LabVektor() = default;

int CIE_LabVektor::AddLab(double L, double a, double b)
{
    return AddFarbTripel(L, a, b);
}

Sensor_RGBVektor::Sensor_RGBVektor(int n) : FarbTripelVektor(n) {}

Sensor_RGBVektor::~Sensor_RGBVektor() = default;

int Sensor_RGBVektor::AddRGB(double R, double G, double B)
{
    return AddFarbTripel(R, G, B);
}
