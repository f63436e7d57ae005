#include "TKString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iconv.h>
#include <string>

namespace {

std::string text(const TKString& s)
{
    const char* c = s.GetCString(kTKEncodingUTF8);
    return c ? c : "<unconvertible>";
}

TKString fromUnits(std::u16string units)
{
    TKString s;
    s.SetCharacters(units.size(), reinterpret_cast<const unsigned short*>(units.data()));
    return s;
}

} // namespace

TEST(TKString, NumberConstructorsAndIntFormats)
{
    EXPECT_EQ(text(TKString(42)), "42");
    EXPECT_EQ(text(TKString(short(-7))), "-7");
    EXPECT_EQ(text(TKString(static_cast<unsigned short>(65535))), "65535");
    EXPECT_EQ(text(TKString(4294967295u)), "4294967295");
    EXPECT_EQ(text(TKString(18446744073709551615ull)), "18446744073709551615");
    EXPECT_EQ(text(TKString(-9223372036854775807ll)), "-9223372036854775807");
    EXPECT_EQ(text(TKString(12ul)), "12");

    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"%03d", "007"},      {"[%x]", "[7]"},    {"100%% %i", "100% 7"},
        // Formats that could read arguments that are not there fall back to "%d".
        {"%s", "7"},          {"%d %d", "7"},     {"%n", "7"},      {"%ld", "7"},
        {"no conversion", "7"}, {"%*d", "7"},
    };
    for (const auto& c : cases) {
        TKString s;
        const TKString format(c.format);
        s.SetIntValue(7, &format);
        EXPECT_EQ(text(s), c.expected) << c.format;
    }
    TKString plain;
    plain.SetIntValue(7);
    EXPECT_EQ(text(plain), "7");
}

TEST(TKString, SubStringTakesInclusiveRangeAndMayTargetItself)
{
    const TKString abc("abc");
    TKString out;
    abc.GetSubString(0, 0, out);
    EXPECT_EQ(text(out), "a");
    abc.GetSubString(1, 100, out);
    EXPECT_EQ(text(out), "bc");
    abc.GetSubString(5, 9, out);
    EXPECT_EQ(text(out), "");
    TKString self("abc");
    self.GetSubString(1, 1, self);
    EXPECT_EQ(text(self), "b");
}

TEST(TKString, ComparisonIsCanonicalAndOptionallyCaseless)
{
    const TKString precomposed = fromUnits(u"caf\u00e9");
    const TKString decomposed = fromUnits(u"cafe\u0301");
    EXPECT_TRUE(precomposed == decomposed);
    EXPECT_FALSE(TKString("abc") == TKString("ABC"));
    EXPECT_EQ(TKString("abc").Compare(TKString("ABC"), true), 0);
    EXPECT_NE(TKString("abc").Compare(TKString("ABC"), false), 0);
    EXPECT_TRUE(TKString("abc") < TKString("abd"));
    EXPECT_TRUE(TKString("b") > TKString("a"));
    EXPECT_FALSE(TKString("a") < TKString("a"));
}

TEST(TKString, SuffixAndFind)
{
    EXPECT_FALSE(TKString("img.TIF").HasSuffix(TKString(".tif")));
    TKString name("img.tif");
    EXPECT_TRUE(name.DeleteSuffix(TKString(".tif")));
    EXPECT_EQ(text(name), "img");
    EXPECT_FALSE(name.DeleteSuffix(TKString(".tif")));

    unsigned long at = 99;
    EXPECT_TRUE(TKString("xxAB").Find(TKString("ab"), true, &at));
    EXPECT_EQ(at, 2u);
    EXPECT_FALSE(TKString("xxAB").Find(TKString("ab"), false, &at));
    EXPECT_TRUE(TKString("xxAB").Find(TKString("AB"), false, nullptr));
}

TEST(TKString, UniStr255HoldsAtMost255Units)
{
    TKUniStr255 record;
    ASSERT_TRUE(TKString(std::string(255, 'x').c_str()).GetTKUniStr255(record));
    EXPECT_EQ(record.length, 255);
    TKUniStr255 untouched;
    untouched.length = 3;
    EXPECT_FALSE(TKString(std::string(256, 'y').c_str()).GetTKUniStr255(untouched));
    EXPECT_EQ(untouched.length, 3);
    untouched = TKString(std::string(300, 'z').c_str());
    EXPECT_EQ(untouched.length, 3);
    EXPECT_TRUE(record == TKString(std::string(255, 'x').c_str()));
}

