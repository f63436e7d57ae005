#include "HCShadingSelection.h"

#include "HCCorrectionData.h"
#include "HCDebug.h"
#include "HCImage.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace {

struct Candidate {
    const HCBlackShadingData* datum;
    double time;
};

void warnDuplicate(int line, double time)
{
    if (!HCDebugOn(eHCDebugAllways))
        return;
    std::ostringstream text;
    text << __FILE__ << "(" << line << "): void HCShading::SetBlackShadingData(HCCorrectionData &)"
         << ": WARNING: duplicated shading data entry for integration time " << time << "ms!";
    HCLogLine(eHCDebugAllways, text.str().c_str());
}

} // namespace

double HCShadingSelection::IntegrationTime(const HCBlackShadingData& datum)
{
    if (datum.GetType() != HCBlackShadingData::kBST_BlackRefImage)
        return 0.0;
    HCImage* const image = datum.GetImage();
    if (image == nullptr)
        HCRaiseAssertion("theBlackShadingData.value.image", __FILE__, __LINE__);
    return image->GetRawImage().MetaData.IntegrationTime;
}

HCShadingSelection::Collected HCShadingSelection::Collect(const TKList<HCBlackShadingData>& data)
{
    Collected collected;
    for (std::uint64_t i = 0; i < data.Count(); ++i) {
        const HCBlackShadingData& datum = *data.Get(i);
        if (datum.GetType() == HCBlackShadingData::kBST_BlackRefImage) {
            if (collected.imageCount < eMaxBlackRefTypes)
                collected.images[collected.imageCount++] = datum.GetImage();
        } else if (collected.offsetCount < eMaxBlackRefTypes) {
            collected.offsets[collected.offsetCount++] = datum.GetOffset();
        }
    }
    return collected;
}

bool HCShadingSelection::Select(HCCorrectionData& correctionData)
{
    HCImage* const image = correctionData.GetImage();
    if (image == nullptr)
        HCRaiseAssertion("theImage", __FILE__, __LINE__);
    const double time = image->GetRawImage().MetaData.IntegrationTime;

    // Ascending by time; of two data of one time the first one stays.
    std::vector<Candidate> candidates;
    const unsigned long count = correctionData.GetBlackShadingDataCount();
    for (unsigned long i = 0; i < count; ++i) {
        const HCBlackShadingData& datum = correctionData.GetBlackShadingData(i);
        const double t = IntegrationTime(datum);
        auto place = candidates.begin();
        while (place != candidates.end() && place->time < t)
            ++place;
        if (place != candidates.end() && place->time == t) {
            warnDuplicate(__LINE__, t);
            continue;
        }
        candidates.insert(place, Candidate{&datum, t});
    }
    if (candidates.empty())
        return false;

    // The last one at or below the image's time and the first above it.
    const std::size_t keep = std::min<std::size_t>(candidates.size(), eMaxBlackRefTypes);
    std::size_t above = 0;
    while (above < candidates.size() && !(candidates[above].time > time))
        ++above;
    std::size_t first = 0;
    if (above == candidates.size())
        first = candidates.size() - keep;
    else if (above > 0)
        first = above - 1;

    bool same = mData.Count() == keep;
    for (std::size_t i = 0; same && i < keep; ++i)
        same = *mData.Get(i) == *candidates[first + i].datum;
    if (same)
        return false;
    mData.Reset();
    for (std::size_t i = 0; i < keep; ++i)
        mData.Append(*candidates[first + i].datum);
    return true;
}

bool HCShadingSelection::IsTableNeeded(bool tableEnabled) const
{
    if (!tableEnabled || mData.Count() < 2)
        return false;
    return mData.Get(0)->GetType() == HCBlackShadingData::kBST_BlackRefImage
           || mData.Get(1)->GetType() == HCBlackShadingData::kBST_BlackRefImage;
}

HCShadingBlack HCShadingSelection::Black(double time) const
{
    const Collected collected = Collect();
    if (collected.imageCount + collected.offsetCount == 0)
        HCRaiseAssertion("theNumberOfBlackRefs + theNumberOfOffsets", __FILE__, __LINE__);
    HCShadingBlack black;
    black.time = time;
    if (collected.imageCount == 0) {
        if (collected.offsetCount != 1)
            HCRaiseAssertion("1 == theNumberOfOffsets", __FILE__, __LINE__);
        black.form = HCShadingBlack::Form::Offset;
        black.offset = collected.offsets[0];
        return black;
    }
    const double t0 = collected.images[eBlackRef0]->GetRawImage().MetaData.IntegrationTime;
    if (collected.imageCount == 2) {
        const double t1 = collected.images[eBlackRef]->GetRawImage().MetaData.IntegrationTime;
        if (!(t1 - t0 != 0.0))
            HCRaiseAssertion("( theBRIntegrationTime - theBR0IntegrationTime ) != 0.0", __FILE__, __LINE__);
        black.form = HCShadingBlack::Form::TwoReferences;
        black.time0 = t0;
        black.time1 = t1;
        black.factor = (time - t0) / (t1 - t0);
        return black;
    }
    black.time1 = t0;
    if (collected.offsetCount == 0) {
        black.form = HCShadingBlack::Form::Reference;
        return black;
    }
    if (!(t0 != 0.0))
        HCRaiseAssertion("theBR0IntegrationTime != 0.0", __FILE__, __LINE__);
    black.form = HCShadingBlack::Form::OffsetAndReference;
    black.offset = collected.offsets[0];
    black.factor = time / t0;
    return black;
}

bool HCShadingSelection::IsTableOutOfDate(double tableTime, double tableGain, double time, double gain)
{
    return tableTime == 0.0 || std::fabs(tableTime - time) > kTableTimeTolerance || tableGain == 0.0
           || tableGain != gain;
}
