// A bound camera plug-in: the C functions every camera plug-in exports, and
// the typed calls that build a fresh QVPData record for each request. Back and
// body plug-ins add their own entries (CCBackPlugIn, CCBodyPlugIn).
//
// The typed calls are generic over the rows of CCDataItems.h. A scalar value
// crosses through the caller's variable, which the plug-in may write also
// when it fails; records, strings and descriptions reach the caller only on
// status 0. The calls hold no lock; the camera serialises what needs it.
#pragma once

#include "CCDataItems.h"
#include "CCExport.h"
#include "CCRecords.h"
#include "CameraPlugInEntries.h"
#include "TKString.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class TKPlugin;

class CC_EXPORT CCPlugIn {
public:
    // The entries common to back and body plug-ins, in binding order.
    struct CommonEntries {
        PIGetSupportedDataVersionFn GetSupportedDataVersion = nullptr;
        PIHasDataFn HasData = nullptr;
        PIDataFn SetData = nullptr;
        PIDataFn GetData = nullptr;
        PIExitFn Exit = nullptr;
        PICaptureFn Capture = nullptr;
        PIDataFn DeleteData = nullptr; // optional
    };

    // Binds the common entries of a loaded bundle and owns it from then on.
    // Throws std::logic_error "Incomplete PlugIn" when a required one is
    // missing; the bundle is then released with the exception.
    explicit CCPlugIn(std::unique_ptr<TKPlugin> bundle);
    CCPlugIn(const CCPlugIn&) = delete;
    CCPlugIn& operator=(const CCPlugIn&) = delete;
    // Calls the plug-in's Exit, then unloads the bundle.
    virtual ~CCPlugIn();

    // The bundle's path as text; empty for the built-in body.
    const TKString& GetPathText() const { return mPathText; }

    UInt32 GetSupportedDataVersion(QVPHandle handle, TKType id, TKType subId) const;
    bool HasData(QVPHandle handle, TKType id, TKType subId) const;
    TKStatus SetData(QVPHandle handle, QVPData* data, QVPProgress* progress, void* user) const;
    TKStatus GetData(QVPHandle handle, QVPData* data, QVPProgress* progress, void* user) const;
    TKStatus DeleteData(QVPHandle handle, QVPData* data, QVPProgress* progress, void* user) const;
    TKStatus Capture(QVPHandle handle, UInt32 value) const;

    // Plug-in level ('PTYP', 'NTYP', 'PNAM').
    bool GetPlugInType(UInt32* type, UInt32 index) const;
    // 'NTYP'; when it fails, 1 if 'PTYP' at index 0 answers, else 0.
    UInt32 GetNumPlugInTypes() const;
    bool GetPlugInName(TKString& name, UInt32 index) const;

    // A scalar value at a row, read into or taken from the caller's variable.
    template <class T>
    TKStatus Get(QVPHandle handle, CCDataItem<T> item, T* value, UInt64 index = 0) const;
    template <class T>
    TKStatus Set(QVPHandle handle, CCDataItem<T> item, T value, UInt64 index = 0) const;
    // A set without data.
    TKStatus Send(QVPHandle handle, CCCommand command, UInt64 index = 0) const;
    // A counted string; the text is set only on status 0.
    TKStatus GetString(QVPHandle handle, CCDataItem<PIString> item, TKString& text, UInt64 index = 0) const;
    // A record read into a zeroed local copy and handed out only on status 0.
    template <class Record>
    TKStatus GetRecord(QVPHandle handle, TKType id, TKType subId, Record& record, UInt64 index = 0) const;

    // 'MTBO': the body's metadata, or that recorded with a stored image.
    TKStatus GetBodyMetaData(QVPHandle handle, CCBodyMetaData* meta, UInt64 imageID = 0) const;

    // The operations of a described list ('NUMB', 'DESC', 'VALU' with
    // 'INDX', 'INDX', 'FEAT', 'GRAD').
    template <class V>
    TKStatus GetNumDescs(QVPHandle handle, const CCListProperty<V>& property, UInt32* count) const;
    template <class V>
    TKStatus GetDescByIndex(QVPHandle handle, const CCListProperty<V>& property, UInt32 index, V* value,
                            TKString& text) const;
    // 'VALU', then, when that answers and index is not null, 'INDX' into it;
    // the status of the last question.
    template <class V>
    TKStatus GetValue(QVPHandle handle, const CCListProperty<V>& property, V* value, UInt32* index) const;
    template <class V>
    TKStatus SetValue(QVPHandle handle, const CCListProperty<V>& property, V value) const;
    template <class V>
    TKStatus SetValueByIndex(QVPHandle handle, const CCListProperty<V>& property, UInt32 index) const;
    // The plug-in's text for a value ('DEVA', plug-in level, with the given
    // index: the type for back plug-ins, 0 for body plug-ins).
    template <class V>
    TKStatus GetDescByValue(const CCListProperty<V>& property, UInt64 index, V value, TKString& text) const;

    // Focus mode 0 to 2 and status 0 to 6 cross; other answers leave the
    // caller's value as it was, and a mode outside 0 to 2 is sent as 0.
    TKStatus GetFocusMode(QVPHandle handle, UInt32* mode) const;
    TKStatus SetFocusMode(QVPHandle handle, UInt32 mode) const;
    TKStatus GetFocusStatus(QVPHandle handle, UInt32* status) const;
    // The three counters of 'SHUT'/'SHCO', written only on status 0.
    TKStatus GetShutterCounter(QVPHandle handle, UInt32* released, UInt32* serviceAt, UInt32* rated) const;
    // Only -1, 0 and +1 (a move) and 1 to 4 (a step) are defined; other
    // values are refused with -50 and nothing is sent.
    TKStatus SetDistanceMove(QVPHandle handle, SInt32 direction) const;
    TKStatus SetDistanceSteps(QVPHandle handle, UInt32 step) const;

protected:
    // The built-in body's entries, without a bundle.
    explicit CCPlugIn(const CommonEntries& builtIn);

