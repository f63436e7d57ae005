// A node of a directed graph of linked objects. Each link has a fixed number
// of numbered input slots, each holding another link (and one hold on it), and
// a growing list of output links, the links that use it as an input (not
// held). A change (SetAltered) runs down the graph to everything computed from
// the link; changes are held back while the link sleeps and become one change
// when it wakes. Signals travel up (SignalToInput) or down (SignalToOutput);
// the signal 'PRNT' prints the graph through a process-wide callback.
//
// The walks over the slots take a snapshot of a few slots at a time under the
// link's lock, into a buffer on the stack, and hold the links of the snapshot
// while they are called; they allocate nothing and take no lock while they
// call other links.
#pragma once

#include "TKExport.h"
#include "TKFourCC.h"
#include "TKObject.h"

#include <cstdint>

class TK_EXPORT TKLink : public TKObject {
public:
    static constexpr std::uint32_t kPrintSignal = tk_fourcc("PRNT");
    static constexpr std::uint32_t kNoInput = 0xFFFFFFFFu;

    TKLink(std::uint32_t inputs, bool autoDestroy);
    // Has the other link's input slots, connected to the same inputs; no
    // outputs, awake.
    TKLink(const TKLink& other);
    TKLink& operator=(const TKLink&) = delete;
    ~TKLink() override;

    virtual void SetAltered();
    virtual void SignalToInput(std::uint32_t signal, void* data);
    virtual void SignalToOutput(std::uint32_t signal, void* data);
    // Called before an input slot changes; does nothing here.
    virtual void WillReplaceInput(TKLink* oldInput, TKLink* newInput, std::uint32_t slot);
    // By default SetAltered.
    virtual void InputChanged(TKLink* input);
    // Calls the diagnostic callback, if one is set.
    virtual void PrintDiagnosticInfo(std::uint32_t depth);

    std::uint32_t GetNumInputs() const;
    std::uint32_t GetNumOutputs() const;
    // A slot not below the input count throws std::out_of_range.
    TKLink* GetInputLink(std::uint32_t slot) const;
    std::uint32_t GetInputIndex(TKLink* link) const;
    void SetInputLink(TKLink* input, std::uint32_t slot);
    // Connects this link's still empty input slots to the other's inputs of
    // the same numbers; calls no hook.
    void CopyInputs(const TKLink& other);
    // Called by the link that takes this one as input.
    void SetOutput(TKLink* output);
    // Empties every slot holding the link, releasing nothing.
    void Detach(TKLink* link);
    void Sleep(bool asleep);
    void PrintInputList();
    void PrintOutputList();
    std::uint32_t GetOutputCapacity() const;
    // A name for diagnostics, set by subclasses (not copied; null until set).
    void SetDiagnosticName(const char* name) { mDiagnosticName = name; }
    const char* GetDiagnosticName() const { return mDiagnosticName; }

    static void SetDiagnosticInfoCallback(void (*callback)(const TKLink*, std::uint32_t));

private:
    static constexpr std::uint32_t kAsleep = 1;
    static constexpr std::uint32_t kAlteredAsleep = 2;

    enum class Side { Inputs, Outputs };
    template <typename Visit>
    void Walk(Side side, Visit visit);
    void Signal(Side side, std::uint32_t signal, void* data);
    // Makes a slot array of the given output capacity holding the inputs and
    // the outputs in use, in their order, from the front.
    void Reshape(std::uint32_t capacity);
    void CheckSlot(std::uint32_t slot) const;

    std::uint32_t mInputCount;
    std::uint32_t mOutputCapacity;
    TKLink** mSlots;
    std::int32_t mSleepDepth;
    mutable TKCriticalSection mLinkLock;
    const char* mDiagnosticName = nullptr;
};
