/*
 * Turns the host's CLAP transport into JUCE position info for the processor. setTransport records
 * a transport with the sample offset it was valid at and resets the current offset to it; moveTo
 * then advances the current offset for each sub-block. getPosition adds the time between the two
 * offsets to the seconds and beat positions while playing. Any field whose flag is absent stays
 * unset in the result.
 */
#include "clap/wrapper/ClapPlayHead.h"

#include <cmath>

namespace murlo::clap
{

void ClapPlayHead::setTransport (const clap_event_transport_t& newTransport, uint32_t blockOffset) noexcept
{
    // The transport offset and the current offset start equal, so a position read before any
    // moveTo shows no elapsed time.
    transport = newTransport;
    transportOffset = blockOffset;
    currentOffset = blockOffset;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> ClapPlayHead::getPosition() const
{
    PositionInfo info;
    const auto flags = transport.flags;
    const auto playing = (flags & CLAP_TRANSPORT_IS_PLAYING) != 0;

    // A stopped transport stands still; a playing one has moved on since the host described it.
    const auto elapsedSeconds = playing && sampleRate > 0.0
                                  ? (double) (currentOffset - transportOffset) / sampleRate
                                  : 0.0;

    info.setIsPlaying (playing);
    info.setIsRecording ((flags & CLAP_TRANSPORT_IS_RECORDING) != 0);
    info.setIsLooping ((flags & CLAP_TRANSPORT_IS_LOOP_ACTIVE) != 0);

    double bpm = 0.0;
    if ((flags & CLAP_TRANSPORT_HAS_TEMPO) != 0 && transport.tempo > 0.0)
    {
        bpm = transport.tempo;
        info.setBpm (bpm);
    }

    if ((flags & CLAP_TRANSPORT_HAS_TIME_SIGNATURE) != 0 && transport.tsig_num > 0 && transport.tsig_denom > 0)
        info.setTimeSignature (TimeSignature { (int) transport.tsig_num, (int) transport.tsig_denom });

    // The position is fixed-point, scaled by CLAP_SECTIME_FACTOR. Example: transport at offset 0,
    // read at offset 256 at 48000 Hz adds 256 / 48000 ≈ 0.00533 s, and the sample time is that sum
    // times the rate, rounded.
    if ((flags & CLAP_TRANSPORT_HAS_SECONDS_TIMELINE) != 0)
    {
        const auto seconds = (double) transport.song_pos_seconds / (double) CLAP_SECTIME_FACTOR + elapsedSeconds;
        info.setTimeInSeconds (seconds);
        info.setTimeInSamples ((int64_t) std::llround (seconds * sampleRate));
    }

    // Beats advance at bpm / 60 per second, so 0.00533 s at 120 bpm adds about 0.0107 beats. With
    // no tempo flag bpm stays 0 and the beat position does not move. The bar start and the loop
    // points are passed on unshifted.
    if ((flags & CLAP_TRANSPORT_HAS_BEATS_TIMELINE) != 0)
    {
        const auto beats = (double) transport.song_pos_beats / (double) CLAP_BEATTIME_FACTOR
                         + elapsedSeconds * bpm / 60.0;
        info.setPpqPosition (beats);
        info.setPpqPositionOfLastBarStart ((double) transport.bar_start / (double) CLAP_BEATTIME_FACTOR);
        info.setBarCount (transport.bar_number);

        if ((flags & CLAP_TRANSPORT_IS_LOOP_ACTIVE) != 0)
            info.setLoopPoints (LoopPoints { (double) transport.loop_start_beats / (double) CLAP_BEATTIME_FACTOR,
                                             (double) transport.loop_end_beats / (double) CLAP_BEATTIME_FACTOR });
    }

    return info;
}

} // namespace murlo::clap
