#include "FarbGlaettung.h"

namespace {

constexpr int kMostIterations = 10;

}  // namespace

FarbGlaettung001::FarbGlaettung001()
    : MemberAlgorithm({{4, 2, 0, kMostIterations}, {6, 100, 0, kNoLimit}}, {}, true)
{
}
