#include "engine/DecodedSample.h"

namespace orrin
{

void DecodedSample::allocate (int channels, int frames)
{
    jassert (channels == 1 || channels == 2);
    jassert (frames > 0);

    // Each channel starts on a 16-byte boundary, as juce::AudioBuffer lays out its own.
    const auto stride = ((size_t) frames + 3) & ~(size_t) 3;
    memory = MappedMemory (stride * (size_t) channels * sizeof (float));

    float* channelData[2] {};

    for (int c = 0; c < channels; ++c)
        channelData[c] = static_cast<float*> (memory.getData()) + stride * (size_t) c;

    data.setDataToReferTo (channelData, channels, frames);
}

} // namespace orrin
