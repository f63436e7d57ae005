#include "AblaufUeberwachung.h"
#include "BayerMatrix.h"
#include "CTimeTable.h"
#include "DMatrizen000.h"
#include "ProzessPrm.h"
#include "ProzessPrmListe.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

namespace {

template <typename Object, typename Field>
std::ptrdiff_t OffsetOf(const Object& object, const Field& field)
{
    return reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&object);
}

}  // namespace

// The other deliverables build these headers themselves, so the field order
// is an interface: on this platform (8-byte pointers, 4-byte ints) each
// polymorphic record starts with its virtual-table pointer.
TEST(Containers, FieldOrderIsTheSharedLayout)
{
    CI2Matrix plane;
    EXPECT_EQ(OffsetOf(plane, plane.Rows), 8);
    EXPECT_EQ(OffsetOf(plane, plane.Columns), 12);
    EXPECT_EQ(OffsetOf(plane, plane.Pixels), 16);

    CI1Matrix bytes;
    EXPECT_EQ(OffsetOf(bytes, bytes.Rows), 8);
    EXPECT_EQ(OffsetOf(bytes, bytes.Pixels), 16);

    C3I2Matrizen planes;
    EXPECT_EQ(OffsetOf(planes, planes.Rows), 8);
    EXPECT_EQ(OffsetOf(planes, planes.Columns), 12);
    EXPECT_EQ(OffsetOf(planes, planes.Red), 16);
    EXPECT_EQ(OffsetOf(planes, planes.Green), 24);
    EXPECT_EQ(OffsetOf(planes, planes.Blue), 32);

    C3I1Matrix interleaved;
    EXPECT_EQ(OffsetOf(interleaved, interleaved.Rows), 8);
    EXPECT_EQ(OffsetOf(interleaved, interleaved.Columns), 12);
    EXPECT_EQ(OffsetOf(interleaved, interleaved.Layout), 16);
    EXPECT_EQ(OffsetOf(interleaved, interleaved.Pixels), 24);

    CI4Matrix mask;
    EXPECT_EQ(OffsetOf(mask, mask.Owned), 8);
    EXPECT_EQ(OffsetOf(mask, mask.Rows), 12);
    EXPECT_EQ(OffsetOf(mask, mask.Columns), 16);
    EXPECT_EQ(OffsetOf(mask, mask.Elements), 24);

    CBereich region;
    EXPECT_EQ(OffsetOf(region, region.FirstRow), 8);
    EXPECT_EQ(OffsetOf(region, region.FirstColumn), 12);
    EXPECT_EQ(OffsetOf(region, region.LastRow), 16);
    EXPECT_EQ(OffsetOf(region, region.LastColumn), 20);

    CBereich_Offset bayerRegion;
    EXPECT_EQ(OffsetOf(bayerRegion, bayerRegion.LastColumn), 20);
    EXPECT_EQ(OffsetOf(bayerRegion, bayerRegion.KeepPosition), 24);
    EXPECT_EQ(OffsetOf(bayerRegion, bayerRegion.RotOffset), 28);

    CPunkt point;
    EXPECT_EQ(OffsetOf(point, point.Row), 0);
    EXPECT_EQ(OffsetOf(point, point.Column), 4);

    CBereichsAbbildung mapping;
    EXPECT_EQ(OffsetOf(mapping, mapping.Target), static_cast<std::ptrdiff_t>(7 * sizeof(int)));

    DMatrix matrix(3, 3);
    EXPECT_EQ(OffsetOf(matrix, matrix.Rows), 8);
    EXPECT_EQ(OffsetOf(matrix, matrix.Columns), 12);
    EXPECT_EQ(OffsetOf(matrix, matrix.Elements), 16);

    IVektor flags(4);
    EXPECT_EQ(OffsetOf(flags, flags.Count), 8);
    EXPECT_EQ(OffsetOf(flags, flags.Elements), 16);

    ProzessPrm record;
    EXPECT_EQ(OffsetOf(record, record.Name), 8);
    EXPECT_EQ(OffsetOf(record, record.OPrmLen), 8 + 256);
    EXPECT_EQ(OffsetOf(record, record.OPrm), 8 + 256 + 16);
}

TEST(Containers, RegionInitTakesTheColumnFirst)
{
    CBereich region;
    EXPECT_EQ(region.FirstRow, 0);
    EXPECT_EQ(region.LastColumn, 0);
    EXPECT_EQ(region.Init(1, 2, 3, 4), 1);
    EXPECT_EQ(region.FirstRow, 2);
    EXPECT_EQ(region.FirstColumn, 1);
    EXPECT_EQ(region.LastRow, 4);
    EXPECT_EQ(region.LastColumn, 3);

    CBereich_Offset bayerRegion;
    EXPECT_EQ(bayerRegion.RotOffset, 0);
    EXPECT_FALSE(bayerRegion.KeepPosition);
    bayerRegion.KeepPosition = true;
    EXPECT_EQ(bayerRegion.Init2(5, 6, 7, 8, 3), 1);
    EXPECT_TRUE(bayerRegion.KeepPosition);
    EXPECT_EQ(bayerRegion.RotOffset, 3);
    EXPECT_EQ(bayerRegion.FirstRow, 6);
    EXPECT_EQ(bayerRegion.LastColumn, 7);

    const CBereich_Offset copy(bayerRegion);
    EXPECT_TRUE(copy.KeepPosition);
    EXPECT_EQ(copy.RotOffset, 3);
    EXPECT_EQ(copy.LastRow, 8);
}

