#include <gtest/gtest.h>

#include "engine/SelectorLaw.h"

#include <algorithm>

namespace
{
using murlo::numLayers;

struct SelectorFixture
{
    explicit SelectorFixture (std::initializer_list<int> onLayers)
    {
        for (auto k : onLayers)
            switches[(size_t) k] = true;

        for (int k = 0; k < numLayers; ++k)
        {
            enabled[(size_t) k] = k;
            gains[(size_t) k] = orrin::LinearRamp (44100.0, 0.01f, 0.01f, 441);
        }
    }

    int count() const
    {
        int n = 0;
        for (auto s : switches)
            n += s ? 1 : 0;
        return n;
    }

    double apply (double x) { return murlo::applySelectorLaw (x, count(), switches, enabled, gains); }

    std::array<bool, numLayers> switches {};
    std::array<int, numLayers> enabled {};
    std::array<orrin::LinearRamp, numLayers> gains;
};
} // namespace

TEST (SelectorLaw, CrossfadesBetweenNeighbouringEnabledLayers)
{
    struct Case { double x; std::array<float, numLayers> targets; };
    // Layers 1, 4 and 6 (indices 0, 3, 5) are on; the others keep their 0.01 start target.
    const Case cases[] = {
        { 0.0,  { 1.0f, 0.01f, 0.01f, 0.0f, 0.01f, 0.0f, 0.01f, 0.01f } },
        { 0.25, { 0.5f, 0.01f, 0.01f, 0.5f, 0.01f, 0.0f, 0.01f, 0.01f } },
        { 0.5,  { 0.0f, 0.01f, 0.01f, 1.0f, 0.01f, 0.0f, 0.01f, 0.01f } },
        { 0.75, { 0.0f, 0.01f, 0.01f, 0.5f, 0.01f, 0.5f, 0.01f, 0.01f } },
        { 1.0,  { 0.0f, 0.01f, 0.01f, 0.0f, 0.01f, 1.0f, 0.01f, 0.01f } },
        { 1.7,  { 0.0f, 0.01f, 0.01f, 0.0f, 0.01f, 1.0f, 0.01f, 0.01f } },
        { -0.3, { 1.0f, 0.01f, 0.01f, 0.0f, 0.01f, 0.0f, 0.01f, 0.01f } },
    };

    for (const auto& c : cases)
    {
        SelectorFixture f { 0, 3, 5 };
        const auto shown = f.apply (c.x);
        EXPECT_DOUBLE_EQ (shown, std::clamp (c.x, 0.0, 1.0));

        for (int k = 0; k < numLayers; ++k)
            EXPECT_NEAR (f.gains[(size_t) k].getTarget(), c.targets[(size_t) k], 1e-6f) << "x " << c.x << " layer " << k;

        EXPECT_EQ (f.enabled[0], 0);
        EXPECT_EQ (f.enabled[1], 3);
        EXPECT_EQ (f.enabled[2], 5);
    }
}

TEST (SelectorLaw, GainsOfNeighboursSumToOneAcrossTheSweep)
{
    SelectorFixture f { 0, 1, 2, 3, 4, 5, 6, 7 };

    for (double x = 0.0; x <= 1.0; x += 1.0 / 97.0)
    {
        f.apply (x);
        float sum = 0.0f;
        int audible = 0;
        for (auto& g : f.gains)
        {
            sum += g.getTarget();
            audible += g.getTarget() > 0.0f ? 1 : 0;
        }

        EXPECT_NEAR (sum, 1.0f, 1e-5f) << x;
        EXPECT_LE (audible, 2) << x;
    }

    f.apply (3.0 / 7.0);
    EXPECT_NEAR (f.gains[3].getTarget(), 1.0f, 1e-5f);
}

TEST (SelectorLaw, OneLayerPlaysAloneAndNoLayerChangesNothing)
{
    SelectorFixture one { 4 };
    one.apply (0.8);
    for (int k = 0; k < numLayers; ++k)
        EXPECT_FLOAT_EQ (one.gains[(size_t) k].getTarget(), k == 4 ? 1.0f : 0.0f);

    SelectorFixture none {};
    EXPECT_DOUBLE_EQ (none.apply (0.3), 0.3);
    for (auto& g : none.gains)
        EXPECT_FLOAT_EQ (g.getTarget(), 0.01f);
}

TEST (SelectorLaw, UnchangedTargetsDoNotRestartRamps)
{
    SelectorFixture f { 0, 1 };
    f.apply (0.25);
    for (int i = 0; i < 100; ++i)
        for (auto& g : f.gains)
            g.next();

    const auto before = f.gains[0].countdown;
    f.apply (0.25);
    EXPECT_EQ (f.gains[0].countdown, before);
}

TEST (SelectorLaw, CountAheadOfTheSwitchesStaysInsideTheList)
{
    // The count is refreshed per block while the switches may flip mid-block.
    SelectorFixture f { 2, 6 };
    murlo::applySelectorLaw (0.5, 5, f.switches, f.enabled, f.gains);
    EXPECT_FLOAT_EQ (f.gains[2].getTarget(), 0.5f);
    EXPECT_FLOAT_EQ (f.gains[6].getTarget(), 0.5f);
}
