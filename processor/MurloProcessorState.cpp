#include "processor/MurloProcessor.h"

void MurloProcessor::getStateInformation (juce::MemoryBlock&) {}
void MurloProcessor::setStateInformation (const void*, int) {}
