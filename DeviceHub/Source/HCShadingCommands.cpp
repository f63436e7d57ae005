// The shading worker's console: its six commands, help and dump.
#include "HCShading.h"

#include "HCBlackShadingData.h"
#include "HCCameraBase.h"
#include "HCImage.h"

#include <sstream>
#include <vector>
#include <string>

namespace {

void reply(const std::string& text)
{
    if (!HCDebugOn(eHCDebugInfo))
        return;
    const std::string line = "HCShading: " + text;
    HCLogLine(eHCDebugInfo, line.c_str());
}

bool is(const TKString& word, const char* text) { return word.Compare(TKString(text), true) == 0; }

const char* histogramWord(std::int32_t type)
{
    switch (type) {
    case HCShadingHistogram::eHistogram_Exact: return "exact";
    case HCShadingHistogram::eHistogram_Fast: return "fast";
    default: return "default";
    }
}

const char* histogramName(std::int32_t type)
{
    switch (type) {
    case HCShadingHistogram::eHistogram_Exact: return "eHistogram_Exact";
    case HCShadingHistogram::eHistogram_Fast: return "eHistogram_Fast";
    default: return "eHistogram_Default";
    }
}

// One item of a named-integer word: its name (the default when it has
// none), its value and whether the value parsed. The console's reader leaves
// the value alone when it does not parse, so it is read with two presets.
struct NamedItem {
    TKString name;
    unsigned value = 0;
    bool parsed = false;
};

std::vector<NamedItem> namedItems(const TKString& word)
{
    static const char* const kDefaultNames[] = {"x", "y"};
    std::vector<NamedItem> items;
    TKString rest = word;
    while (!rest.IsEmpty()) {
        NamedItem item;
        item.name = TKString(items.size() < 2 ? kDefaultNames[items.size()] : "");
        TKString otherName;
        unsigned other = 1;
        HCDebug::String2NamedInteger(rest, otherName, other);
        rest = HCDebug::String2NamedInteger(rest, item.name, item.value);
        item.parsed = other == item.value;
        items.push_back(item);
    }
    return items;
}

} // namespace

const TKList<HCDebug::Command<HCShading>>& HCShading::sCommands()
{
    static const TKList<Command<HCShading>>* const sTable = [] {
        auto* table = new TKList<Command<HCShading>>;
        table->Append(Command<HCShading>{
            "Shading", "Shading       [0|1|on|off]                     - enable/disables shading correction",
            &HCShading::Shading});
        table->Append(Command<HCShading>{"Linearization",
                                         "Linearization [0|1|on|off]                     - enable/disables "
                                         "linerization while shading correction",
                                         &HCShading::Linearization});
        table->Append(Command<HCShading>{
            "Track", "Track         [[x][,y]on|off]                  - track one pixel correction at specified position",
            &HCShading::Track});
        table->Append(Command<HCShading>{
            "ShadingTable", "ShadingTable  [0|1|on|off]                     - enables/disables usage of shading table",
            &HCShading::ShadingTable});
        table->Append(Command<HCShading>{
            "Progress", "Progress      [0|1|on|off]                     - enables/disables progress callback",
            &HCShading::Progress});
        table->Append(Command<HCShading>{"Histogram",
                                         "Histogram     [[default|0]|[exact|1]|[fast|2]] - selects "
                                         "default/exact/fast histogram algorithm",
                                         &HCShading::Histogram});
        return table;
    }();
    return *sTable;
}

int HCShading::DoHandleTSM(const TKList<TKString>& params)
{
    if (HCWorker::DoHandleTSM(params) != 0)
        return 1;
    return FindCommand(params, sCommands());
}

void HCShading::Help(const TKList<TKString>& params, int level)
{
    if (HCDebugOn(eHCDebugInfo)) {
        PrintLine(level, "HCShading:");
        const TKList<Command<HCShading>>& table = sCommands();
        for (std::uint64_t i = 0; i < table.Count(); ++i) {
            const Command<HCShading>* const theCommand = table.Get(i);
            if (theCommand == nullptr)
                HCRaiseAssertion("theCommand", __FILE__, __LINE__);
            TKString line("HC ");
            line += GetClass();
            line += '|';
            line += GetName();
            line += "|* ";
            line += theCommand->mHelp;
            PrintLine(level + 1, line);
        }
    }
    HCDebug::Help(params, level + 1);
}

