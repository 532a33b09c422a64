#pragma once

#include "clap/abi/events.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace murlo::clap
{

/** The host's transport as the processor's play head.

    The host describes the transport once at the start of a block (and again on a transport
    event); when the wrapper splits the block, the position is moved on by the sub-block's
    offset so every processBlock call sees the time of its own first sample.
*/
class ClapPlayHead final : public juce::AudioPlayHead
{
public:
    void setSampleRate (double rate) noexcept { sampleRate = rate; }

    /** Takes the transport valid at sample offset blockOffset of the host's block. */
    void setTransport (const clap_event_transport_t& transport, uint32_t blockOffset) noexcept;

    /** Moves the reported position to sample offset blockOffset of the host's block. */
    void moveTo (uint32_t blockOffset) noexcept { currentOffset = blockOffset; }

    juce::Optional<PositionInfo> getPosition() const override;

private:
    clap_event_transport_t transport {};
    uint32_t transportOffset = 0;
    uint32_t currentOffset = 0;
    double sampleRate = 44100.0;
};

} // namespace murlo::clap
