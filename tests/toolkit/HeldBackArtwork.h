#pragma once

#include "toolkit/SyntheticArtwork.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace murlo::test
{

/** Synthetic artwork whose reads wait until the test lets them through, so a test can act
    while a store's decode is still under way, without sleeping for it.

    The pictures and the gate are shared with every copy of the reader: a store that outlives
    this object still reads valid data. Destroying this object lets the reads through, so a
    store destroyed after it never waits for ever on its loader. The knob filmstrips are tall
    enough for the panel's frame counts, so knobs built from them have frames of their own.
*/
class HeldBackArtwork
{
public:
    HeldBackArtwork()
    {
        // 169 frames of 4 pixels: room for the selector's strip and for the 129-frame ones.
        const juce::Image strip (juce::Image::ARGB, 4, 169 * 4, true);
        for (auto* name : { "main_knob_png", "big_knob_png", "small_knob_png", "mini_knob_png", "tiny_knob_png" })
            shared->artwork.setImage (name, strip);
    }

    ~HeldBackArtwork() { release(); }

    HeldBackArtwork (const HeldBackArtwork&) = delete;
    HeldBackArtwork& operator= (const HeldBackArtwork&) = delete;

    orrin::EmbeddedResources::Reader reader() const
    {
        return [state = shared] (const char* name, int& size) -> const char*
        {
            // Bounded, so an editor that wrongly waits for the decode fails instead of hanging.
            state->gate.wait (30000);
            {
                const std::lock_guard<std::mutex> hold (state->countLock);
                ++state->readsByName[name];
            }
            return state->artwork.reader() (name, size);
        };
    }

    /** Lets every read through, now and from here on. */
    void release() { shared->gate.signal(); }

    /** How often a picture's bytes were asked for (a decode sizes its jobs first, then reads). */
    int readsOf (const std::string& name) const
    {
        const std::lock_guard<std::mutex> hold (shared->countLock);
        const auto found = shared->readsByName.find (name);
        return found != shared->readsByName.end() ? found->second : 0;
    }

    SyntheticArtwork& artwork() { return shared->artwork; }

private:
    struct State
    {
        SyntheticArtwork artwork;
        juce::WaitableEvent gate { true };
        std::mutex countLock;
        std::map<std::string, int> readsByName;
    };

    std::shared_ptr<State> shared = std::make_shared<State>();
};

} // namespace murlo::test