TEST(Containers, CreateReplacesAndClearEmpties)
{
    CI2Matrix plane;
    ASSERT_EQ(plane.Create(4, 5), 0);
    ASSERT_NE(plane.Pixels, nullptr);
    ASSERT_EQ(plane.Create(6, 7), 0);  // the first buffer goes (LeakSanitizer watches)
    EXPECT_EQ(plane.Rows, 6);
    EXPECT_EQ(plane.Clear(), 1);
    EXPECT_EQ(plane.Rows, 0);
    EXPECT_EQ(plane.Columns, 0);
    EXPECT_EQ(plane.Pixels, nullptr);
    EXPECT_EQ(plane.Clear(), 1);

    C3I2Matrizen planes;
    ASSERT_EQ(planes.Create(3, 3), 0);
    ASSERT_TRUE(planes.Red && planes.Green && planes.Blue);
    planes.Clear();
    EXPECT_EQ(planes.Red, nullptr);

    CI2Matrix refused;
    EXPECT_EQ(refused.Create(-1, 4), 1);
    EXPECT_EQ(refused.Pixels, nullptr);
    EXPECT_EQ(refused.Rows, -1);
}

TEST(Containers, ViewsAreNeverFreed)
{
    std::vector<unsigned short> buffer(12, 7);
    {
        CI2Matrix view;
        view.Init(3, 4, buffer.data());
    }
    EXPECT_EQ(buffer[11], 7);
}

TEST(Containers, OwnedMatricesFreeOnlyWhatTheyOwn)
{
    {
        CI4Matrix mask;
        ASSERT_EQ(mask.Create(2, 3), 0);
        EXPECT_TRUE(mask.Owned);
        mask.Reset();
        EXPECT_EQ(mask.Elements[5], 0u);
    }
    {
        CF4Matrix floats;
        EXPECT_EQ(floats.Create(2, 2), 1);  // 1 on success, unlike CI4Matrix
        EXPECT_TRUE(floats.Owned);
        EXPECT_THROW(floats.Create(-1, 2), std::bad_alloc);
        EXPECT_EQ(floats.Elements, nullptr);
    }
    std::vector<std::uint32_t> words(4, 0xFFFFFFFFu);
    {
        CI4Matrix view;
        view.Rows = 2;
        view.Columns = 2;
        view.Elements = words.data();
        view.Reset();
        ASSERT_EQ(view.Create(1, 1), 0);  // the caller's words stay the caller's
    }
    EXPECT_EQ(words[0], 0u);
    {
        CD4Matrix doubles;
        EXPECT_EQ(doubles.Create(3, 1), 1);
        doubles.Reset();
        EXPECT_EQ(doubles.Elements[2], 0.0);
    }
}

TEST(Containers, ConversionShiftsModuloThirtyTwoAndKeepsSixteenBits)
{
    struct Case
    {
        int shift;
        unsigned short expected;
    };
    const Case cases[] = {{6, 12800}, {8, 51200}, {9, 36864}, {40, 51200}, {16, 0}};
    for (const Case& c : cases) {
        unsigned char red = 200, green = 1, blue = 0;
        unsigned short r = 0, g = 0, b = 0;
        C3I1Matrizen source;
        source.Init(1, 1, &red, &green, &blue);
        C3I2Matrizen target;
        target.Init(1, 1, &r, &g, &b);
        EXPECT_EQ(CBildmatrixConvertierung().Convert(&source, &target, c.shift), 0);
        EXPECT_EQ(r, c.expected) << "shift " << c.shift;
    }
}

TEST(Containers, ConversionsSplitInterleavedSamples)
{
    unsigned char samples[6] = {1, 2, 3, 4, 5, 6};
    unsigned char red[2], green[2], blue[2];
    C3I1Matrix source;
    source.Init(1, 2, samples);
    C3I1Matrizen target;
    target.Init(1, 2, red, green, blue);
    ASSERT_EQ(CBildmatrixConvertierung().Convert(&source, &target), 0);
    EXPECT_EQ(red[1], 4);
    EXPECT_EQ(green[1], 5);
    EXPECT_EQ(blue[0], 3);

    unsigned short wide[6] = {};
    C3I2Matrix wideTarget;
    wideTarget.Init(1, 2, wide);
    ASSERT_EQ(CBildmatrixConvertierung().Convert(&source, &wideTarget, 1), 0);
    EXPECT_EQ(wide[5], 12);
}

TEST(Containers, ConversionsRefuseMismatchesWithoutWriting)
{
    unsigned char samples[6] = {1, 2, 3, 4, 5, 6};
    unsigned char red[2] = {9, 9}, green[2] = {9, 9}, blue[2] = {9, 9};
    C3I1Matrix source;
    source.Init(1, 2, samples);
    C3I1Matrizen target;

    target.Init(2, 1, red, green, blue);
    EXPECT_EQ(CBildmatrixConvertierung().Convert(&source, &target), 1);
    target.Init(0, 2, red, green, blue);
    source.Init(0, 2, samples);
    EXPECT_EQ(CBildmatrixConvertierung().Convert(&source, &target), 1);
    source.Init(1, 2, samples);
    target.Init(1, 2, red, green, blue);
    source.Layout = 1;
    EXPECT_EQ(CBildmatrixConvertierung().Convert(&source, &target), 1);
    unsigned short wide[6] = {};
    C3I2Matrix wideTarget;
    wideTarget.Init(1, 2, wide);
    EXPECT_EQ(CBildmatrixConvertierung().Convert(&source, &wideTarget, 0), 1);  // tags differ
    EXPECT_EQ(red[0], 9);
    EXPECT_EQ(wide[0], 0);
}
