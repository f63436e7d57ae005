// The defect list as the camera's buffer of 16-bit words: buffers of every
// format revision built byte by byte in either byte order, round trips,
// mask packing, and buffers or lists that do not fit.
#include "CBlemishPixel.h"
#include "DefectListDescription.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Words = std::vector<unsigned short>;

enum class Order { Little, Big };

// The words laid out byte by byte as a machine of that byte order stores
// them.
Words InOrder(const Words& words, Order order)
{
    std::vector<unsigned char> bytes;
    for (unsigned short w : words)
    {
        const unsigned char low = static_cast<unsigned char>(w & 0xff);
        const unsigned char high = static_cast<unsigned char>(w >> 8);
        if (order == Order::Little)
            bytes.insert(bytes.end(), {low, high});
        else
            bytes.insert(bytes.end(), {high, low});
    }
    Words out(words.size());
    std::memcpy(out.data(), bytes.data(), bytes.size());
    return out;
}

constexpr unsigned short kReserved = 0xABCD;

// Headers and records as the format tables lay them out; the time words
// hold arbitrary values, the reserved ones kReserved.
Words Format10()
{
    return {1, 0, 0x1234, 0x5678, 2, 1, 1, 100, 200, kReserved, kReserved, kReserved, kReserved, kReserved, kReserved,
            kReserved,
            // points (column, row), column (column, first, last), row (row, first, last)
            20, 10, 7, 3, 4, 0, 9, 5, 1, 8};
}

Words Format11()
{
    return {1, 1, 0x1234, 0x5678, 1, 1, 1, 1, 1, 100, 200, kReserved, kReserved, kReserved, kReserved, kReserved,
            20, 10, 4, 0, 9, 5, 1, 8,
            // cluster: left column, top row, width 5, height 3, one mask word
            30, 40, 5, 3, 0x5A5A};
}

Words Format12(unsigned short subVersion, unsigned short correlation)
{
    return {1, subVersion, 0x1234, 0x5678, 1, 1, 1, 1, 1, 2, 100, 200, correlation, kReserved, kReserved, kReserved,
            20, 10, 4, 0, 9,
            // double column (column, first, last)
            8, 2, 6, 5, 1, 8,
            // cluster 17 x 1: a full word and one more pixel
            30, 40, 17, 1, 0xFFFF, 0x0001};
}

TEST(DefectBuffer, EveryFormatLoadsInEitherByteOrder)
{
    const std::string points = "100x200 P 10,20 3,7 S 4:0-9 Z 5:1-8";
    const std::string cluster5x3 = " C 40,30 3x5 010110100101101";
    const std::string cluster17 = " C 40,30 1x17 11111111111111111";
    struct Case
    {
        const char* name;
        Words words;
        std::string expected;
        bool bothOrders = true;
    };
    const Case cases[] = {
        {"1.0", Format10(), points + " C D L8"},
        {"1.1", Format11(), "100x200 P 10,20 S 4:0-9 Z 5:1-8" + cluster5x3 + " D L8"},
        {"1.2, correlation 12", Format12(2, 0xF30C), "100x200 P 10,20 S 4:0-9 Z 5:1-8" + cluster17 + " D 8:2-6 L12"},
        {"1.2, failed check", Format12(2, 0x0010), "100x200 P 10,20 S 4:0-9 Z 5:1-8" + cluster17 + " D 8:2-6 L8"},
        {"1.3, no check", Format12(3, 0x0010), "100x200 P 10,20 S 4:0-9 Z 5:1-8" + cluster17 + " D 8:2-6 L16"},
        {"version 0", [] { Words w = Format12(2, 0xF708); w[0] = 0; return w; }(),
         "100x200 P 10,20 S 4:0-9 Z 5:1-8" + cluster17 + " D 8:2-6 L8",
         // A version word of 0 does not show the byte order.
         false},
    };
    for (const auto& c : cases)
        for (Order order : {Order::Little, Order::Big})
        {
            if (order == Order::Big && !c.bothOrders)
                continue;
            Words block = InOrder(c.words, order);
            const Words before = block;
            CBlemishPixel2 list;
            list.PDV->AddPunktDefekt(99, 99);
            list.Punktdefekte = 1;
            EXPECT_EQ(list.ReadFromBuffer(static_cast<int>(block.size()), block.data()), 0) << c.name;
            EXPECT_EQ(Describe(list), c.expected) << c.name;
            EXPECT_EQ(block, before) << c.name;
        }
}

