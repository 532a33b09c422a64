#pragma once

#include <juce_core/juce_core.h>

namespace murlo::test
{
/** Writes the 44-byte header of a plain PCM WAV file: the fixtures that build large or
    oversized files byte by byte share it, so each only adds its own sample data. */
inline void writePcmWavHeader (juce::OutputStream& out, int channels, int rate, int bitsPerSample,
                               juce::int64 frames)
{
    const auto bytesPerFrame = channels * bitsPerSample / 8;
    const auto dataBytes = frames * bytesPerFrame;
    out.write ("RIFF", 4);
    out.writeInt ((int) (36 + dataBytes));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1);                             // PCM
    out.writeShort ((short) channels);
    out.writeInt (rate);
    out.writeInt (rate * bytesPerFrame);            // bytes per second
    out.writeShort ((short) bytesPerFrame);
    out.writeShort ((short) bitsPerSample);
    out.write ("data", 4);
    out.writeInt ((int) dataBytes);
}
} // namespace murlo::test
