// A fixture for the tests of black-data choice and shading dispatch: black
// reference images of given integration times, offsets, and correction data
// of an image at a time holding them, all released after the test.
#pragma once

#include "HCCorrectionData.h"
#include "HCImage.h"
#include "HCLogCapture.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "HCShadingSelection.h"

#include <gtest/gtest.h>

#include <vector>

// A black datum of a test: an offset, or a black reference taken at `time`
// seconds.
struct Black {
    bool isOffset;
    double time;
};
inline Black Ref(double time) { return Black{false, time}; }
inline Black Off() { return Black{true, 0.0}; }

class BlackDataFixture : public LogCapture {
protected:
    void SetUp() override
    {
        HCMemoryMgr::DestroyInstance();
        LogCapture::SetUp();
    }
    void TearDown() override
    {
        for (HCCorrectionData* data : mDatas)
            data->Release();
        for (HCImage* image : mImages)
            image->Release();
        HCMemoryMgr::DestroyInstance();
        LogCapture::TearDown();
    }

    HCImage* Image(double time, int type = HCImage::kTypeBlackRef)
    {
        HCMemoryIF* const memory = HCMemoryMgr::GetInstance().Get(16, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
        memory->SetValid();
        memory->Unlock();
        auto* const image = new HCImage(*memory, type);
        memory->Release();
        HCRawImage_v1 raw = image->GetRawImage();
        raw.MetaData.IntegrationTime = time;
        image->SetRawImage(raw);
        mImages.push_back(image);
        return image;
    }
    // Correction data of an image at `time` with the black data; offsets
    // count up from 100 so that each is its own datum.
    HCCorrectionData* Data(double time, const std::vector<Black>& blacks)
    {
        auto* const data = new HCCorrectionData;
        mDatas.push_back(data);
        data->SetImage(Image(time, HCImage::kTypeImage));
        std::uint16_t offset = 100;
        for (const Black& black : blacks) {
            if (black.isOffset)
                data->AddBlackOffsetValue(offset++);
            else
                data->AddBlackRefImage(*Image(black.time));
        }
        return data;
    }
    // The data in use as times, an offset written as -1.
    static std::vector<double> Times(const HCShadingSelection& selection)
    {
        std::vector<double> times;
        for (std::uint64_t i = 0; i < selection.GetData().Count(); ++i) {
            const HCBlackShadingData& datum = *selection.GetData().Get(i);
            times.push_back(datum.GetType() == HCBlackShadingData::kBST_BlackOffsetValue
                                ? -1.0
                                : HCShadingSelection::IntegrationTime(datum));
        }
        return times;
    }

    std::vector<HCCorrectionData*> mDatas;
    std::vector<HCImage*> mImages;
};
