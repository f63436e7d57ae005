#include "CVelParamBack50453.h"
#include "CVelParamCapture50590.h"
#include "CVelParamProcess50455.h"

#include <gtest/gtest.h>

namespace {

QString Block(std::initializer_list<const char*> lines)
{
    QString text;
    for (const char* line : lines)
        text += QString::fromLatin1(line) + QStringLiteral("\r\n");
    return text;
}

} // namespace

TEST(BlockParser, PerShotKeysNeverFallBackToThePlainKey)
{
    const CVelParamBack50453 back(Block({"baseiso 50", "BaseISO_2 100", "Identifier \"X7\""}));
    struct Case
    {
        unsigned short shot;
        bool found;
        int value;
    };
    for (const Case c : {Case{0, true, 50}, Case{1, true, 50}, Case{2, true, 100}, Case{3, false, -1}}) {
        int value = -1;
        EXPECT_EQ(back.GetBaseISO(c.shot, value), c.found) << c.shot;
        EXPECT_EQ(value, c.value) << c.shot;
    }
    QString identifier;
    EXPECT_TRUE(back.GetBackIdentifier(0, identifier));
    EXPECT_EQ(identifier, QStringLiteral("X7"));
}

TEST(BlockParser, LineShapes)
{
    const CVelParamBack50453 back(Block({"Identifier \"My Back\"", "PixelPitch", "BaseISO  64",
                                         "TargetBlackValue 12 junk", "BaseISO 999"}));
    QString identifier;
    EXPECT_TRUE(back.GetBackIdentifier(0, identifier));
    EXPECT_EQ(identifier, QStringLiteral("My")); // a value ends at a blank, quoted or not
    const CVelParamBack50453 echo(Block({"Identifier \"identifier X\""}));
    EXPECT_TRUE(echo.GetBackIdentifier(0, identifier)); // only the key itself leaves the line
    EXPECT_EQ(identifier, QStringLiteral("identifier"));
    int pitch = -1;
    EXPECT_TRUE(back.GetPixelPitch(0, pitch)); // a key-only line reads its own key as the value
    EXPECT_EQ(pitch, 0);
    int iso = 0;
    EXPECT_TRUE(back.GetBaseISO(0, iso)); // two blanks no longer hide the value; first line counts
    EXPECT_EQ(iso, 64);

    const CVelParamProcess50455 process(Block({"Curve  0 0.5 1"}));
    QList<double> curve;
    EXPECT_TRUE(process.GetCurve(0, curve)); // nor the last of several values
    EXPECT_EQ(curve, (QList<double>{0, 0.5, 1}));
}

TEST(BlockParser, LineBreaks)
{
    int shots = 0;
    // Leading line breaks no longer hide the last line.
    const CVelParamCapture50590 leading(QStringLiteral("\r\n\r\nPreview 1\r\nNumberOfShots 4"));
    EXPECT_TRUE(leading.GetNumberOfShots(0, shots));
    EXPECT_EQ(shots, 4);
    // LF alone does not break a line: only the first key is found.
    const CVelParamCapture50590 bare(QStringLiteral("Preview 1\nNumberOfShots 4"));
    int preview = 0;
    EXPECT_TRUE(bare.GetPreview(0, preview));
    EXPECT_FALSE(bare.GetNumberOfShots(0, shots));
    const CVelParamCapture50590 empty{QString()};
    EXPECT_FALSE(empty.GetPreview(0, preview));
}

TEST(BlockParser, ProcessPatterns)
{
    const CVelParamProcess50455 process(
        Block({"CurveAuto 0", "HSLC 0.5 1.5 2 3 1 0 1 0", "Tint 1 2 3", "ColorConversionName \"Std\""}));
    bool automatic = false;
    EXPECT_FALSE(process.GetCurveAuto(0, automatic));
    EXPECT_FALSE(automatic);
    const CVelParamProcess50455 on(Block({"CurveAuto 2", "HSLC 1 2 3 4"}));
    EXPECT_TRUE(on.GetCurveAuto(0, automatic));
    EXPECT_TRUE(automatic);

    double amount = 0;
    bool enabled = true;
    EXPECT_TRUE(process.GetSaturation(0, amount, enabled));
    EXPECT_EQ(amount, 1.5);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(process.GetHue(0, amount, enabled));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(on.GetHue(0, amount, enabled)); // four values: no switches
    EXPECT_EQ(amount, 1.0);
    EXPECT_FALSE(enabled);

    QList<unsigned int> tint{9};
    EXPECT_TRUE(process.GetTint(0, tint));
    EXPECT_EQ(tint, (QList<unsigned int>{1, 2, 3}));
    QList<double> curve{9.0};
    EXPECT_FALSE(process.GetCurve(0, curve));
    EXPECT_TRUE(curve.isEmpty());
    QString name;
    EXPECT_TRUE(process.GetColorConversionName(0, name));
    EXPECT_EQ(name, QStringLiteral("Std"));
}
