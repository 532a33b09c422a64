#pragma once

#include "editor/FilterCurve.h"
#include "engine/Biquad.h"
#include "toolkit/OrrinBox.h"

/** The filter-type box, whose face is the magnitude response of the current filter setting.

    Everything a box does (items, drop-down, arrows, lock menu, writing "Filter Type") is
    OrrinBox's; this class only paints. It evaluates its own display biquad and never asks
    the audio filter. The window hands in the first filter stage's cutoff and resonance
    targets and the type on every refresh tick; each part is applied only when it changed,
    and the box is repainted only when something it shows changed, so an idle panel costs
    three comparisons per tick.

    4-pole types have no biquad of their own: they show the 2-pole curve 2.5 times as steep
    on a scale twice as wide (see FilterCurve).
*/
class FilterBox : public orrin::OrrinBox
{
public:
    FilterBox() = default;

    /** Hands in the current setting: cutoff in Hz, resonance 0..1, the "Filter Type" index
        (0..7; odd is 4-pole). Sets needsRepaint when anything changed, repaints nothing. */
    void setFilterValues (float cutoffHz, float resonance, float typeIndex);

    /** The filter is audible (filter on and the plug-in not bypassed): the fill colour
        follows. Repaints when this changed or when setFilterValues left a change pending. */
    void setActive (bool on);
    bool isActive() const noexcept                      { return active; }

    bool isFourPole() const noexcept                    { return fourPole; }
    float getRangeDb() const noexcept                   { return rangeDb; }
    juce::Colour getFillColour() const noexcept         { return fillColour; }
    const orrin::Biquad& getModel() const noexcept      { return model; }

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Set by setFilterValues when a shown value changed. The window's listeners that call
        setFilterValues outside the refresh tick repaint the box themselves and clear it. */
    bool needsRepaint = true;

    static constexpr juce::uint32 activeColourArgb = 0xff3d6a8e;
    static constexpr juce::uint32 strokeColourArgb = 0xff588ca4;

private:
    float rangeDb = 20.0f;
    float lastCutoff = 12345.679f;      // values no input takes, so the first update applies
    float lastResonance = 0.5432199f;
    int lastType = 0;
    float strokeWidth = 1.25f;
    float minFrequency = 20.0f;
    float maxFrequency = 20000.0f;
    juce::Path curve;
    orrin::Biquad model;
    bool active = true;
    juce::Colour activeColour { activeColourArgb };
    juce::Colour inactiveColour { juce::Colour (0xff396e97).darker (0.83f) };
    juce::Colour fillColour = activeColour;
    bool fourPole = false;
    float cornerSize = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterBox)
};
