// Progress monitor: counts work in units, calls a registered callback every
// few units, and stops the running work by throwing its abort code as an int
// when the callback returns non-zero. Owners set the total, the interval and
// the contexts directly.
#pragma once

#include "DarkroomExport.h"

#include <cstdint>

class DARKROOM_EXPORT AblaufUeberwachung
{
public:
    using CountMsg = int (*)(int done, int total);
    using CountMsgmC = int (*)(int done, int total, unsigned long context);
    using CountMsgmCV = int (*)(int done, int total, void* context);

    explicit AblaufUeberwachung(int abortCode);
    virtual ~AblaufUeberwachung();

    // Pixel rest and units done to 0. Returns 1.
    virtual int ResetCounter();
    // Counts work pixels; calls the callback when at least one unit was added
    // and the units done are a multiple of the interval; throws AbortCode when
    // it answers non-zero. Returns 1, or -1 without counting when the pixels
    // per unit or the interval are below 1.
    virtual int UpdatePixelCounter(int work);
    // New unit size; the pending pixels are rescaled to it. Returns 1, or -1
    // and changes nothing for a size below 1.
    virtual int SetSendCountIntervall(int pixelsPerUnit);
    // Brings the units done to the total and reports that once. Returns 1, or
    // -1 when the interval is below 1.
    virtual int CompleteMonitoring();
    // Register the callback of mode 1, 2 or 3; null switches callbacks off.
    virtual int SetCountMsg(void* callback);
    virtual int SetCountMsgmC(void* callback);
    virtual int SetCountMsgmCV(void* callback);
    // Counts work as UpdatePixelCounter; when the callback asks to stop, the
    // owner's clean-up runs before the abort code leaves (an algorithm that
    // counts on a monitor of its own frees its work planes this way).
    template <typename CleanUp>
    int UpdatePixelCounter(int work, CleanUp&& cleanUp)
    {
        try {
            return UpdatePixelCounter(work);
        } catch (int) {
            cleanUp();
            throw;
        }
    }
    // Begins a run of an algorithm that counts on its own monitor: the pixel
    // rest takes the start rest, so that a count carried over from an earlier
    // call (an image processed in stripes) goes on. Returns 1.
    int StartRun();

    int AbortCode;
    int PixelRest;
    int PixelsPerUnit;
    int UnitsDone;
    int UnitsTotal;
    int CallbackInterval;
    std::uint64_t IntContext;
    void* PointerContext;
    int Mode;
    CountMsg Callback1;
    CountMsgmC Callback2;
    CountMsgmCV Callback3;
    // The pixel rest that StartRun sets; 0.
    int StartRest;

private:
    void Report();
};
