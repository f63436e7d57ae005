// Maps every sample of its input through a look-up table, channel by
// channel, 8 or 16 bits in and out. The table is a linked resource (input
// slot 1), so its changes reach the operator like any input change; it is
// locked for the whole of a tile request, so pages read it without a lock.
#pragma once

#include "ImgMonadicOp.h"

class ImgLutArray;

class ImgLutOp : public ImgMonadicOp {
public:
    // No table: the input passes through until one is set.
    ImgLutOp();
    explicit ImgLutOp(ImgLutArray* lut);
    ImgLutOp(ImgLutArray* lut, ImgImage* input);
    ~ImgLutOp() override;
    ImgLutOp(const ImgLutOp&) = delete;
    ImgLutOp& operator=(const ImgLutOp&) = delete;

    // The table stays the caller's; an owned one before it is deleted.
    void SetLut(ImgLutArray* lut);
    ImgLutArray* GetLut() const { return mLut; }
    void Free();
    // Throws std::invalid_argument when the table does not fit the input.
    void TestCompatibility(ImgImage* input);

    void OnBeginGetTile() override;
    void OnEndGetTile() override;
    void ImageChanged(ImgImage* image, std::uint32_t slot) override;
    void ResourceChanged(TKLink* link, std::uint32_t slot) override;
    void ProcessPage(ImgPage& input, ImgPage& output) override;

protected:
    // Only for the operator's own ProcessPage: a derived operator may
    // replace it.
    bool ReadsInPlace() const override;
    void ProcessRows(const ImgSampleRows& input, ImgPage& output) override;
    // Links a table the operator owns.
    void AdoptLut(ImgLutArray* lut);

    ImgLutArray* mLut = nullptr;
    bool mOwnsLut = true;

private:
    void ReplaceLut(ImgLutArray* lut, bool owned);
};
