#include "BildAlgorithmenInterface1.h"
#include "CTimeTable.h"
#include "DarkroomPending.h"
#include "ProzessPrmListe.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;

namespace {

std::unique_ptr<BildAlgorithmenInterface> NewInterface()
{
    return std::unique_ptr<BildAlgorithmenInterface>(CreateBildAlgorithmenInterface(16383));
}

std::unique_ptr<ProzessPrmListe> NewList()
{
    return std::unique_ptr<ProzessPrmListe>(CreateProzessPrmListe());
}

std::vector<std::vector<int>> Keys(ProzessPrmListe& list)
{
    std::vector<std::vector<int>> keys;
    for (ProzessPrmKnoten* node = list.Kopf; node; node = node->Next)
        keys.emplace_back(node->Prm.OPrm, node->Prm.OPrm + node->Prm.OPrmLen);
    return keys;
}

}  // namespace

TEST(AlgorithmsInterface, FreshBlocksHoldTheirDefaults)
{
    auto algorithms = NewInterface();
    int ints[20] = {};
    double doubles[20] = {};
    algorithms->GetParameter(1100, ints, doubles);
    EXPECT_EQ(std::vector<int>(ints, ints + 8), (std::vector<int>{2, 12, 6, 32, 6, 1, 6, 2}));
    algorithms->GetParameter(1600, ints, doubles);
    EXPECT_EQ(std::vector<int>(ints, ints + 8), (std::vector<int>{0, 64, 64, 16383, 0, 144, -1, -1}));
    EXPECT_EQ(std::vector<double>(doubles, doubles + 5), (std::vector<double>{0, 0, 512, 12288, 0}));
    algorithms->GetParameter(1300, ints, doubles);
    EXPECT_EQ(ints[0], 1);
    EXPECT_EQ(doubles[0], 1.0 / 16383);
    EXPECT_EQ(doubles[1], 255.0);

    int n = 0;
    int m = 0;
    algorithms->GetParameterLen(1400, n, m);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(m, 8);
    algorithms->GetParameterLen(1234, n, m);
    EXPECT_EQ(n, 8);
    EXPECT_EQ(m, 8);
    char name[64] = {};
    algorithms->GetParameterName(1234, name);
    EXPECT_STREQ(name, "IDBA_UNBEKANNT_PRM");
    algorithms->GetParameterName(1700, name);
    EXPECT_STREQ(name, "IDBA_UNBEKANNT_PRM");
    algorithms->GetParameterName(1100, name);
    EXPECT_STREQ(name, "IDBA_REKURSIVER_TIEFPASS_PRM");

    auto& concrete = static_cast<BildAlgorithmenInterface1&>(*algorithms);
    for (const auto* block : {&concrete.WaveletPrm, &concrete.FourierPrm, &concrete.RekursiverTiefpassPrm,
                              &concrete.ClusterungPrm, &concrete.LutPrm, &concrete.ShadingPrm, &concrete.TestbildPrm,
                              &concrete.VerdopplungPrm})
        EXPECT_FALSE(block->IsSet);
    EXPECT_EQ(algorithms->GetLastError(), 0);
}

TEST(AlgorithmsInterface, SetParameterWritesOnlyTheBlocksLength)
{
    auto algorithms = NewInterface();
    auto& concrete = static_cast<BildAlgorithmenInterface1&>(*algorithms);
    int ints[20] = {3, 4, 99};
    double doubles[20] = {12.5, 77};
    EXPECT_EQ(algorithms->SetParameter(1500, ints, doubles), 0);
    EXPECT_TRUE(concrete.ShadingPrm.IsSet);
    int back[20] = {};
    double backDoubles[20] = {};
    algorithms->GetParameter(1500, back, backDoubles);
    EXPECT_EQ(back[0], 3);
    EXPECT_EQ(back[1], 4);
    EXPECT_EQ(backDoubles[0], 12.5);
    EXPECT_EQ(concrete.ShadingPrm.Ints[2], 0);
    EXPECT_EQ(concrete.ShadingPrm.Doubles[1], 0.0);
    EXPECT_EQ(algorithms->SetParameter(1234, ints, doubles), 0);
    EXPECT_EQ(algorithms->SetParameter(1100, nullptr, nullptr), -1);
}

