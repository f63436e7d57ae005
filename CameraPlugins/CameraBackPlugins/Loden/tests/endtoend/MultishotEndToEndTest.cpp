// A Keldra back through the camera core: the 16-shot mode that only this
// model offers, each shot at its own scanner position.
#include "EndToEndSupport.h"

namespace {

LodenEndToEnd* const gCore = LodenEndToEnd::Register(LodenEndToEnd::Model::KELD);

} // namespace

TEST(LodenEndToEndMultishot, SixteenShotsEachCompleteWithTheFrameOfTheirScannerPosition)
{
    ExpectMultishot(*gCore, tk_fourcc("16St"), 16);
}
