#include "HalmoInterpolationLibVersion.h"

#include <gtest/gtest.h>

#include <array>

TEST(LibraryVersion, BothFormsSumTheVersionsOfEveryInterfaceAndFacade)
{
    std::array<int, 7> seven{};
    EXPECT_EQ(GetHalmoInterpolationLibVersion(seven[0], seven[1], seven[2], seven[3], seven[4], seven[5], seven[6]), 0);
    EXPECT_EQ(seven, (std::array<int, 7>{4, 1, 52, 8, 14, 134, 119}));
    std::array<int, 8> eight{};
    EXPECT_EQ(GetHalmoInterpolationLibVersion(eight[0], eight[1], eight[2], eight[3], eight[4], eight[5], eight[6],
                                              eight[7]),
              0);
    EXPECT_EQ(eight, (std::array<int, 8>{4, 1, 52, 1, 8, 17, 168, 124}));
}