TEST(AlgorithmsInterface, BlocksStoredInAListReplaceTheirOwnRecords)
{
    auto algorithms = NewInterface();
    auto list = NewList();
    algorithms->WriteParameterToProzessPrm(list.get(), 5);
    EXPECT_EQ(list->Anzahl, 7);
    algorithms->WriteParameterToProzessPrm(list.get(), 5);
    ASSERT_EQ(list->Anzahl, 7);
    std::vector<std::vector<int>> keys = Keys(*list);
    std::sort(keys.begin(), keys.end());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(keys[i], (std::vector<int>{2, 1000 + 100 * i, 5}));

    ProzessPrm record;
    int key[3] = {2, 1600, 5};
    ASSERT_EQ(list->Get(3, key, record), 0);
    EXPECT_STREQ(record.Name, "IDBA_TESTBILD_PRM");
    EXPECT_EQ(record.IPrmLen, 8);
    EXPECT_EQ(record.DPrmLen, 5);
    EXPECT_EQ(record.DPrm[3], 12288.0);

    algorithms->WriteParameterToProzessPrm(1234, 1, list.get());
    int unknown[3] = {2, 1234, 1};
    ASSERT_EQ(list->Get(3, unknown, record), 0);
    EXPECT_STREQ(record.Name, "IDBA_UNBEKANNT_PRM");
    ASSERT_EQ(record.IPrmLen, 8);
    ASSERT_EQ(record.DPrmLen, 8);
    EXPECT_EQ(std::vector<int>(record.IPrm, record.IPrm + 8), std::vector<int>(8, 0));
    EXPECT_EQ(std::vector<double>(record.DPrm, record.DPrm + 8), std::vector<double>(8, 0.0));
    algorithms->DeleteParameterFromProzessPrm(1234, 1, list.get());
    EXPECT_EQ(list->Get(3, unknown, record), 1);
}

TEST(AlgorithmsInterface, ReadingABlockBackMarksItSet)
{
    auto writer = NewInterface();
    auto list = NewList();
    int ints[20] = {7, 8};
    double doubles[20] = {0.25};
    writer->SetParameter(1500, ints, doubles);
    writer->WriteParameterToProzessPrm(1500, 3, list.get());

    auto reader = NewInterface();
    auto& concrete = static_cast<BildAlgorithmenInterface1&>(*reader);
    EXPECT_EQ(reader->ReadParameterFromProzessPrm(1300, 7, list.get()), 0);
    EXPECT_FALSE(concrete.FourierPrm.IsSet);
    EXPECT_EQ(reader->ReadParameterFromProzessPrm(1500, 3, list.get()), 0);
    EXPECT_TRUE(concrete.ShadingPrm.IsSet);
    EXPECT_EQ(concrete.ShadingPrm.Ints[0], 7);
    EXPECT_EQ(concrete.ShadingPrm.Doubles[0], 0.25);

}

// A record shorter than its block keeps the block's other values; a longer
// one is read up to the block's length.
TEST(AlgorithmsInterface, RecordsOfOtherLengthsFitTheirBlock)
{
    auto algorithms = NewInterface();
    auto& concrete = static_cast<BildAlgorithmenInterface1&>(*algorithms);
    auto list = NewList();
    const int shortKey[3] = {2, 1100, 9};
    const int one[1] = {42};
    ProzessPrm shortRecord;
    shortRecord.Init(3, shortKey, 1, one, 0, nullptr, "short");
    list->Add(shortRecord);
    const int longKey[3] = {2, 1300, 9};
    std::vector<int> manyInts(120, 5);
    std::vector<double> manyDoubles(120, 0.5);
    ProzessPrm longRecord;
    longRecord.Init(3, longKey, 120, manyInts.data(), 120, manyDoubles.data(), "long");
    list->Add(longRecord);

    algorithms->ReadParameterFromProzessPrm(1100, 9, list.get());
    EXPECT_EQ(std::vector<int>(concrete.RekursiverTiefpassPrm.Ints, concrete.RekursiverTiefpassPrm.Ints + 8),
              (std::vector<int>{42, 12, 6, 32, 6, 1, 6, 2}));
    const double fourierSecond = concrete.FourierPrm.Doubles[2];
    algorithms->ReadParameterFromProzessPrm(1300, 9, list.get());
    EXPECT_EQ(concrete.FourierPrm.Ints[0], 5);
    EXPECT_EQ(concrete.FourierPrm.Ints[1], 5);
    EXPECT_EQ(concrete.FourierPrm.Doubles[1], 0.5);
    EXPECT_EQ(concrete.FourierPrm.Doubles[2], fourierSecond);
}

TEST(AlgorithmsInterface, RecordNumbersComeInListOrderUpToTheCapacity)
{
    auto algorithms = NewInterface();
    auto list = NewList();
    for (int nr : {1, 2, 3})
        algorithms->WriteParameterToProzessPrm(1100, nr, list.get());
    algorithms->WriteParameterToProzessPrm(1200, 8, list.get());
    int count = -1;
    int numbers[4] = {};
    algorithms->GetParameterNummernFromProzessPrm(1100, 2, count, numbers, list.get());
    ASSERT_EQ(count, 2);
    EXPECT_EQ(numbers[0], 3);  // Add puts the newest record first
    EXPECT_EQ(numbers[1], 2);
    algorithms->GetParameterNummernFromProzessPrm(1100, 4, count, numbers, list.get());
    EXPECT_EQ(count, 3);
}