TEST(DefectBuffer, OlderClassesReadTheirOwnRevisionsInTheirByteOrder)
{
    Words v10 = Format10();
    CBlemishPixel basic;
    EXPECT_EQ(basic.ReadFromBuffer(static_cast<int>(v10.size()), v10.data()), 0);
    EXPECT_EQ(Describe(basic), "100x200 P 10,20 3,7 S 4:0-9 Z 5:1-8");
    CBlemishPixel1 clusters;
    EXPECT_EQ(clusters.ReadFromBuffer(static_cast<int>(v10.size()), v10.data()), 0);
    EXPECT_EQ(Describe(clusters), "100x200 P 10,20 3,7 S 4:0-9 Z 5:1-8 C");
    Words v11 = Format11();
    EXPECT_EQ(clusters.ReadFromBuffer(static_cast<int>(v11.size()), v11.data()), 0);
    EXPECT_EQ(clusters.Clusterdefekte, 1);

    struct Case
    {
        const char* name;
        CBlemishPixel* list;
        Words words;
    };
    CBlemishPixel2 full;
    Case cases[] = {
        {"1.1 by the basic list", &basic, Format11()},
        {"1.2 by the cluster list", &clusters, Format12(2, 0xF708)},
        {"other byte order by the cluster list", &clusters, InOrder(Format10(), Order::Big)},
        {"version 2", &full, [] { Words w = Format12(2, 0xF708); w[0] = 2; return w; }()},
        {"sub-version 4", &full, [] { Words w = Format12(2, 0xF708); w[1] = 4; return w; }()},
    };
    for (auto& c : cases)
    {
        const std::string before = Describe(*c.list);
        const Words block = c.words;
        EXPECT_EQ(c.list->ReadFromBuffer(static_cast<int>(c.words.size()), c.words.data()), -1) << c.name;
        EXPECT_EQ(Describe(*c.list), before) << c.name;
        EXPECT_EQ(c.words, block) << c.name;
    }
}

TEST(DefectBuffer, BrokenBuffersAreRefusedAndChangeNothing)
{
    auto with = [](Words w, std::size_t index, unsigned short value) {
        w[index] = value;
        return w;
    };
    const Words good = Format12(2, 0xF708);
    struct Case
    {
        const char* name;
        Words words;
        int length;
    };
    const Case cases[] = {
        {"one word", good, 1},
        {"header cut", good, 15},
        {"last mask word missing", good, static_cast<int>(good.size()) - 1},
        {"cluster header cut", good, static_cast<int>(good.size()) - 4},
        {"point count beyond the buffer", with(good, 4, 1000), static_cast<int>(good.size())},
        {"row count beyond the buffer", with(good, 7, 0xFFFF), static_cast<int>(good.size())},
        {"second cluster missing", with(good, 8, 2), static_cast<int>(good.size())},
        {"mask larger than the buffer", with(good, 29, 0xFFFF), static_cast<int>(good.size())},
        {"swapped, cut", InOrder(good, Order::Big), 20},
    };
    for (const auto& c : cases)
    {
        Words block = c.words;
        CBlemishPixel2 list;
        list.Zeilenanzahl = 7;
        list.PDV->AddPunktDefekt(1, 2);
        list.Punktdefekte = 1;
        list.Korrelationslaenge = 5;
        const std::string before = Describe(list);
        EXPECT_EQ(list.ReadFromBuffer(c.length, block.data()), -2) << c.name;
        EXPECT_EQ(Describe(list), before) << c.name;
        EXPECT_EQ(block, c.words) << c.name;
    }
    CBlemishPixel2 list;
    EXPECT_EQ(list.ReadFromBuffer(16, nullptr), -2);
}

