#pragma once

#include "toolkit/OnDemandFrames.h"

#include <array>
#include <memory>

/** One complete set of the editor's large pictures, as the image store publishes it: the
    background, the five knob filmstrips and the bank artwork in a normal and a grey set, each
    decoded when first drawn (orrin::OnDemandFrames).

    A set never changes its look once published: a brightness or contrast change makes a new
    set and hands it over whole, so a painter holding this set (or a frame taken from it) never
    sees pixels being replaced under it.
*/
struct SharedImageSet
{
    using Picture = std::shared_ptr<orrin::OnDemandFrames>;

    /** Bank artwork by number of enabled layers, 0..8. */
    static constexpr int layerArtCount = 9;

    Picture mainKnob;
    Picture bigKnob;
    Picture smallKnob;
    Picture background;
    std::array<Picture, layerArtCount> layerArt;
    std::array<Picture, layerArtCount> layerArtDesaturated;
    Picture miniKnob;
    Picture tinyKnob;

    /** The brightness and contrast every picture of the set is shown with. */
    float brightness = 0.0f, contrast = 0.0f;

    /** Visits every picture in the order the re-render treats them: the background, the five
        filmstrips from main to tiny, then each bank picture followed by its grey twin. */
    template <typename Visitor>
    void forEachPicture (Visitor&& visit) const
    {
        for (auto* picture : { &background, &mainKnob, &bigKnob, &smallKnob, &miniKnob, &tinyKnob })
            visit (*picture);

        for (size_t i = 0; i < (size_t) layerArtCount; ++i)
        {
            visit (layerArt[i]);
            visit (layerArtDesaturated[i]);
        }
    }
};
