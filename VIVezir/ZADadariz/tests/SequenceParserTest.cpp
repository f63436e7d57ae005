#include "SSequenceParser.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SequenceParser, CountsAndEntries)
{
    struct Case
    {
        const char* name;
        const char* sequence;
        const char* delimiter;
        int count;
        std::vector<const char*> entries; // nullptr: that index answers false
    };
    const Case cases[] = {
        {"plain", "a;b;c", ";", 3, {"a", "b", "c", nullptr}},
        {"run counts once", "a;;b", ";", 2, {"a", "b", nullptr}},
        {"no delimiter", "abc", ";", 1, {"abc", nullptr}},
        {"trailing delimiter", "a;b;", ";", 3, {"a", "b", nullptr}},
        {"leading delimiter", ";a;b", ";", 2, {nullptr, "a", "b"}},
        {"letter case ignored", "aXb", "x", 2, {"a", "b"}},
        {"blanks are kept", "a ; b", ";", 2, {"a ", " b"}},
        {"empty sequence", "", ";", 0, {nullptr}},
        {"empty delimiter", "a;b", "", 0, {nullptr}},
    };
    for (const Case& c : cases) {
        const SSequenceParser parser(QString::fromLatin1(c.sequence), QString::fromLatin1(c.delimiter));
        EXPECT_EQ(parser.GetEntryCount(), c.count) << c.name;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            QString entry = QStringLiteral("unchanged");
            const bool found = parser.GetStringByIndex(i, entry);
            if (c.entries[i] == nullptr) {
                EXPECT_FALSE(found) << c.name << " index " << i;
                EXPECT_EQ(entry, QStringLiteral("unchanged")) << c.name;
            } else {
                EXPECT_TRUE(found) << c.name << " index " << i;
                EXPECT_EQ(entry, QString::fromLatin1(c.entries[i])) << c.name << " index " << i;
            }
        }
    }
}

TEST(SequenceParser, SetStringRefusesEmptyPartsAndKeepsContents)
{
    SSequenceParser parser;
    EXPECT_TRUE(parser.SetString(QStringLiteral("a;b"), QStringLiteral(";")));
    EXPECT_FALSE(parser.SetString(QString(), QStringLiteral(";")));
    EXPECT_FALSE(parser.SetString(QStringLiteral("x"), QString()));
    EXPECT_EQ(parser.GetEntryCount(), 2);
}

TEST(SequenceParser, TypedEntries)
{
    const SSequenceParser parser(QStringLiteral("TRUE;1;False;0;yes;12abc;3.5e1;-4"), QStringLiteral(";"));
    struct BoolCase
    {
        unsigned long index;
        bool found;
        bool value;
    };
    for (const BoolCase c : {BoolCase{0, true, true}, BoolCase{1, true, true}, BoolCase{2, true, false},
                             BoolCase{3, true, false}, BoolCase{4, false, false}, BoolCase{99, false, false}}) {
        bool value = true;
        EXPECT_EQ(parser.GetEntry(c.index, value), c.found) << c.index;
        EXPECT_EQ(value, c.value) << c.index;
    }
    int number = 7;
    EXPECT_TRUE(parser.GetEntry(5, number));
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(parser.GetEntry(7, number));
    EXPECT_EQ(number, -4);
    double real = 0;
    EXPECT_TRUE(parser.GetEntry(6, real));
    EXPECT_EQ(real, 35.0);
    unsigned int missing = 9;
    EXPECT_FALSE(parser.GetEntry(20, missing));
    EXPECT_EQ(missing, 0u);
}

TEST(SequenceParser, BuildersPrefixTheSeparator)
{
    QString built;
    SSequenceParser::AddValue(built, QStringLiteral("x"), QStringLiteral(";"));
    SSequenceParser::AddValue(built, 5, QStringLiteral(";"));
    SSequenceParser::AddValue(built, QString(), QStringLiteral(";"));
    SSequenceParser::AddValue(built, true, QStringLiteral(";"));
    SSequenceParser::AddValue(built, 0.125, 3, QStringLiteral(";"));
    EXPECT_EQ(built, QStringLiteral(";x;5;1;0.125"));
    QString entry;
    EXPECT_TRUE(SSequenceParser(built, QStringLiteral(";")).GetStringByIndex(1, entry));
    EXPECT_EQ(entry, QStringLiteral("x"));
}
