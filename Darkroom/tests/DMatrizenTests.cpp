#include "DMatrizen000.h"
#include "DMatrizen001.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace {

void Fill(DMatrix& m, std::initializer_list<double> values)
{
    int i = 0;
    for (double v : values)
        m.Elements[i++] = v;
}

}  // namespace

TEST(DMatrix, EmptySizesHaveNoElementsAndCopiesAreDeep)
{
    DMatrix empty(0, 5);
    EXPECT_EQ(empty.Elements, nullptr);
    EXPECT_EQ(empty.Columns, 5);
    EXPECT_EQ(MNorm(&empty), 0.0);

    DMatrix a(2, 2);
    Fill(a, {1, 2, 3, 4});
    DMatrix b(1, 1);
    EXPECT_EQ(b.Init(&a), 0);
    a.Elements[0] = 9;
    EXPECT_EQ(b.Elements[0], 1);
    EXPECT_EQ(b.Rows, 2);

    IVektor flags(3);
    flags.Create(3, 7);
    IVektor copy(0);
    EXPECT_EQ(copy.Create(&flags), 1);
    EXPECT_EQ(copy.Elements[2], 7);
    DVektor values(2);
    values.Create(4, 0.5);
    EXPECT_EQ(values.Elements[3], 0.5);
}

TEST(DMatrix, ProductReportsTheFirstSizeTestThatFails)
{
    struct Case
    {
        int bRows, bColumns, resultRows, resultColumns, expected;
    };
    const Case cases[] = {{4, 2, 2, 2, -1}, {3, 2, 3, 2, -2}, {3, 2, 2, 3, -3}, {3, 2, 2, 2, 1}};
    for (const Case& c : cases) {
        DMatrix a(2, 3);
        Fill(a, {1, 2, 3, 4, 5, 6});
        DMatrix b(c.bRows, c.bColumns);
        for (int i = 0; i < c.bRows * c.bColumns; ++i)
            b.Elements[i] = i + 1;
        DMatrix result(c.resultRows, c.resultColumns);
        result.Elements[0] = -99;
        EXPECT_EQ(MatrixMultiplikation(&a, &b, &result), c.expected);
        if (c.expected == 1) {
            // (1 2 3; 4 5 6) (1 2; 3 4; 5 6)
            EXPECT_EQ(result.Elements[0], 22);
            EXPECT_EQ(result.Elements[3], 64);
        } else {
            EXPECT_EQ(result.Elements[0], -99);
        }
    }
    DMatrix square(2, 2);
    Fill(square, {1, 2, 3, 4});
    EXPECT_EQ(MatrixMultiplikation(&square, &square, &square), -1);  // in place is refused
}

TEST(DMatrix, ElementWiseFunctionsCompareElementCounts)
{
    DMatrix a(2, 6);
    for (int i = 0; i < 12; ++i)
        a.Elements[i] = i;
    DMatrix result(3, 4);
    EXPECT_EQ(MatrixMultiplikation(&a, 2.0, &result), 1);
    EXPECT_EQ(result.Elements[11], 22);
    EXPECT_EQ(MatrixMultiplikation(&a, 0.5, &a), 1);
    EXPECT_EQ(a.Elements[3], 1.5);

    DMatrix other(2, 5);
    EXPECT_EQ(MatrixAddition(&a, &other, &result), -1);
    EXPECT_EQ(MatrixSubtraktion(&a, &other, &result), -1);
    DMatrix same(4, 3);
    for (int i = 0; i < 12; ++i)
        same.Elements[i] = 1;
    EXPECT_EQ(MatrixSubtraktion(&a, &same, &result), 1);
    EXPECT_EQ(result.Elements[0], -1);

    DMatrix t(6, 2);
    EXPECT_EQ(MatrixTransponierung(&a, &t), 1);
    EXPECT_EQ(t.Elements[1 * 2 + 1], a.Elements[1 * 6 + 1]);
    EXPECT_EQ(t.Elements[5 * 2 + 0], a.Elements[0 * 6 + 5]);
    EXPECT_EQ(MatrixTransponierung(&a, &result), -1);
    DMatrix wrongRows(6, 3);
    EXPECT_EQ(MatrixTransponierung(&a, &wrongRows), -2);
}

