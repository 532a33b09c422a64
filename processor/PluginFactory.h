#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Creates a new instance of the instrument; the caller owns it. */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();
