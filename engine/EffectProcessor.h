#pragma once

namespace orrin
{

/** A stereo effect processed one sample pair at a time.

    Owners that hold a concrete effect call it directly (the concrete classes are final, so
    the calls are not dispatched through the table on the audio path).
*/
class EffectProcessor
{
public:
    virtual ~EffectProcessor() = default;

    /** Sets the effect up for a sample rate. */
    virtual void prepare (double sampleRate) = 0;

    /** Processes one stereo sample in place. */
    virtual void process (float& left, float& right) = 0;
};

} // namespace orrin
