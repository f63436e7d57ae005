#include "BildAlgorithmenInterface.h"
#include "PixelClusterung000.h"
#include "Segmentierung.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using darkroom_test::Plane;

namespace {

// Clusters by flood fill over the 8 neighbours, numbered in the order of
// their first pixel in a row-by-row scan.
std::vector<unsigned short> FloodFill(const Plane& p, int threshold)
{
    const int rows = p.rows();
    const int columns = p.columns();
    std::vector<unsigned short> labels(static_cast<std::size_t>(rows) * columns, 0);
    unsigned short next = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            if (p.at(y, x) <= threshold || labels[static_cast<std::size_t>(y) * columns + x])
                continue;
            ++next;
            std::vector<std::pair<int, int>> stack{{y, x}};
            labels[static_cast<std::size_t>(y) * columns + x] = next;
            while (!stack.empty()) {
                const auto [cy, cx] = stack.back();
                stack.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int ny = cy + dy;
                        const int nx = cx + dx;
                        if (ny < 0 || ny >= rows || nx < 0 || nx >= columns || p.at(ny, nx) <= threshold)
                            continue;
                        auto& l = labels[static_cast<std::size_t>(ny) * columns + nx];
                        if (!l) {
                            l = next;
                            stack.emplace_back(ny, nx);
                        }
                    }
            }
        }
    return labels;
}

}  // namespace

TEST(Segmentation, DigitisingAndThreeClasses)
{
    Plane p({{99, 100, 5000}});
    EXPECT_EQ(Digitalisierung(100, 0, -1, p.view()), 0);
    EXPECT_EQ(p.row(0), (std::vector<int>{0, 100, 5000}));
    EXPECT_EQ(Digitalisierung(100, 70000, 7, p.view()), 0);
    EXPECT_EQ(p.row(0), (std::vector<int>{65535, 7, 7}));
    Plane s({{499, 500, 501}});
    EXPECT_EQ(Segmentierung0(500, 500, 1, 2, 3, s.view()), 0);
    EXPECT_EQ(s.row(0), (std::vector<int>{1, 2, 3}));
    Plane keep({{499, 500, 501}});
    EXPECT_EQ(Segmentierung0(500, 500, -1, -1, 3, keep.view()), 0);
    EXPECT_EQ(keep.row(0), (std::vector<int>{499, 500, 3}));
    EXPECT_EQ(Digitalisierung(1, 1, 1, nullptr), -1);
}

TEST(Segmentation, ConversionsAndMean)
{
    Plane wide({{300, 255, 7}});
    std::vector<unsigned char> bytes(3, 1);
    CI1Matrix narrow;
    narrow.Init(1, 3, bytes.data());
    EXPECT_EQ(Convert(wide.view(), &narrow), 0);
    EXPECT_EQ(bytes, (std::vector<unsigned char>{255, 255, 7}));
    Plane back(1, 3);
    EXPECT_EQ(Convert(&narrow, back.view()), 0);
    EXPECT_EQ(back.row(0), (std::vector<int>{255, 255, 7}));
    Plane other(3, 1, 9);
    EXPECT_EQ(Convert(&narrow, other.view()), -1);
    EXPECT_EQ(other.pixels(), std::vector<unsigned short>(3, 9));

    double mean = 0;
    EXPECT_EQ(BildMittelwert(wide.view(), mean), 0);
    EXPECT_DOUBLE_EQ(mean, 562.0 / 3);
    Plane empty(0, 4);
    EXPECT_EQ(BildMittelwert(empty.view(), mean), -1);
    EXPECT_EQ(mean, -1);
}

