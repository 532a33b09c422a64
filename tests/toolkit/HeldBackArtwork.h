#pragma once

#include "toolkit/SyntheticArtwork.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace murlo::test
{

/** Synthetic artwork whose decodes wait until the test lets them through, so a test can act
    while the store's decoder threads are still at work, without sleeping for it.

    Only reads off the message thread wait: a panel being built reads where the frames lie on
    the message thread, and the decodes all run on the store's own threads. The pictures and
    the gate are shared with every copy of the reader: a store that outlives this object still
    reads valid data. Destroying this object lets the reads through, so a store destroyed after
    it never waits for ever. The knob filmstrips have the panel's frame counts, each frame 4 x 4.
*/
class HeldBackArtwork
{
public:
    HeldBackArtwork()
    {
        const juce::Image frame (juce::Image::ARGB, 4, 4, true);
        for (auto* name : SyntheticArtwork::strips)
            shared->artwork.setFrames (name, std::vector<juce::Image> (std::string (name) == "big_knob_frames" ? 169 : 129, frame));
    }

    ~HeldBackArtwork() { release(); }

    HeldBackArtwork (const HeldBackArtwork&) = delete;
    HeldBackArtwork& operator= (const HeldBackArtwork&) = delete;

    orrin::EmbeddedResources::Reader reader() const
    {
        return [state = shared] (const char* name, int& size) -> const char*
        {
            // Bounded, so a paint that wrongly waits for a decode fails instead of hanging.
            if (! juce::MessageManager::existsAndIsCurrentThread())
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

    /** How often a picture's bytes were asked for (once to index it, then once per decode). */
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