TEST(DMatrix, CutOutsAndInsertionsStayInside)
{
    DMatrix m(3, 4);
    for (int i = 0; i < 12; ++i)
        m.Elements[i] = i;
    DMatrix part(2, 2);
    EXPECT_EQ(MatrixAusschnitt(&m, &part, 1, 2), 1);
    EXPECT_EQ(part.Elements[0], 6);
    EXPECT_EQ(part.Elements[3], 11);
    EXPECT_EQ(MatrixAusschnitt(&m, &part, 2, 0), -1);
    EXPECT_EQ(MatrixAusschnitt(&m, &part, -1, 0), -1);
    part.Elements[0] = 100;
    EXPECT_EQ(MatrixEinbau(&m, &part, 0, 0), 1);
    EXPECT_EQ(m.Elements[0], 100);

    DVektor v(3);
    EXPECT_EQ(ZeilenAusschnitt(&m, &v, 2, 1), 1);
    EXPECT_EQ(v.Elements[2], 11);
    EXPECT_EQ(ZeilenAusschnitt(&m, &v, 3, 0), -1);
    EXPECT_EQ(ZeilenAusschnitt(&m, &v, 0, 2), -1);
    EXPECT_EQ(SpaltenAusschnitt(&m, &v, 0, 3), 1);
    EXPECT_EQ(v.Elements[1], 7);
    EXPECT_EQ(SpaltenAusschnitt(&m, &v, 1, 0), -1);
    v.Create(3, -1.0);
    EXPECT_EQ(SpaltenEinbau(&m, &v, 0, 0), 1);
    EXPECT_EQ(m.Elements[8], -1);
    EXPECT_EQ(ZeilenEinbau(&m, &v, 1, 1), 1);
    EXPECT_EQ(m.Elements[7], -1);

    DVektor y(3);
    DVektor x(4);
    x.Create(4, 1.0);
    EXPECT_EQ(MatrixVektorMultiplikation(&m, &x, &y), 1);
    EXPECT_EQ(MatrixVektorMultiplikation(&m, &y, &x), -1);
    DVektor shortY(2);
    EXPECT_EQ(MatrixVektorMultiplikation(&m, &x, &shortY), -2);
    DVektor sum(3);
    EXPECT_EQ(VektorAddition(&y, &y, &sum), 1);
    EXPECT_EQ(sum.Elements[0], 2 * y.Elements[0]);
}

TEST(DMatrix, NormsIgnoreNotANumber)
{
    DMatrix m(1, 3);
    Fill(m, {3, -4, std::numeric_limits<double>::quiet_NaN()});
    EXPECT_EQ(MNorm1(&m), 4.0);
    Fill(m, {3, -4, 0});
    EXPECT_EQ(MNorm(&m), 25.0);
}

TEST(DMatrix, InverseConvergesOnARegularMatrix)
{
    DMatrix a(2, 2);
    Fill(a, {4, 7, 2, 6});
    DMatrix inverse(2, 2);
    EXPECT_EQ(MInvers(&a, &inverse, 1e-7, 1000), 1);
    const double expected[] = {0.6, -0.7, -0.2, 0.4};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(inverse.Elements[i], expected[i], 1e-7);
}

