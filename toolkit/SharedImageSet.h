#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** One complete set of the editor's large pictures, as the image store publishes it.

    A set never changes once published: a brightness or contrast re-render builds a new set
    and hands it over whole, so a painter holding this set (or any image copied out of it)
    never sees pixels being replaced under it.
*/
struct SharedImageSet
{
    /** Bank artwork by number of enabled layers, 0..8. */
    static constexpr int layerArtCount = 9;

    juce::Image mainKnob;
    juce::Image bigKnob;
    juce::Image smallKnob;
    juce::Image background;
    std::array<juce::Image, layerArtCount> layerArt;
    std::array<juce::Image, layerArtCount> layerArtDesaturated;
    juce::Image miniKnob;
    juce::Image tinyKnob;

    /** Visits every picture in the order the re-render treats them: the background, the five
        filmstrips from main to tiny, then each bank picture followed by its desaturated twin. */
    template <typename Visitor>
    void forEachImage (Visitor&& visit)
    {
        for (auto* image : { &background, &mainKnob, &bigKnob, &smallKnob, &miniKnob, &tinyKnob })
            visit (*image);

        for (int i = 0; i < layerArtCount; ++i)
        {
            visit (layerArt[(size_t) i]);
            visit (layerArtDesaturated[(size_t) i]);
        }
    }
};
