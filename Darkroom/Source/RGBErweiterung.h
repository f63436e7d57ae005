// Term sets that expand a sensor colour (R, G, B) into the terms a 3 x m
// coefficient matrix multiplies, and the per-patch list of term records.
//
// Every set begins with R, G, B unchanged; S = R + G + B and the pair sums of
// sets 004 and 005 are replaced by 1.0 when they are exactly 0.0, nothing else
// is guarded. The lists grow in steps of 250 records; an index outside
// 0 ... count - 1 answers record 0.
#pragma once

#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "FarbWerte.h"

#include <vector>

// One term record: `length` terms in use out of a fixed 50.
class DARKROOM_EXPORT RGBErweiterung000
{
public:
    static constexpr int kMaxTerms = 50;

    RGBErweiterung000();
    RGBErweiterung000(const RGBErweiterung000&) = default;
    RGBErweiterung000& operator=(const RGBErweiterung000&) = default;
    virtual ~RGBErweiterung000();

    // Records carry no order: both comparisons answer true.
    bool operator<(const RGBErweiterung000&) const { return true; }
    bool operator==(const RGBErweiterung000&) const { return true; }

    int length;
    double terms[kMaxTerms];
};

// Base of every term set; the object's own record holds its latest extension.
class DARKROOM_EXPORT RGBErweiterung001 : public RGBErweiterung000
{
public:
    RGBErweiterung001();
    ~RGBErweiterung001() override;

    // 1; -1 and nothing written when out is missing or holds fewer than
    // `length` values.
    virtual int UpdateVektor(int r, int g, int b, DVektor* out);
    virtual int UpdateVektor(int r, int g, int b, double* out);
    // Expands the colour into the object's own terms.
    virtual int InitVektor(Sensor_RGB* rgb);
    // Writes the set's `length` terms of (r, g, b) into out[0 ... length - 1].
    virtual int UpdateVektor(double r, double g, double b, double* out) = 0;
};

// The fourteen term sets; each constructor sets its term count.
class DARKROOM_EXPORT RGBErweiterung002 : public RGBErweiterung001
{
public:
    RGBErweiterung002();
    using RGBErweiterung001::UpdateVektor;
    int UpdateVektor(double r, double g, double b, double* out) override;
};

class DARKROOM_EXPORT RGBErweiterung003 : public RGBErweiterung001
{
public:
    RGBErweiterung003();
    using RGBErweiterung001::UpdateVektor;
    int UpdateVektor(double r, double g, double b, double* out) override;
};

class DARKROOM_EXPORT RGBErweiterung004 : public RGBErweiterung001
{
public:
    RGBErweiterung004();
    using RGBErweiterung001::UpdateVektor;
    int UpdateVektor(double r, double g, double b, double* out) override;
};

class DARKROOM_EXPORT RGBErweiterung005 : public RGBErweiterung001
{
public:
    RGBErweiterung005();
    using RGBErweiterung001::UpdateVektor;
    int UpdateVektor(double r, double g, double b, double* out) override;
};

class DARKROOM_EXPORT RGBErweiterung006 : public RGBErweiterung001
{
public:
    RGBErweiterung006();
    using RGBErweiterung001::UpdateVektor;
    int UpdateVektor(double r, double g, double b, double* out) override;
};

class DARKROOM_EXPORT RGBErweiterung007 : public RGBErweiterung001
{
public:
    RGBErweiterung007();
    using RGBErweiterung001::UpdateVektor;
    int UpdateVektor(double r, double g, double b, double* out) override;
};

class DARKROOM_EXPORT RGBErweiterung008 : public RGBErweiterung001
{
public:
    RGBErweiterung008();
    using RGBErweiterung001::UpdateVektor;
    int UpdateVektor(double r, double g, double b, double* out) override;
};

class DARKROOM_EXPORT RGBErweiterung009 : public RGBErweiterung001
{
public:
    RGBErweiterung009();
    using RGBErweiterung001::UpdateVektor;
    int UpdateVektor(double r, double g, double b, double* out) override;
};

class DARKROOM_EXPORT RGBErweiterung010 : public RGBErweiterung001
{
public:
    RGBErweiterung010();
    using RGBErweiterung001::UpdateVektor;
    int UpdateVektor(double r, double g, double b, double* out) override;
};

class DARKROOM_EXPORT RGBErweiterung011 : public RGBErweiterung001
{
public:
    RGBErweiterung011();
    using RGBErweiterung001::UpdateVektor;
    int UpdateVektor(double r, double g, double b, double* out) override;
};

class DARKROOM_EXPORT RGBErweiterung012 : public RGBErweiterung001
{
public:
    RGBErweiterung012();
    using RGBErweiterung001::UpdateVektor;
    int UpdateVektor(double r, double g, double b, double* out) override;
};

class DARKROOM_EXPORT RGBErweiterung013 : public RGBErweiterung001
{
public:
    RGBErweiterung013();
    using RGBErweiterung001::UpdateVektor;
    int UpdateVektor(double r, double g, double b, double* out) override;
};

class DARKROOM_EXPORT RGBErweiterung014 : public RGBErweiterung001
{
public:
    RGBErweiterung014();
    using RGBErweiterung001::UpdateVektor;
    int UpdateVektor(double r, double g, double b, double* out) override;
};

class DARKROOM_EXPORT RGBErweiterung015 : public RGBErweiterung001
{
public:
    RGBErweiterung015();
    using RGBErweiterung001::UpdateVektor;
    int UpdateVektor(double r, double g, double b, double* out) override;
};

// Growable list of term records, one per chart patch.
class DARKROOM_EXPORT RGBErweiterungVektor
{
public:
    static constexpr int kGrowth = 250;

    explicit RGBErweiterungVektor(int n);
    virtual ~RGBErweiterungVektor();

    // Storage of n records (those below n kept, new ones default); count is
    // clamped to the new capacity. n < 0: capacity 0, storage untouched.
    int Create(int n);
    // Appends len values (0 <= len <= 50, else -1 and nothing appended).
    // Returns the new count.
    int AddRGBErweiterung(int len, double* values);
    int AddRGBErweiterung(RGBErweiterung000* record);
    // `length` of record 0; 0 without storage.
    int GetRGBLen();
    // Record i for 0 <= i < count, else record 0; null without storage.
    RGBErweiterung000* GetRGBErweiterung(int i);

    int capacity;
    int count;
    std::vector<RGBErweiterung000> items;
};

// The term count of a list whose record 0 can be read, when it lies in
// 1 ... 50; else 0.
DARKROOM_EXPORT int UsableTermCount(RGBErweiterungVektor* terms);
