// An interpolation interface that records the operations the facades call
// (name and id) and runs none of them, so that tests can check which
// operation and id each facade entry point reaches and which parameter
// values it pushed.
#pragma once

#include "HalmoInterpolationsInterface1.h"

#include <algorithm>
#include <string>
#include <vector>

namespace darkroom_test {

class FacadeRecorder : public HalmoInterpolationsInterface1
{
public:
    using HalmoInterpolationsInterface1::BinningInterpolation;
    using HalmoInterpolationsInterface1::BlemishKorrektur;
    using HalmoInterpolationsInterface1::BlinkerSuchen;
    using HalmoInterpolationsInterface1::RauschBlinkerMarkieren;
    using HalmoInterpolationsInterface1::RGBAbtastung;
    using HalmoInterpolationsInterface1::RGBBlemishKorrektur;
    using HalmoInterpolationsInterface1::SchaerfeFilter;

    std::vector<std::string> calls;
    // Points the recorded blinker search puts into its list, pass by pass
    // (the last count repeats).
    std::vector<int> blinkersPerPass{0};
    // Block 251 int 9 as each search saw it.
    std::vector<int> searchValue9;
    // The columns of the list the column correction was given.
    std::vector<int> columnsListed;
    int noiseResult = 0;

    int SchaerfeFilter(int id, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                       CI2Matrix*) override
    {
        return Record("SchaerfeFilter", id);
    }
    int FarbEntsaettigung(int id, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override
    {
        return Record("FarbEntsaettigung", id);
    }
    int RGBDynamikanpassung(int id, int, CI2Matrix*, CI2Matrix*, CI2Matrix*) override
    {
        return Record("RGBDynamikanpassung", id);
    }
    int SiebMoireFilter(int id, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                        CI2Matrix*) override
    {
        return Record("SiebMoireFilter", id);
    }
    int BandpassMoireFilter(int id, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                            CI2Matrix*) override
    {
        return Record("BandpassMoireFilter", id);
    }
    int SigmaMoireFilter(int id, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override
    {
        return Record("SigmaMoireFilter", id);
    }
    int FarbtonGlaettung(int id, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override
    {
        return Record("FarbtonGlaettung", id);
    }
    int BinningInterpolation(int id, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override
    {
        return Record("BinningInterpolation", id);
    }
    int BinningInterpolationOhneSubsampling(int id, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override
    {
        return Record("BinningInterpolationOhneSubsampling", id);
    }
    int BinningCreate(int id, CI2Matrix*, CI2Matrix*) override { return Record("BinningCreate", id); }
    int BinningActivateBlemishKorrektur(CBlemishPixel2* list) override
    {
        return Record(list ? "BinningActivateBlemishKorrektur on" : "BinningActivateBlemishKorrektur off", 0);
    }
    int Entschmierung(int id, CI2Matrix*) override { return Record("Entschmierung", id); }
    int KodakEntschmierung(int id, CI2Matrix*) override { return Record("KodakEntschmierung", id); }
    int BinningEntschmierung(int id, CI2Matrix*) override { return Record("BinningEntschmierung", id); }
    int KodakBinningEntschmierung(int id, CI2Matrix*) override { return Record("KodakBinningEntschmierung", id); }
    int Destitch(int id, CI2Matrix*) override { return Record("Destitch", id); }
    int RGBAbtastung(int id, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override
    {
        return Record("RGBAbtastung", id);
    }
    int TiefpassGlaettung(int id, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override
    {
        return Record("TiefpassGlaettung", id);
    }
    int UnterAbtastung(int id, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override
    {
        return Record("UnterAbtastung", id);
    }
    int BlemishKorrektur(int id, CI2Matrix*, CBlemishPixel2*) override { return Record("BlemishKorrektur", id); }
    int BlemishKorrekturSpalte(int id, int, int, CI2Matrix*, CBlemishPixel2*) override
    {
        return Record("BlemishKorrekturSpalte", id);
    }
    int BlemishKorrekturSpalte2(int id, int, int, CI2Matrix*, CBlemishPixel2* list) override
    {
        columnsListed.clear();
        for (int i = 0; i < list->Spaltendefekte; ++i)
            columnsListed.push_back(list->SDV->V[static_cast<std::size_t>(i)].snr);
        return Record("BlemishKorrekturSpalte2", id);
    }
    int RauschFilterBM(int id, CBereich_Offset*, CI2Matrix*, CI2Matrix*) override
    {
        Record("RauschFilterBM", id);
        return noiseResult;
    }
    int RGBBlemishKorrektur(int id, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*) override
    {
        return Record("RGBBlemishKorrektur", id);
    }
    int RGBBlemishKorrektur(int id, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*) override
    {
        return Record("RGBBlemishKorrektur shot", id);
    }
    int BlinkerSuchen(int id, CI2Matrix*, CBlemishPixel2* list) override { return Search("BlinkerSuchen", id, list); }
    int BlinkerSuchen(int id, CBereich*, CI2Matrix*, CBlemishPixel2* list) override
    {
        return Search("BlinkerSuchen region", id, list);
    }
    int BlinkerSuchen(int id, CI2Matrix*, CI2Matrix*) override { return Record("BlinkerSuchen buffer", id); }
    int BlinkerSuchen(int id, CBereich*, CI2Matrix*, CI2Matrix*) override
    {
        return Record("BlinkerSuchen region buffer", id);
    }
    int BlinkerSuchen4Shot(int id, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override
    {
        return Record("BlinkerSuchen4Shot", id);
    }
    int BlinkerExtraktion(int id, CI2Matrix*, CBlemishPixel2*, int, int) override
    {
        return Record("BlinkerExtraktion", id);
    }
    int RauschBlinkerMarkieren(int id, CI2Matrix*, CI4Matrix*) override { return Record("RauschBlinkerMarkieren", id); }
    int RauschBlinkerMarkieren(int id, CI2Matrix*, CI2Matrix*, CI4Matrix*) override
    {
        return Record("RauschBlinkerMarkieren two", id);
    }
    int RauschBlinkerKorrigieren(int id, CI2Matrix*, CI4Matrix*) override
    {
        return Record("RauschBlinkerKorrigieren", id);
    }

private:
    int Record(const char* name, int id)
    {
        calls.push_back(std::string(name) + " " + std::to_string(id));
        return 0;
    }
    int Search(const char* name, int id, CBlemishPixel2* list)
    {
        int ints[64] = {};
        double doubles[32] = {};
        GetParameter(251, ints, doubles);
        searchValue9.push_back(ints[9]);
        const std::size_t pass = std::min(searchValue9.size() - 1, blinkersPerPass.size() - 1);
        list->Punktdefekte = blinkersPerPass[pass];
        return Record(name, id);
    }
};

}  // namespace darkroom_test