    // Calls an optional entry, or answers `missing` when the bundle lacks it.
    template <class Fn, class... Args>
    static TKStatus CallOptional(Fn entry, TKStatus missing, Args... args)
    {
        return entry ? entry(args...) : missing;
    }

    // The address of an export, null when the bundle lacks it or there is none.
    void* Resolve(const char* name) const;

    // Resolves `name` into `slot`; a missing required name is added to
    // `missing`.
    template <class Fn>
    void Bind(Fn& slot, const char* name, bool required, std::vector<std::string>& missing) const
    {
        slot = reinterpret_cast<Fn>(Resolve(name));
        if (required && slot == nullptr)
            missing.emplace_back(name);
    }

    // When required exports are missing: logs which (channel 0), then logs
    // and throws std::logic_error with the message.
    void RefuseIfMissing(const std::vector<std::string>& missing, const char* function, const char* message,
                         const char* file) const;

    // Build a fresh record (version 1) around the caller's buffer and call
    // GetData or SetData with null progress and user.
    TKStatus RequestGet(QVPHandle handle, TKType id, TKType subId, UInt64 index, void* data, UInt64 length) const;
    TKStatus RequestSet(QVPHandle handle, TKType id, TKType subId, UInt64 index, void* data, UInt64 length) const;

private:
    static TKStatus Request(PIDataFn entry, QVPHandle handle, TKType id, TKType subId, UInt64 index, void* data,
                            UInt64 length);

    CommonEntries mEntries;
    std::unique_ptr<TKPlugin> mBundle;
    TKString mPathText;
};

namespace CCWire {
// How a value type crosses: as itself, or a bool as one byte.
template <class T>
struct Form {
    using type = T;
    static type To(T value) { return value; }
    static T From(type wire) { return wire; }
};
template <>
struct Form<bool> {
    using type = UInt8;
    static type To(bool value) { return value ? 1 : 0; }
    static bool From(type wire) { return wire != 0; }
};
} // namespace CCWire

template <class T>
TKStatus CCPlugIn::Get(QVPHandle handle, CCDataItem<T> item, T* value, UInt64 index) const
{
    using Form = CCWire::Form<T>;
    typename Form::type wire = Form::To(*value);
    const TKStatus status = RequestGet(handle, item.id, item.sub, index, &wire, sizeof wire);
    *value = Form::From(wire);
    return status;
}

template <class T>
TKStatus CCPlugIn::Set(QVPHandle handle, CCDataItem<T> item, T value, UInt64 index) const
{
    using Form = CCWire::Form<T>;
    typename Form::type wire = Form::To(value);
    return RequestSet(handle, item.id, item.sub, index, &wire, sizeof wire);
}

template <class Record>
TKStatus CCPlugIn::GetRecord(QVPHandle handle, TKType id, TKType subId, Record& record, UInt64 index) const
{
    Record local{};
    const TKStatus status = RequestGet(handle, id, subId, index, &local, sizeof local);
    if (status == eQVP_NoError)
        record = local;
    return status;
}

template <class V>
TKStatus CCPlugIn::GetNumDescs(QVPHandle handle, const CCListProperty<V>& property, UInt32* count) const
{
    return Get(handle, property.Count(), count);
}

template <class V>
TKStatus CCPlugIn::GetDescByIndex(QVPHandle handle, const CCListProperty<V>& property, UInt32 index, V* value,
                                  TKString& text) const
{
    PIDescription description{};
    const TKStatus status = GetRecord(handle, property.id, eDescSubTag, description, index);
    if (status == eQVP_NoError) {
        if constexpr (std::is_same_v<V, TKURat32_t>)
            *value = description.value.rational;
        else
            *value = description.value.number;
        text = CCStringFromPI(description.text);
    }
    return status;
}

template <class V>
TKStatus CCPlugIn::GetValue(QVPHandle handle, const CCListProperty<V>& property, V* value, UInt32* index) const
{
    const TKStatus status = Get(handle, property.Value(), value);
    if (status != eQVP_NoError || index == nullptr)
        return status;
    return Get(handle, property.Index(), index);
}

template <class V>
TKStatus CCPlugIn::SetValue(QVPHandle handle, const CCListProperty<V>& property, V value) const
{
    return Set(handle, property.Value(), value);
}

template <class V>
TKStatus CCPlugIn::SetValueByIndex(QVPHandle handle, const CCListProperty<V>& property, UInt32 index) const
{
    return Set(handle, property.Index(), index);
}

template <class V>
TKStatus CCPlugIn::GetDescByValue(const CCListProperty<V>& property, UInt64 index, V value, TKString& text) const
{
    PIDescription description{};
    if constexpr (std::is_same_v<V, TKURat32_t>)
        description.value.rational = value;
    else
        description.value.number = value;
    const TKStatus status = RequestGet(nullptr, property.id, eDescByValueSubTag, index, &description, sizeof description);
    if (status == eQVP_NoError)
        text = CCStringFromPI(description.text);
    return status;
}
