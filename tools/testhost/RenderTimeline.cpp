/*
 * Turns a render's notes and pitch bends into CLAP events keyed by absolute frame, sorts them once
 * at construction, and works out transport events from the frame alone. eventsFor moves a cursor
 * forward through the sorted list and never rewinds it, so callers must ask for consecutive blocks
 * in rising order. transportAt keeps no state and can be asked about any frame.
 */
#include "tools/testhost/RenderTimeline.h"

#include <algorithm>
#include <cmath>

namespace murlo::testhost
{

RenderTimeline::RenderTimeline (const RenderSettings& settings)
    : sampleRate (settings.sampleRate), transport (settings.transport)
{
    // Rounds to the nearest frame and clamps negative times to 0; for example, 0.5 s at 48000 Hz
    // gives frame 24000.
    auto toFrame = [&] (double seconds) { return (uint64_t) std::max<int64_t> (0, std::llround (seconds * sampleRate)); };

    for (const auto& note : settings.notes)
    {
        timeline.emplace_back (toFrame (note.startSeconds), makeNote (CLAP_EVENT_NOTE_ON, 0, note.channel, note.key, note.velocity));
        timeline.emplace_back (toFrame (note.startSeconds + note.lengthSeconds), makeNote (CLAP_EVENT_NOTE_OFF, 0, note.channel, note.key, 0.0));
    }
    for (const auto& bend : settings.pitchBends)
    {
        // A 14-bit bend is sent as status 0xE0 plus the channel, then the low 7 bits, then the
        // high 7 bits; the centre value 8192 becomes bytes 0 and 64.
        const auto value = std::clamp (bend.value, 0, 16383);
        timeline.emplace_back (toFrame (bend.timeSeconds),
                               makeMidi (0, (uint8_t) (0xe0 | (bend.channel & 15)), (uint8_t) (value & 0x7f), (uint8_t) (value >> 7)));
    }
    // The sort is stable, so at an equal frame a note-on stays ahead of its own note-off (a
    // zero-length note), and notes stay ahead of bends.
    std::stable_sort (timeline.begin(), timeline.end(), [] (auto& a, auto& b) { return a.first < b.first; });
}

void RenderTimeline::eventsFor (uint64_t frame, uint32_t frames, InputEventList& block)
{
    for (; next < timeline.size() && timeline[next].first < frame + frames; ++next)
    {
        auto event = timeline[next].second;
        // With frame 23808 and 256 frames, an event at frame 24000 gets time 192; an event that
        // lies before the block's start is placed at time 0.
        event.header.time = (uint32_t) (std::max (timeline[next].first, frame) - frame);
        block.add (event);
    }
}

bool RenderTimeline::transportAt (uint64_t frame, clap_event_transport_t& result) const
{
    if (! transport)
        return false;

    const auto& t = *transport;
    // A stopped transport stays at the song start.
    const auto seconds = t.playing ? (double) frame / sampleRate : 0.0;
    const auto beats = seconds * t.bpm / 60.0;
    // This is the bar length in quarter-note beats: 4/4 gives 4 and 6/8 gives 3, and the max stops
    // a zero denominator from dividing by zero. At 120 bpm, frame 96000 at 48000 Hz is 4 beats,
    // which is bar 1 starting at beat 4.
    const auto beatsPerBar = t.numerator * 4.0 / std::max (1, t.denominator);
    const auto bar = std::floor (beats / beatsPerBar);

    result = {};
    result.header = { sizeof (result), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0 };
    result.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_HAS_SECONDS_TIMELINE
                 | CLAP_TRANSPORT_HAS_TIME_SIGNATURE | (t.playing ? (uint32_t) CLAP_TRANSPORT_IS_PLAYING : 0u);
    result.song_pos_beats = (clap_beattime) std::llround (beats * (double) CLAP_BEATTIME_FACTOR);
    result.song_pos_seconds = (clap_sectime) std::llround (seconds * (double) CLAP_SECTIME_FACTOR);
    result.tempo = t.bpm;
    result.bar_start = (clap_beattime) std::llround (bar * beatsPerBar * (double) CLAP_BEATTIME_FACTOR);
    result.bar_number = (int32_t) bar;
    result.tsig_num = (uint16_t) t.numerator;
    result.tsig_denom = (uint16_t) t.denominator;
    return true;
}

} // namespace murlo::testhost