TEST(Clustering, ShapesAndBorders)
{
    struct Case
    {
        const char* name;
        Plane image;
        std::vector<std::vector<int>> expected;
    };
    const std::vector<Case> cases = {
        // The arms of a U meet only in the bottom row.
        {"U shape", Plane({{9, 0, 9}, {9, 0, 9}, {9, 9, 9}}), {{1, 0, 1}, {1, 0, 1}, {1, 1, 1}}},
        {"diagonal neighbours", Plane({{9, 0, 0}, {0, 9, 0}, {0, 0, 9}}), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"anti-diagonal", Plane({{0, 0, 9}, {0, 9, 0}, {9, 0, 0}}), {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}},
        {"threshold is background", Plane({{5, 9, 5, 9}}), {{0, 1, 0, 2}}},
        {"no wrap from the last column", Plane({{0, 0, 9}, {9, 0, 0}}), {{0, 0, 1}, {2, 0, 0}}},
        {"last cluster a single pixel", Plane({{9, 9, 0}, {0, 0, 0}, {0, 0, 9}}), {{1, 1, 0}, {0, 0, 0}, {0, 0, 2}}},
        {"one column", Plane({{9}, {9}, {0}, {9}}), {{1}, {1}, {0}, {2}}},
    };
    for (const Case& c : cases) {
        Plane image(c.image);
        Plane labels(image.rows(), image.columns(), 77);
        PixelClusterung000 clustering(1000);
        EXPECT_EQ(clustering.Clusterung(5, image.view(), labels.view()), 0) << c.name;
        for (int y = 0; y < image.rows(); ++y)
            EXPECT_EQ(labels.row(y), c.expected[y]) << c.name << " row " << y;
    }
}

TEST(Clustering, MatchesAFloodFill)
{
    std::mt19937 generator(2024);
    for (int round = 0; round < 20; ++round) {
        const int rows = 5 + round % 7;
        const int columns = 3 + (round * 5) % 11;
        Plane image(rows, columns);
        std::bernoulli_distribution set(round % 2 ? 0.45 : 0.6);
        for (auto& p : image.pixels())
            p = set(generator) ? 200 : 0;
        Plane labels(rows, columns);
        PixelClusterung000 clustering(1000);
        EXPECT_EQ(clustering.Clusterung(100, image.view(), labels.view()), 0);
        EXPECT_EQ(labels.pixels(), FloodFill(image, 100)) << rows << "x" << columns;
    }
}

TEST(Clustering, ListLimitsAndRefusals)
{
    PixelClusterung000 clustering(4);
    EXPECT_EQ(clustering.VKV_maxlen, 4);
    EXPECT_EQ(clustering.SetVKV_maxlen(1), 0);
    EXPECT_EQ(clustering.VKV_maxlen, 4);
    // Labels 1 ... 3: three separate clusters fit, a fourth shares the last.
    Plane three({{9, 0, 9, 0, 9}});
    Plane labels(1, 5);
    EXPECT_EQ(clustering.Clusterung(5, three.view(), labels.view()), 0);
    EXPECT_EQ(labels.row(0), (std::vector<int>{1, 0, 2, 0, 3}));
    Plane four({{9, 0, 9, 0, 9, 0, 9}});
    Plane labels4(1, 7);
    EXPECT_EQ(clustering.Clusterung(5, four.view(), labels4.view()), 1);
    EXPECT_EQ(labels4.row(0), (std::vector<int>{1, 0, 2, 0, 3, 0, 3}));

    EXPECT_EQ(clustering.SetVKV_maxlen(100000), 0);
    EXPECT_EQ(clustering.VKV_maxlen, 65535);
    Plane wrong(1, 4);
    EXPECT_EQ(clustering.Clusterung(5, four.view(), wrong.view()), -1);
    PixelClusterung000 none(0);
    EXPECT_EQ(none.Clusterung(5, three.view(), labels.view()), -1);
    PixelClusterung000 single(1);
    EXPECT_EQ(single.Clusterung(5, three.view(), labels.view()), -1);
}

TEST(Clustering, InterfaceTakesTheListLengthFromItsBlock)
{
    std::unique_ptr<BildAlgorithmenInterface> algorithms(CreateBildAlgorithmenInterface(16383));
    Plane four({{9, 0, 9, 0, 9, 0, 9}});
    Plane labels(1, 7);
    EXPECT_EQ(algorithms->Clusterung(5, four.view(), labels.view(), 0), 0);
    EXPECT_EQ(labels.row(0), (std::vector<int>{1, 0, 2, 0, 3, 0, 4}));
    int length[1] = {3};
    algorithms->SetParameter(1200, length, nullptr);
    EXPECT_EQ(algorithms->Clusterung(5, four.view(), labels.view(), 0), 0);
    EXPECT_EQ(labels.row(0), (std::vector<int>{1, 0, 2, 0, 2, 0, 2}));
    Plane p({{3, 300}});
    EXPECT_EQ(algorithms->Digitalisierung2(100, 1, 2, p.view(), 0), 0);
    EXPECT_EQ(p.row(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(algorithms->Segmentierung2(2, 2, 7, 8, 9, p.view(), 0), 0);
    EXPECT_EQ(p.row(0), (std::vector<int>{7, 8}));
}