TEST(TKString, ConversionsAndCaches)
{
    TKString empty;
    EXPECT_EQ(empty.GetLength(), 0u);
    ASSERT_NE(empty.GetCString(), nullptr);
    EXPECT_STREQ(empty.GetCString(), "");

    TKString nullText;
    nullText = static_cast<const __CFString*>(nullptr);
    EXPECT_TRUE(nullText.IsEmpty());

    // 100 characters of three UTF-8 bytes each.
    const TKString euros = fromUnits(std::u16string(100, u'\u20ac'));
    const char* utf8 = euros.GetCString(kTKEncodingUTF8);
    ASSERT_NE(utf8, nullptr);
    EXPECT_EQ(std::strlen(utf8), 300u);
    // The euro sign exists in Mac Roman (0xDB); a CJK character does not.
    EXPECT_NE(euros.GetCString(), nullptr);
    EXPECT_EQ(fromUnits(u"\u4e2d").GetCString(), nullptr);
    char small[4];
    EXPECT_FALSE(TKString("abcd").GetCString(small, sizeof small));
    EXPECT_TRUE(TKString("abc").GetCString(small, sizeof small));

    const TKString hi("hi");
    const unsigned short* units = hi.GetUniCharString();
    EXPECT_EQ(units[0], u'h');
    EXPECT_EQ(units[2], 0);

    unsigned char pascal[256];
    ASSERT_TRUE(TKString("Tarvik").GetPascalString(pascal));
    EXPECT_EQ(pascal[0], 6);
    EXPECT_EQ(text(TKString(pascal)), "Tarvik");
    EXPECT_FALSE(TKString(std::string(256, 'a').c_str()).GetPascalString(pascal));
    ASSERT_TRUE(TKString(std::string(255, 'a').c_str()).GetPascalString(pascal));
    EXPECT_EQ(pascal[0], 255);
    TKString withZero;
    const unsigned short zeroInside[] = {u'a', 0, u'b'};
    withZero.SetCharacters(3, zeroInside);
    EXPECT_FALSE(withZero.GetPascalString(pascal));

    unsigned short out[8] = {};
    EXPECT_EQ(TKString("abcdef").GetCharacters(4, 10, out), 2u);
    EXPECT_EQ(out[0], u'e');
    EXPECT_EQ(TKString("abc").GetCharacters(3, 1, out), 0u);

    // A decomposed accent is written to Mac Roman in its composed form.
    char roman[8];
    ASSERT_TRUE(fromUnits(u"e\u0301").GetCString(roman, sizeof roman));
    EXPECT_EQ(static_cast<unsigned char>(roman[0]), 0x8E);
    // Invalid UTF-8 gives an empty text rather than a partial one.
    EXPECT_TRUE(TKString("\xC3(", kTKEncodingUTF8).IsEmpty());
}

TEST(TKString, MacRomanAgreesWithTheSystemConverter)
{
    iconv_t cd = iconv_open("UTF-16LE", "MACINTOSH");
    if (cd == reinterpret_cast<iconv_t>(-1))
        GTEST_SKIP() << "the C library has no MACINTOSH converter";
    for (int b = 0x80; b <= 0xFF; ++b) {
        char in[1] = {char(b)};
        char16_t out[2] = {};
        char* inp = in;
        char* outp = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == std::size_t(-1))
            continue;
        const char bytes[2] = {char(b), 0};
        const TKString s(bytes);
        ASSERT_EQ(s.GetLength(), 1u);
        // Tables differ on three bytes: 0xC6 (increment or Greek delta), 0xDB
        // (euro or currency sign) and 0xF0 (a private-use character).
        if (b != 0xC6 && b != 0xDB && b != 0xF0) {
            EXPECT_EQ(s.GetUniCharString()[0], out[0]) << "byte " << b;
        }
    }
    iconv_close(cd);
}

TEST(TKString, NumbersAtTheStart)
{
    EXPECT_EQ(TKString("  -12abc").GetIntValue(), -12);
    EXPECT_EQ(TKString("+7").GetIntValue(), 7);
    EXPECT_EQ(TKString("abc").GetIntValue(), 0);
    EXPECT_DOUBLE_EQ(TKString(" 3.5e2x").GetDoubleValue(), 350.0);
    EXPECT_DOUBLE_EQ(TKString("-0.25").GetDoubleValue(), -0.25);
    EXPECT_DOUBLE_EQ(TKString("x1").GetDoubleValue(), 0.0);
    // A second sign is no number, not a sign that cancels the first.
    EXPECT_EQ(TKString("--5").GetIntValue(), 0);
    EXPECT_DOUBLE_EQ(TKString("--5").GetDoubleValue(), 0.0);
    EXPECT_DOUBLE_EQ(TKString("+-5").GetDoubleValue(), 0.0);
}

TEST(TKString, PrintfUsesPlatformFormatsAndKeepsTextOnFailure)
{
    TKString s("old");
    const TKString name("Loden");
    EXPECT_EQ(s.Printf(TKString("%@ #%03d %s %.2f"), static_cast<__CFString*>(name), 5, "x", 1.5), 17u);
    EXPECT_EQ(text(s), "Loden #005 x 1.50");
    s.Printf(TKString("%"));
    EXPECT_EQ(text(s), "Loden #005 x 1.50");
    // Conversions longer than the formatter's small buffer, Mac Roman bytes kept.
    const std::string longText = std::string(200, 'a') + "\x8E";
    EXPECT_EQ(s.Printf(TKString("%s|%300d"), longText.c_str(), 7), 201u + 1u + 300u);
    EXPECT_EQ(s.GetUniCharString()[200], u'\u00E9');
    EXPECT_EQ(s.GetUniCharString()[501], u'7');
}

TEST(TKString, EditingAndValueSemantics)
{
    TKString a("ab");
    TKString b(a);
    b += "cd";
    b += 'e';
    EXPECT_EQ(text(a), "ab");
    EXPECT_EQ(text(b), "abcde");
    b.DeleteCharacters(1, 2);
    EXPECT_EQ(text(b), "ade");
    EXPECT_EQ(text(a + b), "abade");
    EXPECT_EQ(text(TKString('-', 3)), "---");
    a = 'z';
    EXPECT_EQ(text(a), "z");
    const TKString& same = a;
    a = same; // assigning a string to itself leaves it unchanged
    EXPECT_EQ(text(a), "z");
    a.Clear();
    EXPECT_TRUE(a.IsEmpty());
}