TEST(DefectBuffer, EmptyListWritesTheHeaderOnly)
{
    CBlemishPixel2 list;
    list.Zeilenanzahl = 4000;
    list.Spaltenanzahl = 5344;
    Words block(16, kReserved);
    EXPECT_EQ(list.WriteToBuffer(15, block.data()), -16);
    EXPECT_EQ(block, Words(16, kReserved));
    EXPECT_EQ(list.WriteToBuffer(16, block.data()), 16);
    const Words expected{1, 2, block[2], block[3], 0, 0, 0, 0, 0, 0, 4000, 5344, 0xF708, kReserved, kReserved, kReserved};
    EXPECT_EQ(block, expected);

    list.Korrelationslaenge = 300;
    list.WriteToBuffer(16, block.data());
    EXPECT_EQ(block[12], 0x00FF);
    CBlemishPixel2 back;
    EXPECT_EQ(back.ReadFromBuffer(16, block.data()), 0);
    EXPECT_EQ(back.Korrelationslaenge, 255);
}

TEST(DefectBuffer, MasksPack16PixelsAWord)
{
    struct Case
    {
        const char* name;
        int height, width;
        Words maskWords;
    };
    const Case cases[] = {
        {"5 x 3", 3, 5, {0x7FFF}},
        {"4 x 4", 4, 4, {0xFFFF}},
        {"17 pixels", 1, 17, {0xFFFF, 0x0001}},
        {"empty box", 0, 4, {}},
    };
    for (const auto& c : cases)
    {
        CBlemishPixel2 list;
        list.CDV->AddClusterDefekt(2, 3, c.height, c.width);
        list.Clusterdefekte = 1;
        list.PDV->AddPunktDefekt(10, 20);
        list.Punktdefekte = 1;
        Words block(40, kReserved);
        const int n = list.WriteToBuffer(40, block.data());
        ASSERT_EQ(n, 16 + 2 + 4 + static_cast<int>(c.maskWords.size())) << c.name;
        EXPECT_EQ(block[9], c.maskWords.size()) << c.name;
        EXPECT_EQ(Words(block.begin() + 16, block.begin() + 18), (Words{20, 10})) << c.name;
        EXPECT_EQ(Words(block.begin() + 18, block.begin() + 22),
                  (Words{3, 2, static_cast<unsigned short>(c.width), static_cast<unsigned short>(c.height)}))
            << c.name;
        EXPECT_EQ(Words(block.begin() + 22, block.begin() + n), c.maskWords) << c.name;
    }
}

TEST(DefectBuffer, EachClassRoundTripsItsOwnFormat)
{
    auto fill = [](CBlemishPixel& list) {
        list.Zeilenanzahl = 3000;
        list.Spaltenanzahl = 65535;
        list.PDV->AddPunktDefekt(0, 65535);
        list.PDV->AddPunktDefekt(17, 4);
        list.SDV->AddSpaltenDefekt(9, 10, 2999);
        list.ZDV->AddZeilenDefekt(12, 0, 40);
        list.Punktdefekte = 2;
        list.Spaltendefekte = 1;
        list.Zeilendefekte = 1;
        if (auto* withClusters = dynamic_cast<CBlemishPixel1*>(&list))
        {
            const unsigned char marks[] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0};
            withClusters->CDV->AddClusterDefekt(5, 6, 3, 6, marks, 6);
            withClusters->CDV->AddClusterDefekt(50, 60, 1, 1);
            withClusters->Clusterdefekte = 2;
        }
        if (auto* full = dynamic_cast<CBlemishPixel2*>(&list))
        {
            full->DSDV->AddSpaltenDefekt(100, 0, 9);
            full->DoppelSpaltendefekte = 1;
            full->Korrelationslaenge = 13;
        }
    };
    CBlemishPixel basic, basicBack;
    CBlemishPixel1 clusters, clustersBack;
    CBlemishPixel2 full, fullBack, fullFromBasic;
    struct Case
    {
        const char* name;
        CBlemishPixel* list;
        CBlemishPixel* back;
        unsigned short subVersion;
    };
    const Case cases[] = {
        {"basic", &basic, &basicBack, 0},
        {"clusters", &clusters, &clustersBack, 1},
        {"full", &full, &fullBack, 2},
    };
    for (const auto& c : cases)
    {
        fill(*c.list);
        Words block(100, kReserved);
        const int n = c.list->WriteToBuffer(100, block.data());
        ASSERT_GT(n, 16) << c.name;
        EXPECT_EQ(block[1], c.subVersion) << c.name;
        EXPECT_EQ(c.back->ReadFromBuffer(n, block.data()), 0) << c.name;
        EXPECT_EQ(Describe(*c.back), Describe(*c.list)) << c.name;
        Words again(100, kReserved);
        EXPECT_EQ(c.back->WriteToBuffer(100, again.data()), n) << c.name;
        again[2] = block[2];
        again[3] = block[3];
        EXPECT_EQ(again, block) << c.name;
    }
    // The full list reads what the older classes write.
    Words block(100, 0);
    const int n = clusters.WriteToBuffer(100, block.data());
    EXPECT_EQ(fullFromBasic.ReadFromBuffer(n, block.data()), 0);
    EXPECT_EQ(fullFromBasic.Clusterdefekte, 2);
    EXPECT_EQ(fullFromBasic.Korrelationslaenge, 8);
}

