#include "BayerMatrix.h"

#include <gtest/gtest.h>

TEST(Placeholder, Builds)
{
    CI2Matrix m;
    EXPECT_EQ(m.Rows, 0);
}
