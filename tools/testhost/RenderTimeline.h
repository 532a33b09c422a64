#pragma once

#include "tools/testhost/ClapHostSession.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace murlo::testhost
{

/** The timed part of a render's settings (notes, bends, transport) laid out by absolute frame,
    so an offline render and a real-time audio thread hand the plug-in the same events. */
class RenderTimeline
{
public:
    explicit RenderTimeline (const RenderSettings& settings);

    /** Moves the events that fall in [frame, frame + frames) into the block, timed within it.
        Blocks must be asked for in order. */
    void eventsFor (uint64_t frame, uint32_t frames, InputEventList& block);

    /** The host transport at this frame, when the settings pass one. */
    bool transportAt (uint64_t frame, clap_event_transport_t& transport) const;

private:
    double sampleRate;
    std::optional<TransportSettings> transport;
    std::vector<std::pair<uint64_t, AnyEvent>> timeline;
    size_t next = 0;
};

} // namespace murlo::testhost