TEST(DefectBuffer, ListsThatDoNotFitTheFormatAreRefused)
{
    struct Case
    {
        const char* name;
        void (*spoil)(CBlemishPixel2&);
    };
    const Case cases[] = {
        {"column above 65535", [](CBlemishPixel2& l) { l.PDV->V[0].snr = 70000; }},
        {"negative row", [](CBlemishPixel2& l) { l.ZDV->V[0].znr = -1; }},
        {"sensor wider than 65535", [](CBlemishPixel2& l) { l.Spaltenanzahl = 65536; }},
        {"count above the records", [](CBlemishPixel2& l) { l.Punktdefekte = 2; }},
        {"negative count", [](CBlemishPixel2& l) { l.Spaltendefekte = -1; }},
        {"cluster wider than 65535", [](CBlemishPixel2& l) {
             l.CDV->AddClusterDefekt(0, 0, 1, 65536);
             l.Clusterdefekte = 1;
         }},
        {"65536 points", [](CBlemishPixel2& l) {
             for (int i = 1; i < 65536; ++i)
                 l.PDV->AddPunktDefekt(i / 256, i % 256);
             l.Punktdefekte = 65536;
         }},
    };
    for (const auto& c : cases)
    {
        CBlemishPixel2 list;
        list.Zeilenanzahl = list.Spaltenanzahl = 100;
        list.PDV->AddPunktDefekt(1, 1);
        list.ZDV->AddZeilenDefekt(2, 0, 5);
        list.Punktdefekte = list.Zeilendefekte = 1;
        c.spoil(list);
        Words block(300000, kReserved);
        EXPECT_EQ(list.WriteToBuffer(static_cast<int>(block.size()), block.data()), 0) << c.name;
        EXPECT_EQ(block, Words(300000, kReserved)) << c.name;
    }
}

TEST(DefectBuffer, BitConversionsTakeOneToSixteenPixels)
{
    unsigned char pixels[17] = {};
    EXPECT_EQ(Convert1shortToNchar(0x8005, pixels, 16), 16);
    EXPECT_EQ(pixels[0] + pixels[2] + pixels[15], 3);
    EXPECT_EQ(pixels[1] + pixels[14], 0);
    unsigned short word = 0xFFFF;
    const unsigned char bytes[] = {0, 7, 0, 255};
    EXPECT_EQ(ConvertNcharTo1short(word, bytes, 4), 4);
    EXPECT_EQ(word, 0x000A);
    for (int n : {0, 17, -1})
    {
        pixels[0] = 9;
        EXPECT_EQ(Convert1shortToNchar(0xFFFF, pixels, n), -1);
        EXPECT_EQ(pixels[0], 9);
        EXPECT_EQ(ConvertNcharTo1short(word, bytes, n), -1);
        EXPECT_EQ(word, 0x000A);
    }
}

} // namespace
