#include "editor/FilterBox.h"

#include <cmath>

namespace
{
constexpr float strokeAlpha = 0.8f;
constexpr juce::uint8 fillAlpha = 154;
constexpr float twoPoleRangeDb = 20.0f, fourPoleRangeDb = 40.0f;

/** The display biquad's type for a "Filter Type" index: pairs of 2- and 4-pole choices share one. */
int modelTypeForIndex (int typeIndex)
{
    switch (typeIndex)
    {
        case 0: case 1: return orrin::Biquad::lowPass;
        case 2: case 3: return orrin::Biquad::highPass;
        case 4: case 5: return orrin::Biquad::bandPass;
        case 6: case 7: return orrin::Biquad::notch;
        default:        return -1;
    }
}
} // namespace

void FilterBox::setFilterValues (float cutoffHz, float resonance, float typeIndex)
{
    if (cutoffHz != lastCutoff)
    {
        model.setCutoffHz (cutoffHz);
        needsRepaint = true;
        lastCutoff = cutoffHz;
    }

    if (resonance != lastResonance)
    {
        model.setQ (10.0f * resonance);
        needsRepaint = true;
        lastResonance = resonance;
    }

    const int type = juce::roundToInt (typeIndex);

    if (type != lastType)
    {
        if (const int modelType = modelTypeForIndex (type); modelType >= 0)
            model.setType (modelType);

        lastType = type;
        setSelectedItemIndex (type, juce::dontSendNotification);
        needsRepaint = true;
        fourPole = (type % 2) != 0;
        rangeDb = fourPole ? fourPoleRangeDb : twoPoleRangeDb;
    }
}

void FilterBox::setActive (bool on)
{
    if (on != active)
    {
        active = on;
        fillColour = on ? activeColour : inactiveColour;
        needsRepaint = false;
        repaint();
    }
    else if (needsRepaint)
    {
        needsRepaint = false;
        repaint();
    }
}

void FilterBox::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    juce::Path clip;
    clip.addRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), cornerSize);
    g.reduceClipRegion (clip);

    // The setters only moved the targets; the display shows where they lead.
    model.applyTargets();

    FilterCurve face;
    face.width = w;
    face.height = h;
    face.rangeDb = rangeDb;
    face.strokeWidth = strokeWidth;
    face.minFrequency = minFrequency;
    face.maxFrequency = maxFrequency;
    face.fourPole = fourPole;
    // Closed along the parent's coordinates of the box's bottom: in the panel this lies far
    // below the face, so the closing edges and their stroke fall outside the clip.
    face.bottom = (float) getY() + h - strokeWidth * 0.5f;
    face.build (curve, model);

    g.setColour (juce::Colour (strokeColourArgb).withAlpha (strokeAlpha));
    g.strokePath (curve, juce::PathStrokeType (strokeWidth));
    g.setColour (fillColour.withAlpha (fillAlpha));
    g.fillPath (curve);
}

void FilterBox::resized()
{
    // The box's own layout places the label that shows the type's name over the face.
    OrrinBox::resized();
    repaint();
}