TEST(DMatrix, InverseSizeCodesAndTheStartIterate)
{
    DMatrix a(2, 3);
    DMatrix inv(3, 3);
    EXPECT_EQ(MInvers(&a, &inv, 1e-7, 10), -1);
    DMatrix square(3, 3);
    for (int i = 0; i < 9; ++i)
        square.Elements[i] = i == 0 || i == 4 || i == 8 ? 2.0 : 0.5;
    DMatrix narrow(3, 2);
    EXPECT_EQ(MInvers(&square, &narrow, 1e-7, 10), -2);
    DMatrix flat(2, 3);
    EXPECT_EQ(MInvers(&square, &flat, 1e-7, 10), -3);

    DMatrix b(2, 2);
    Fill(b, {4, 7, 2, 6});
    DMatrix start(2, 2);
    ASSERT_EQ(MInvers(&b, &start, 1e-7, 0), 1);  // no iteration: the transpose over s^2
    const double s = std::sqrt(16.0 + 49 + 4 + 36) * 1.1;
    EXPECT_NEAR(start.Elements[1], 2 / (s * s), 1e-15);
    EXPECT_NEAR(start.Elements[2], 7 / (s * s), 1e-15);
}

TEST(DMatrix, InverseOfAZeroOrNonFiniteMatrixIsZeroWithMinusFour)
{
    DMatrix zero(2, 2);
    Fill(zero, {0, 0, 0, 0});
    DMatrix inverse(2, 2);
    Fill(inverse, {5, 5, 5, 5});
    EXPECT_EQ(MInvers(&zero, &inverse, 1e-7, 1000), -4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(inverse.Elements[i], 0.0);

    DMatrix nan(2, 2);
    Fill(nan, {1, std::numeric_limits<double>::quiet_NaN(), 0, 1});
    Fill(inverse, {5, 5, 5, 5});
    EXPECT_EQ(MInvers(&nan, &inverse, 1e-7, 1000), -4);
    EXPECT_EQ(inverse.Elements[0], 0.0);

    // A singular matrix keeps its last iterate (callers use it) and returns 1.
    DMatrix singular(2, 2);
    Fill(singular, {1, 2, 2, 4});
    EXPECT_EQ(MInvers(&singular, &inverse, 1e-7, 50), 1);
    EXPECT_TRUE(std::isfinite(inverse.Elements[0]));
}

TEST(DMatrix, IdentityRecreatesTheMatrix)
{
    DMatrix m(1, 4);
    EXPECT_EQ(EinheitsMatrix(&m, 3), 1);
    EXPECT_EQ(m.Rows, 3);
    EXPECT_EQ(m.Elements[0], 1);
    EXPECT_EQ(m.Elements[1], 0);
    EXPECT_EQ(m.Elements[8], 1);
}

TEST(Endian, SwapsTurnTheDocumentedBytes)
{
    long value = 0;
    const unsigned char bytes[8] = {0x78, 0x56, 0x34, 0x12, 0xAA, 0xBB, 0xCC, 0xDD};
    std::memcpy(&value, bytes, 8);
    EXPECT_EQ(EndianConvertierungLong(&value), 0);
    unsigned char turned[8];
    std::memcpy(turned, &value, 8);
    const unsigned char expected[8] = {0x12, 0x34, 0x56, 0x78, 0xAA, 0xBB, 0xCC, 0xDD};
    EXPECT_EQ(std::memcmp(turned, expected, 8), 0);

    unsigned short words[2] = {0x1234, 0xABCD};
    EXPECT_EQ(EndianConvertierungShortVektor(0, words), 1);
    EXPECT_EQ(words[0], 0x1234);
    EXPECT_EQ(EndianConvertierungShortVektor(2, words), 1);
    EXPECT_EQ(words[1], 0xCDAB);
    EXPECT_EQ(EndianConvertierungShort(words), 0);
    EXPECT_EQ(words[0], 0x1234);

    double d = 1.0;
    EndianConvertierungDouble(&d);
    unsigned char db[8];
    std::memcpy(db, &d, 8);
    EXPECT_EQ(db[0], 0x3F);
    EndianConvertierungDouble(&d);
    EXPECT_EQ(d, 1.0);
    float f = 1.0f;
    EndianConvertierungFloat(&f);
    EndianConvertierungFloat(&f);
    EXPECT_EQ(f, 1.0f);
}
