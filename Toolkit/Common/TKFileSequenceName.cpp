#include "TKFileSequenceName.h"

#include "TKFileNameRules.h"
#include "XErr.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace {

constexpr const char* kSourceFile = "Toolkit/Common/TKFileSequenceName";
constexpr std::size_t kMaxUnitsBeforeSuffix = 252; // room left for "_1" in 255 units

bool isDigit(char16_t unit) { return unit < 256 && std::isdigit(int(unit)) != 0; }

// Whether the name ends in "_" and at least one digit.
bool endsInNumber(const std::u16string& units)
{
    std::size_t start = units.size();
    while (start > 0 && isDigit(units[start - 1]))
        --start;
    return start < units.size() && start > 0 && units[start - 1] == u'_';
}

TKString text(const std::u16string& units, std::size_t first, std::size_t end)
{
    TKString result;
    result.SetCharacters(end - first, reinterpret_cast<const unsigned short*>(units.data() + first));
    return result;
}

} // namespace

TKFileSequenceName::TKFileSequenceName(const TKString& name, bool appendNumber) : mCounter(0)
{
    SetName(name, appendNumber);
}

void TKFileSequenceName::SetName(const TKString& name, bool appendNumber)
{
    TK_ASSERT(name.GetLength() < 256, kSourceFile);
    TKUniStr255 record;
    record = name;
    std::u16string units(reinterpret_cast<const char16_t*>(record.unicode), record.length);
    const bool dots = units == u"." || units == u"..";

    if (appendNumber && !endsInNumber(units) && units.size() <= kMaxUnitsBeforeSuffix)
        units += u"_1";
    if (dots) {
        units[0] = u'_';
        if (units.size() > 1)
            units[1] = u'_';
    }
    for (char16_t& unit : units)
        if (tk_is_forbidden_in_file_name(unit))
            unit = u'_';
    mName = text(units, 0, units.size());

    std::size_t lastDigit = units.size();
    for (std::size_t i = units.size(); i > 0; --i)
        if (isDigit(units[i - 1])) {
            lastDigit = i - 1;
            break;
        }
    if (lastDigit == units.size() || lastDigit == 0) {
        mPrefix = mName;
        mNumberText = "0";
        mSuffix.Clear();
    } else {
        std::size_t first = lastDigit;
        while (first > 0 && isDigit(units[first - 1]))
            --first;
        mPrefix = text(units, 0, first);
        mNumberText = text(units, first, lastDigit + 1);
        mSuffix = text(units, lastDigit + 1, units.size());
    }
    mCounter = mNumberText.GetIntValue();
    mFormat = TKString(("%0" + std::to_string(mNumberText.GetLength()) + "d").c_str());
}

void TKFileSequenceName::SetNumber(int number)
{
    mCounter = number;
    mNumberText.SetIntValue(mCounter, &mFormat);
}

TKString TKFileSequenceName::NextName(TKString* name)
{
    // Counting past the largest int wraps instead of overflowing.
    mCounter = int(std::uint32_t(mCounter) + 1u);
    mNumberText.SetIntValue(mCounter, &mFormat);
    mName = mPrefix + mNumberText + mSuffix;
    if (name != nullptr)
        *name = mName;
    return mName;
}

TKString TKFileSequenceName::PeekName(TKString* name) const
{
    if (name != nullptr)
        *name = mName;
    return mName;
}