int HCShading::OnOffParameter(const TKList<TKString>& params)
{
    int value = -1;
    for (std::uint64_t i = 0; i < params.Count(); ++i) {
        const TKString& word = *params.Get(i);
        if (is(word, "on") || is(word, "1")) {
            value = 1;
        } else if (is(word, "off") || is(word, "0")) {
            value = 0;
        } else {
            Help(params, 0);
            return -2;
        }
    }
    return value;
}

void HCShading::ReplyOnOff(const char* what, bool on, const char* onWord, const char* offWord) const
{
    reply(std::string(what) + (on ? onWord : offWord));
}

void HCShading::Shading(const TKList<TKString>& params, int)
{
    const int value = OnOffParameter(params);
    if (value == -2)
        return;
    if (value >= 0 && mIsShadingEnabled.exchange(std::uint32_t(value)) == std::uint32_t(value))
        return;
    ReplyOnOff("Shading is ", mIsShadingEnabled.load() != 0);
}

void HCShading::Linearization(const TKList<TKString>& params, int)
{
    const int value = OnOffParameter(params);
    if (value == -2)
        return;
    if (value >= 0) {
        if (mIsLinearizationEnabled.exchange(std::uint32_t(value)) == std::uint32_t(value))
            return;
        // Switched off, the tables become the identity whatever the camera.
        if (value == 0 || mCamera.IsConnected())
            RequestSetup(kSetupLinearization);
    }
    ReplyOnOff("Linearization is ", mIsLinearizationEnabled.load() != 0);
}

void HCShading::ShadingTable(const TKList<TKString>& params, int)
{
    const int value = OnOffParameter(params);
    if (value == -2)
        return;
    if (value >= 0 && mIsShadingTableEnabled.exchange(std::uint32_t(value)) != std::uint32_t(value))
        RequestSetup(kSetupTable);
    ReplyOnOff("usage of shading table is ", mIsShadingTableEnabled.load() != 0);
}

void HCShading::Progress(const TKList<TKString>& params, int)
{
    const int value = OnOffParameter(params);
    if (value == -2)
        return;
    if (value >= 0)
        mIsProgressEnabled = std::uint32_t(value);
    ReplyOnOff("progress callback is ", mIsProgressEnabled.load() != 0, "enabled", "disabled");
}

void HCShading::Track(const TKList<TKString>& params, int)
{
    int on = -1;
    std::int64_t x = -1, y = -1;
    for (std::uint64_t i = 0; i < params.Count(); ++i) {
        const TKString& word = *params.Get(i);
        if (is(word, "on")) {
            on = 1;
            continue;
        }
        if (is(word, "off")) {
            on = 0;
            continue;
        }
        const std::vector<NamedItem> items = namedItems(word);
        if (items.empty()) {
            Help(params, 0);
            return;
        }
        // Items past the second are ignored.
        for (std::size_t k = 0; k < items.size() && k < 2; ++k) {
            const NamedItem& item = items[k];
            const bool isX = is(item.name, "x");
            if (!isX && !is(item.name, "y")) {
                Help(params, 0);
                return;
            }
            if (item.parsed)
                (isX ? x : y) = item.value;
        }
    }
    if (on >= 0)
        mIsTrackEnabled = std::uint32_t(on);
    if (x >= 0)
        mTrackX = std::uint32_t(x);
    if (y >= 0)
        mTrackY = std::uint32_t(y);
    std::ostringstream text;
    text << "Track is " << (mIsTrackEnabled.load() != 0 ? "on" : "off") << " at pos={x=" << mTrackX.load()
         << ",y=" << mTrackY.load() << "}";
    reply(text.str());
}

void HCShading::Histogram(const TKList<TKString>& params, int)
{
    int value = -1;
    for (std::uint64_t i = 0; i < params.Count(); ++i) {
        const TKString& word = *params.Get(i);
        if (is(word, "default") || is(word, "0")) {
            value = HCShadingHistogram::eHistogram_Default;
        } else if (is(word, "exact") || is(word, "1")) {
            value = HCShadingHistogram::eHistogram_Exact;
        } else if (is(word, "fast") || is(word, "2")) {
            value = HCShadingHistogram::eHistogram_Fast;
        } else {
            Help(params, 0);
            return;
        }
    }
    if (value >= 0) {
        mHistogramType = value;
        if (mCamera.IsConnected())
            RequestSetup(kSetupWhite | kSetupShaderInfo);
    }
    reply(std::string(histogramWord(mHistogramType.load())) + " histogram algorith is enabled");
}

