#include "ImgLibTestSupport.h"

namespace {

class ImgLibEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(ImgLib::Init()); }
};

const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new ImgLibEnvironment);

} // namespace