TEST(AlgorithmsInterface, VersionAndSizeTest)
{
    int v[7] = {};
    EXPECT_EQ(GetBildAlgorithmenVersion(v[0], v[1], v[2], v[3], v[4], v[5], v[6]), 0);
    EXPECT_EQ(std::vector<int>(v, v + 7), (std::vector<int>{3, 34, 1, 1, 1, 34, 1}));
    BildAlgorithmenInterface1 algorithms;
    Plane a(10, 20), b(20, 10), c(10, 20);
    EXPECT_FALSE(algorithms.BildDimensionTest(a.view(), b.view()));
    EXPECT_TRUE(algorithms.BildDimensionTest(a.view(), c.view()));
}

// Every slot of the interface is called once; none may still be a
// placeholder that throws kOperationNotBuilt.
TEST(AlgorithmsInterface, EverySlotRunsOrFailsLoudly)
{
    auto algorithms = NewInterface();
    auto& concrete = static_cast<BildAlgorithmenInterface1&>(*algorithms);
    auto list = NewList();
    Plane a(8, 8, 100), b(8, 8, 200), c(8, 8, 300), d(8, 8, 400);
    ColourImage colourA(8, 8, 10), colourB(8, 8, 20);
    IVektor vectorA(8), vectorB(8);
    CPunkt point;
    CBereich region;
    region.Init(0, 0, 3, 3);
    int ref = 0;
    int ref2 = 0;
    int ints[100] = {};
    double doubles[100] = {};
    char name[256] = {};
    std::vector<unsigned short> lutBuffer(65537), lut2Buffer(65537);
    unsigned short* lut = lutBuffer.data();
    unsigned short* lut2 = lut2Buffer.data();
    doubles[0] = doubles[1] = doubles[2] = 1.0;

    const std::vector<std::pair<std::string, std::function<void()>>> slots = {
        {"GetVersion(int&, int&, int&)", [&] { algorithms->GetVersion(ref, ref2, ref2); }},
        {"GetLastError()", [&] { algorithms->GetLastError(); }},
        {"SetParameter(int, int*, double*)", [&] { algorithms->SetParameter(1, ints, doubles); }},
        {"GetParameter(int, int*, double*)", [&] { algorithms->GetParameter(1, ints, doubles); }},
        {"GetParameterLen(int, int&, int&)", [&] { algorithms->GetParameterLen(1, ref, ref2); }},
        {"GetParameterName(int, char*)", [&] { algorithms->GetParameterName(1, name); }},
        {"WriteParameterToProzessPrm(ProzessPrmListe*, int)", [&] { algorithms->WriteParameterToProzessPrm(list.get(), 1); }},
        {"ReadParameterFromProzessPrm(ProzessPrmListe*, int)", [&] { algorithms->ReadParameterFromProzessPrm(list.get(), 1); }},
        {"WriteParameterToProzessPrm(int, int, ProzessPrmListe*)", [&] { algorithms->WriteParameterToProzessPrm(1, 1, list.get()); }},
        {"ReadParameterFromProzessPrm(int, int, ProzessPrmListe*)", [&] { algorithms->ReadParameterFromProzessPrm(1, 1, list.get()); }},
        {"DeleteParameterFromProzessPrm(int, int, ProzessPrmListe*)", [&] { algorithms->DeleteParameterFromProzessPrm(1, 1, list.get()); }},
        {"GetParameterNummernFromProzessPrm(int, int, int&, int*, ProzessPrmListe*)", [&] { algorithms->GetParameterNummernFromProzessPrm(1, 1, ref, ints, list.get()); }},
        {"BildCopy(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildCopy(a.view(), b.view(), 1); }},
        {"BildCopy(C3I2Matrizen*, C3I2Matrizen*, int)", [&] { algorithms->BildCopy(colourA.view(), colourB.view(), 1); }},
        {"BildCopy(CPunkt*, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildCopy(&point, a.view(), b.view(), 1); }},
        {"BildCopy(CPunkt*, C3I2Matrizen*, C3I2Matrizen*, int)", [&] { algorithms->BildCopy(&point, colourA.view(), colourB.view(), 1); }},
        {"BildReplaceLinksOben(CPunkt*, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildReplaceLinksOben(&point, a.view(), b.view(), 1); }},
        {"BildReplaceZentrum(CPunkt*, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildReplaceZentrum(&point, a.view(), b.view(), 1); }},
        {"BildReplaceZentrum(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildReplaceZentrum(a.view(), b.view(), 1); }},
        {"BildReplaceBereich(CBereich*, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildReplaceBereich(&region, a.view(), b.view(), 1); }},
        {"BildReplaceLinksOben2(CPunkt*, CI2Matrix*, CI2Matrix*, int, int)", [&] { algorithms->BildReplaceLinksOben2(&point, a.view(), b.view(), 1, 1); }},
        {"BildReplaceLinksOben2(CPunkt*, C3I2Matrizen*, C3I2Matrizen*, int, int, int, int)", [&] { algorithms->BildReplaceLinksOben2(&point, colourA.view(), colourB.view(), 1, 1, 1, 1); }},
        {"BildReplaceZentrum2(CPunkt*, CI2Matrix*, CI2Matrix*, int, int)", [&] { algorithms->BildReplaceZentrum2(&point, a.view(), b.view(), 1, 1); }},
        {"BildReplaceZentrum2(CPunkt*, C3I2Matrizen*, C3I2Matrizen*, int, int, int, int)", [&] { algorithms->BildReplaceZentrum2(&point, colourA.view(), colourB.view(), 1, 1, 1, 1); }},
        {"BildXORLinksOben(int, CPunkt*, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildXORLinksOben(1, &point, a.view(), b.view(), 1); }},
        {"BildXORZentrum(int, CPunkt*, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildXORZentrum(1, &point, a.view(), b.view(), 1); }},
        {"GrauwertShiftLinks(int, CI2Matrix*, int)", [&] { algorithms->GrauwertShiftLinks(1, a.view(), 1); }},
        {"GrauwertShiftLinks(int, int, CI2Matrix*, int)", [&] { algorithms->GrauwertShiftLinks(1, 1, a.view(), 1); }},
        {"GrauwertShiftRechts(int, CI2Matrix*, int)", [&] { algorithms->GrauwertShiftRechts(1, a.view(), 1); }},
        {"GrauwertAddition(int, CI2Matrix*, int)", [&] { algorithms->GrauwertAddition(1, a.view(), 1); }},
        {"GrauwertAddition(int, int, CI2Matrix*, int)", [&] { algorithms->GrauwertAddition(1, 1, a.view(), 1); }},
        {"GrauwertMultiplikation(float, CI2Matrix*, int)", [&] { algorithms->GrauwertMultiplikation(1.0f, a.view(), 1); }},
        {"MaxGrauwertKomplement(int, CI2Matrix*, int)", [&] { algorithms->MaxGrauwertKomplement(1, a.view(), 1); }},
        {"GrauwertSet(int, CI2Matrix*, int)", [&] { algorithms->GrauwertSet(1, a.view(), 1); }},
        {"GrauwertAddition(int, C3I2Matrizen*, int)", [&] { algorithms->GrauwertAddition(1, colourA.view(), 1); }},
        {"GrauwertAddition(int, int, C3I2Matrizen*, int)", [&] { algorithms->GrauwertAddition(1, 1, colourA.view(), 1); }},
        {"ZeilenRotation(int, CI2Matrix*, int)", [&] { algorithms->ZeilenRotation(1, a.view(), 1); }},
        {"BayerGrauwertInversion(int*, int, CI2Matrix*, int)", [&] { algorithms->BayerGrauwertInversion(ints, 1, a.view(), 1); }},
        {"GrauwertInversion(int, int, CI2Matrix*, int)", [&] { algorithms->GrauwertInversion(1, 1, a.view(), 1); }},
        {"BildSummeMitGewichten(int, int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildSummeMitGewichten(1, 1, a.view(), b.view(), 1); }},
        {"BildSummeMitGewichten(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildSummeMitGewichten(1, a.view(), b.view(), c.view(), 1); }},
        {"BildSummeMitGewichten(int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildSummeMitGewichten(1, a.view(), b.view(), 1); }},
        {"BildSummeMitOffset(int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildSummeMitOffset(1, a.view(), b.view(), 1); }},
        {"BildDifferenzMitOffset(int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildDifferenzMitOffset(1, a.view(), b.view(), 1); }},
        {"BildDifferenzGroesserNull(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildDifferenzGroesserNull(a.view(), b.view(), 1); }},
        {"BildDifferenzGroesserNull2(int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildDifferenzGroesserNull2(1, a.view(), b.view(), 1); }},
        {"BildSchachbrettDifferenz(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildSchachbrettDifferenz(1, 1, a.view(), b.view(), c.view(), 1); }},
        {"BildUnsharpMaskDifferenz(int, int, int, int, int, int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildUnsharpMaskDifferenz(1, 1, 1, 1, 1, 1, a.view(), b.view(), 1); }},
        {"BildQuotientMitOffset(int, int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildQuotientMitOffset(1, 1, a.view(), b.view(), 1); }},
        {"BildProduktMitNormierung(int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildProduktMitNormierung(1, a.view(), b.view(), 1); }},
        {"BildProduktMitShift(int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildProduktMitShift(1, a.view(), b.view(), 1); }},
        {"FourierTransformationBetrag(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->FourierTransformationBetrag(a.view(), b.view(), 1); }},
        {"FourierTransformationBetragZentriert(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->FourierTransformationBetragZentriert(a.view(), b.view(), 1); }},
        {"FourierTransformationPhase(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->FourierTransformationPhase(a.view(), b.view(), 1); }},
        {"FourierTransformationPhaseZentriert(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->FourierTransformationPhaseZentriert(a.view(), b.view(), 1); }},
        {"FourierTransformationTest(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->FourierTransformationTest(a.view(), b.view(), 1); }},
        {"FourierFaltung(CI2Matrix*, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->FourierFaltung(a.view(), b.view(), c.view(), 1); }},
        {"FourierEntfaltung(CI2Matrix*, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->FourierEntfaltung(a.view(), b.view(), c.view(), 1); }},
        {"FourierTransformationLeistungsspektrum(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->FourierTransformationLeistungsspektrum(a.view(), b.view(), 1); }},
        {"FourierZeilenTransformationBetrag(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->FourierZeilenTransformationBetrag(a.view(), b.view(), 1); }},
        {"FourierZeilenTransformationBetragBildnormiert(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->FourierZeilenTransformationBetragBildnormiert(a.view(), b.view(), 1); }},
        {"FourierZeilenTransformationPhase(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->FourierZeilenTransformationPhase(a.view(), b.view(), 1); }},
        {"FourierZeilenTransformationPhaseBildnormiert(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->FourierZeilenTransformationPhaseBildnormiert(a.view(), b.view(), 1); }},
        {"FourierZeilenTransformationTest(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->FourierZeilenTransformationTest(a.view(), b.view(), 1); }},
        {"FourierTransformationBetrag(IVektor*, IVektor*, int)", [&] { algorithms->FourierTransformationBetrag(&vectorA, &vectorB, 1); }},
        {"FourierTransformationBetragZentriert(IVektor*, IVektor*, int)", [&] { algorithms->FourierTransformationBetragZentriert(&vectorA, &vectorB, 1); }},
        {"FourierTransformationBetragBildnormiert(IVektor*, IVektor*, int)", [&] { algorithms->FourierTransformationBetragBildnormiert(&vectorA, &vectorB, 1); }},
        {"FourierTransformationPhase(IVektor*, IVektor*, int)", [&] { algorithms->FourierTransformationPhase(&vectorA, &vectorB, 1); }},
        {"FourierTransformationPhaseZentriert(IVektor*, IVektor*, int)", [&] { algorithms->FourierTransformationPhaseZentriert(&vectorA, &vectorB, 1); }},
        {"FourierTransformationPhaseBildnormiert(IVektor*, IVektor*, int)", [&] { algorithms->FourierTransformationPhaseBildnormiert(&vectorA, &vectorB, 1); }},
        {"FourierTransformationTest(IVektor*, IVektor*, int)", [&] { algorithms->FourierTransformationTest(&vectorA, &vectorB, 1); }},
        {"WaveletTransformationBetrag(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->WaveletTransformationBetrag(a.view(), b.view(), 1); }},
        {"WaveletTransformationTest(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->WaveletTransformationTest(a.view(), b.view(), 1); }},
        {"WaveletZeilenTransformationBetrag(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->WaveletZeilenTransformationBetrag(a.view(), b.view(), 1); }},
        {"WaveletZeilenTransformationBetragBildnormiert(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->WaveletZeilenTransformationBetragBildnormiert(a.view(), b.view(), 1); }},
        {"WaveletZeilenTransformationTest(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->WaveletZeilenTransformationTest(a.view(), b.view(), 1); }},
        {"KruemmungsGlaettung1dAchsparallel(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->KruemmungsGlaettung1dAchsparallel(a.view(), b.view(), 1); }},
        {"KruemmungsGlaettung1dDiagonal(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->KruemmungsGlaettung1dDiagonal(a.view(), b.view(), 1); }},
        {"KruemmungsGlaettung2dRtgMittelung(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->KruemmungsGlaettung2dRtgMittelung(a.view(), b.view(), 1); }},
        {"KruemmungsGlaettung2dRtgMittelung(int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->KruemmungsGlaettung2dRtgMittelung(1, a.view(), b.view(), 1); }},
        {"FarbDifferenzen_RG_G_BG(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int)", [&] { algorithms->FarbDifferenzen_RG_G_BG(&region, a.view(), b.view(), c.view(), 1, 1); }},
        {"FarbDifferenzen_RG_G_BG_INVERS(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int)", [&] { algorithms->FarbDifferenzen_RG_G_BG_INVERS(&region, a.view(), b.view(), c.view(), 1, 1); }},
        {"FarbDifferenzen_RG_RB_BG(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int)", [&] { algorithms->FarbDifferenzen_RG_RB_BG(&region, a.view(), b.view(), c.view(), 1, 1); }},
        {"FarbDifferenzen_RW_GW_BW(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int)", [&] { algorithms->FarbDifferenzen_RW_GW_BW(&region, a.view(), b.view(), c.view(), 1, 1); }},
        {"FarbDifferenzen_RW_GW_BW_abs(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int)", [&] { algorithms->FarbDifferenzen_RW_GW_BW_abs(&region, a.view(), b.view(), c.view(), 1, 1); }},
        {"FarbQuotienten_r_G_b(CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int)", [&] { algorithms->FarbQuotienten_r_G_b(a.view(), b.view(), c.view(), 1, 1); }},
        {"FarbQuotienten_r_G_b_INVERS(CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int)", [&] { algorithms->FarbQuotienten_r_G_b_INVERS(a.view(), b.view(), c.view(), 1, 1); }},
        {"Gradient(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->Gradient(a.view(), b.view(), 1); }},
        {"Gradient2(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->Gradient2(a.view(), b.view(), 1); }},
        {"DiagonalerGradient(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->DiagonalerGradient(a.view(), b.view(), 1); }},
        {"AbleitungWaagerecht(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->AbleitungWaagerecht(a.view(), b.view(), 1); }},
        {"AbleitungWaagerecht2(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->AbleitungWaagerecht2(a.view(), b.view(), 1); }},
        {"AbleitungSenkrecht(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->AbleitungSenkrecht(a.view(), b.view(), 1); }},
        {"AbleitungSenkrecht2(CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->AbleitungSenkrecht2(a.view(), b.view(), 1); }},
        {"BayerGradient(int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BayerGradient(1, a.view(), b.view(), 1); }},
        {"BayerGradient(int, CI2Matrix*, C3I2Matrizen*, int)", [&] { algorithms->BayerGradient(1, a.view(), colourA.view(), 1); }},
        {"BayerGradientZuGruen(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BayerGradientZuGruen(1, a.view(), b.view(), c.view(), 1); }},
        {"BildDifferenzInternWaagerechtT(int, int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildDifferenzInternWaagerechtT(1, 1, a.view(), b.view(), 1); }},
        {"BildDifferenzInternSenkrechtT(int, int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildDifferenzInternSenkrechtT(1, 1, a.view(), b.view(), 1); }},
        {"BildKruemmungInternWaagerechtT(int, int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildKruemmungInternWaagerechtT(1, 1, a.view(), b.view(), 1); }},
        {"BildKruemmungInternSenkrechtT(int, int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BildKruemmungInternSenkrechtT(1, 1, a.view(), b.view(), 1); }},
        {"UnterAbtastung(int, int, int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->UnterAbtastung(1, 1, 1, a.view(), b.view(), 1); }},
        {"UnterAbtastung_2_3(int, int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->UnterAbtastung_2_3(1, 1, a.view(), b.view(), 1); }},
        {"UnterAbtastung_BM_RGB(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->UnterAbtastung_BM_RGB(1, 1, a.view(), b.view(), c.view(), d.view(), 1); }},
        {"PixelVervielfaeltigung(int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->PixelVervielfaeltigung(1, a.view(), b.view(), 1); }},
        {"PixelVerdopplung(int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->PixelVerdopplung(1, a.view(), b.view(), 1); }},
        {"GammaKorrektur_sRGB(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->GammaKorrektur_sRGB(1, a.view(), b.view(), c.view(), 1); }},
        {"GammaKorrekturInvers_sRGB(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->GammaKorrekturInvers_sRGB(1, a.view(), b.view(), c.view(), 1); }},
        {"GammaKorrektur(double, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->GammaKorrektur(1.0, 1, a.view(), b.view(), c.view(), 1); }},
        {"GammaKorrekturInvers(double, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->GammaKorrekturInvers(1.0, 1, a.view(), b.view(), c.view(), 1); }},
        {"Wurzelung(int, int, CI2Matrix*, int)", [&] { algorithms->Wurzelung(1, 1, a.view(), 1); }},
        {"EntWurzelung(int, int, CI2Matrix*, int)", [&] { algorithms->EntWurzelung(1, 1, a.view(), 1); }},
        {"WurzelReduktion(int, int, CI2Matrix*, int)", [&] { algorithms->WurzelReduktion(1, 1, a.view(), 1); }},
        {"GaussFilterBM(int, int, CI2Matrix*, int)", [&] { algorithms->GaussFilterBM(1, 1, a.view(), 1); }},
        {"GaussFilterBM(int, CI2Matrix*, int)", [&] { algorithms->GaussFilterBM(1, a.view(), 1); }},
        {"GaussFilter(int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->GaussFilter(1, a.view(), b.view(), 1); }},
        {"KastenFilter(int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->KastenFilter(1, a.view(), b.view(), 1); }},
        {"KastenFilterUnnormiert(int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->KastenFilterUnnormiert(1, a.view(), b.view(), 1); }},
        {"AKastenFilter(int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->AKastenFilter(1, a.view(), b.view(), 1); }},
        {"MedianFilter(int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->MedianFilter(1, a.view(), b.view(), 1); }},
        {"SchachbrettFilter(int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->SchachbrettFilter(1, a.view(), b.view(), 1); }},
        {"GaussSchaerfungsFilter(int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->GaussSchaerfungsFilter(1, a.view(), b.view(), 1); }},
        {"InitRekursivenTiefpassReferenz(CI2Matrix*, int)", [&] { algorithms->InitRekursivenTiefpassReferenz(a.view(), 1); }},
        {"GetRekursivenTiefpassReferenz(CI2Matrix*, int)", [&] { algorithms->GetRekursivenTiefpassReferenz(a.view(), 1); }},
        {"GetRekursivenTiefpassTPBild(CI2Matrix*, int)", [&] { algorithms->GetRekursivenTiefpassTPBild(a.view(), 1); }},
        {"RekursiverTiefpassStep(CI2Matrix*, int)", [&] { algorithms->RekursiverTiefpassStep(a.view(), 1); }},
        {"Digitalisierung2(int, int, int, CI2Matrix*, int)", [&] { algorithms->Digitalisierung2(1, 1, 1, a.view(), 1); }},
        {"Segmentierung2(int, int, int, int, int, CI2Matrix*, int)", [&] { algorithms->Segmentierung2(1, 1, 1, 1, 1, a.view(), 1); }},
        {"Clusterung(int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->Clusterung(1, a.view(), b.view(), 1); }},
        {"LookUpTransformation2(int, unsigned short*, CI2Matrix*, int)", [&] { algorithms->LookUpTransformation2(1, lut, a.view(), 1); }},
        {"LookUpTransformationInvers2(int, unsigned short*, CI2Matrix*, int)", [&] { algorithms->LookUpTransformationInvers2(1, lut, a.view(), 1); }},
        {"LookUpTransformation2(int, unsigned short*, C3I2Matrizen*, int)", [&] { algorithms->LookUpTransformation2(1, lut, colourA.view(), 1); }},
        {"LookUpTransformationInvers2(int, unsigned short*, C3I2Matrizen*, int)", [&] { algorithms->LookUpTransformationInvers2(1, lut, colourA.view(), 1); }},
        {"CalculateLut(int, unsigned short*)", [&] { algorithms->CalculateLut(1, lut); }},
        {"CreateLineareLut2(int, unsigned short*, int)", [&] { algorithms->CreateLineareLut2(1, lut, 1); }},
        {"CreateGaussLut2(int, unsigned short*, double, double, int)", [&] { algorithms->CreateGaussLut2(1, lut, 1.0, 1.0, 1); }},
        {"CreatePowLut2(int, double, unsigned short*, int)", [&] { algorithms->CreatePowLut2(1, 1.0, lut, 1); }},
        {"CreateExpLut2(int, unsigned short*, int)", [&] { algorithms->CreateExpLut2(1, lut, 1); }},
        {"CreateLnLut2(int, unsigned short*, int)", [&] { algorithms->CreateLnLut2(1, lut, 1); }},
        {"CreateInverseLut2(int, unsigned short*, unsigned short*, int)", [&] { algorithms->CreateInverseLut2(1, lut, lut2, 1); }},
        {"CreateVozodMLut(int, double*, unsigned short*, int)", [&] { algorithms->CreateVozodMLut(1, doubles, lut, 1); }},
        {"CreateDaempfungsLut(int, double*, unsigned short*, int)", [&] { algorithms->CreateDaempfungsLut(1, doubles, lut, 1); }},
        {"Create_sRGBLut(int, unsigned short*, int)", [&] { algorithms->Create_sRGBLut(1, lut, 1); }},
        {"WeissAbgleich(int, double*, int, int, CI2Matrix*, int)", [&] { algorithms->WeissAbgleich(1, doubles, 1, 1, a.view(), 1); }},
        {"WeissAbgleich(int, double*, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->WeissAbgleich(1, doubles, 1, a.view(), b.view(), c.view(), 1); }},
        {"BlackShading(int, int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BlackShading(1, 1, a.view(), b.view(), 1); }},
        {"WhiteShading(int, int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->WhiteShading(1, 1, a.view(), b.view(), 1); }},
        {"BlackWhiteShading(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->BlackWhiteShading(1, 1, a.view(), b.view(), c.view(), 1); }},
        {"CreateWhiteShading(int, int, CI2Matrix*, CI2Matrix*, int)", [&] { algorithms->CreateWhiteShading(1, 1, a.view(), b.view(), 1); }},
        {"Testbild(int, CI2Matrix*, int)", [&] { algorithms->Testbild(1, a.view(), 1); }},
        {"Testbild(int, C3I2Matrizen*, int)", [&] { algorithms->Testbild(1, colourA.view(), 1); }},
        {"GetHistogrammProzentwert(int, double, CI2Matrix*, int&, int)", [&] { algorithms->GetHistogrammProzentwert(1, 1.0, a.view(), ref, 1); }},
        {"GetBayerHistogrammProzentwerte(int, double, CI2Matrix*, int*, int)", [&] { algorithms->GetBayerHistogrammProzentwerte(1, 1.0, a.view(), ints, 1); }},
        {"GetZeittabelle()", [&] { algorithms->GetZeittabelle(); }},
        {"UpdateWaveletObjekt(int)", [&] { concrete.UpdateWaveletObjekt(1); }},
        {"BildDimensionTest(CI2Matrix*, CI2Matrix*)", [&] { concrete.BildDimensionTest(a.view(), b.view()); }},
    };
    ASSERT_EQ(slots.size(), 156u);  // 154 of the interface and the two of its implementation

    const std::vector<std::string> expected = {};
    std::vector<std::string> placeholders;
    for (const auto& slot : slots) {
        try {
            slot.second();
        } catch (int code) {
            EXPECT_EQ(code, kOperationNotBuilt) << slot.first;
            placeholders.push_back(slot.first);
        }
    }
    std::cout << placeholders.size() << " of " << slots.size() << " operations are placeholders:\n";
    for (const std::string& p : placeholders)
        std::cout << "  " << p << "\n";
    EXPECT_EQ(placeholders, expected);
}

TEST(AlgorithmsInterface, NumberedTestImagesUseTheirParameterBlock)
{
    auto algorithms = NewInterface();
    int ints[8] = {321, 2, 3, 1000, 50, 144, -1, -1};
    double doubles[5] = {0, 0, 512.0, 12288.0, 0};
    ASSERT_EQ(algorithms->SetParameter(1600, ints, doubles), 0);

    Plane flat(6, 9, 7);
    EXPECT_EQ(algorithms->Testbild(0, flat.view(), 0), 0);
    EXPECT_EQ(flat.at(5, 8), 321);
    Plane board(6, 9, 7);
    EXPECT_EQ(algorithms->Testbild(1, board.view(), 0), 0);
    EXPECT_EQ(board.at(0, 0), 1000);
    EXPECT_EQ(board.at(0, 2), 50);
    EXPECT_EQ(board.at(3, 0), 50);
    Plane untouched(6, 9, 7);
    EXPECT_EQ(algorithms->Testbild(3, untouched.view(), 0), 0);
    EXPECT_EQ(algorithms->Testbild(-1, untouched.view(), 0), 0);
    EXPECT_EQ(untouched.at(2, 2), 7);
    EXPECT_EQ(algorithms->Testbild(0, static_cast<CI2Matrix*>(nullptr), 0), -1);

    ColourImage colour(4, 5);
    EXPECT_EQ(algorithms->Testbild(1, colour.view(), 0), 0);
    for (const Plane* plane : {&colour.red(), &colour.green(), &colour.blue()}) {
        EXPECT_EQ(plane->at(0, 0), 1000);
        EXPECT_EQ(plane->at(0, 2), 50);
    }
}

TEST(AlgorithmsInterface, PowerSpectrumSquaresTheCentredMagnitude)
{
    auto algorithms = NewInterface();
    Plane image(32, 32);
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
            image.at(r, c) = static_cast<unsigned short>(2000 + 1500 * ((r / 4 + c / 2) % 2));
    Plane magnitude(32, 32), power(32, 32);
    ASSERT_EQ(algorithms->FourierTransformationBetragZentriert(image.view(), magnitude.view(), 0), 0);
    ASSERT_EQ(algorithms->FourierTransformationLeistungsspektrum(image.view(), power.view(), 0), 0);
    int nonZero = 0;
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c) {
            const unsigned p = magnitude.at(r, c);
            EXPECT_EQ(power.at(r, c), static_cast<unsigned short>((p * p) >> 14)) << r << "," << c;
            nonZero += power.at(r, c) != 0;
        }
    EXPECT_GT(nonZero, 0);
}
