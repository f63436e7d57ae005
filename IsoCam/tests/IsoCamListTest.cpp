#include "IsoCamList.h"

#include <gtest/gtest.h>

TEST(IsoCamList, Placeholder) {}