void HCShading::Print(const TKList<TKString>& params, int level)
{
    if (!HCDebugOn(eHCDebugInfo))
        return;
    const auto line = [](auto&&... parts) {
        std::ostringstream text;
        (text << ... << parts);
        return TKString(text.str().c_str());
    };
    PrintLine(level, line("HCShading@", static_cast<const void*>(this), "/",
                          static_cast<const void*>(static_cast<const HCDebug*>(this)), "={"));
    HCDebug::Print(params, level + 1);
    const int in = level + 1;
    // The setup is shown only while no step and no rebuild has it: the
    // console must not wait for them (a rebuild may wait for the console to
    // register a memory object).
    const std::unique_lock<std::mutex> setup(mSetupLock, std::try_to_lock);
    if (!setup.owns_lock() || mStepRunning) {
        PrintLine(in, "(the setup is in use)");
        PrintLine(level, "}");
        return;
    }
    PrintLine(in, line("mCamera=", static_cast<const void*>(&mCamera), ","));
    PrintLine(in, line("mIsConnected=", mIsConnected, ","));
    PrintLine(in, line("mCorrection=", static_cast<const void*>(&mCorrection), ","));
    PrintLine(in, line("mShadingState=", mShadingState, ","));
    PrintLine(in, line("mWidth=", mWidth, ","));
    PrintLine(in, line("mHeight=", mHeight, ","));
    PrintLine(in, line("mDepth=", mDepth, ","));
    const TKList<HCBlackShadingData>& data = mBlackShadingDatas.GetData();
    PrintLine(in, line("mBlackShadingDatas[", data.Count(), "]={"));
    for (std::uint64_t i = 0; i < data.Count(); ++i) {
        const HCBlackShadingData& datum = *data.Get(i);
        if (datum.GetType() == HCBlackShadingData::kBST_BlackRefImage)
            PrintLine(in + 1, line("{type=", datum.GetType(), ",image=", static_cast<const void*>(datum.GetImage()),
                                   ",},"));
        else
            PrintLine(in + 1, line("{type=", datum.GetType(), ",offset=", datum.GetOffset(), ",},"));
    }
    PrintLine(in, "},");
    PrintStruct("mShaderInfo", GetShaderInfo(), in);
    PrintLine(in, line("mWhiteRef=", static_cast<const void*>(mWhiteRef), ","));
    PrintLine(in, line("mWhiteRef99={", mWhiteRef99[0], ",", mWhiteRef99[1], ",", mWhiteRef99[2], ",",
                       mWhiteRef99[3], ",},"));
    PrintLine(in, line("mIntegrationTime=", mIntegrationTime, ","));
    const auto* const luts = static_cast<const std::uint16_t*>(mLinearizationLUTMemory.Buffer());
    const std::uint64_t count = luts != nullptr ? mLinearizationLUTMemory.Size() / 8 : 0;
    PrintLine(in, line("mLinearizationLUT={", static_cast<const void*>(luts), ",",
                       static_cast<const void*>(luts ? luts + count : nullptr), ",",
                       static_cast<const void*>(luts ? luts + 2 * count : nullptr), ",",
                       static_cast<const void*>(luts ? luts + 3 * count : nullptr), ",},"));
    PrintLine(in, line("mIsLinearizationEnabled=", mIsLinearizationEnabled.load(), ","));
    PrintLine(in, line("mIsShadingEnabled=", mIsShadingEnabled.load(), ","));
    PrintLine(in, line("mIsTrackEnabled=", mIsTrackEnabled.load(), ","));
    PrintLine(in, line("mTrackPos={x=", mTrackX.load(), ",y=", mTrackY.load(), "},"));
    PrintLine(in, line("mIsProgressEnabled=", mIsProgressEnabled.load(), ","));
    PrintLine(in, line("mHistogramType=", histogramName(mHistogramType.load()), ","));
    PrintLine(in, line("mMinSize=", mMinSize, ","));
    PrintLine(in, line("mOptSize=", mOptSize, ","));
    PrintLine(in, line("mMaxSize=", mMaxSize, ","));
    PrintLine(level, "}");
}
