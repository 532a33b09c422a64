/*
 * Replaces the "Noise" parameter's choice list with the current bank names on the message thread.
 */
#include "engine/NoiseChoicesUpdater.h"
#include "processor/MurloProcessor.h"

void NoiseChoicesUpdater::requestUpdate()
{
    triggerAsyncUpdate();

    // The update was just triggered, so on the message thread it runs now instead of waiting.
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleUpdateNowIfNeeded();
}

void NoiseChoicesUpdater::handleAsyncUpdate()
{
    processor.replaceNoiseChoices (processor.banks.names());
}
