#include "processor/MurloProcessor.h"

// The editor arrives with its own work; until then the host gets no window.
juce::AudioProcessorEditor* MurloProcessor::createEditor() { return nullptr; }
