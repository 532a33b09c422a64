/*
 * Builds a fresh editor over this processor; the host owns the result.
 */
#include "editor/MurloEditor.h"
#include "processor/MurloProcessor.h"

juce::AudioProcessorEditor* MurloProcessor::createEditor()
{
    return new MurloEditor (*this);
}
