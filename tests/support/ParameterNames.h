#pragma once

namespace murlo::test
{

/** The 53 parameter names in the order a host lists them (and the saved state writes them),
    written out by hand so the tests catch any reordering. */
inline const char* const namesInRegistrationOrder[] = {
    "Noise",
    "Noise 1 Enable", "Noise 1 Level", "Noise 1 Pitch", "Noise 2 Enable", "Noise 2 Level", "Noise 2 Pitch",
    "Noise 3 Enable", "Noise 3 Level", "Noise 3 Pitch", "Noise 4 Enable", "Noise 4 Level", "Noise 4 Pitch",
    "Noise 5 Enable", "Noise 5 Level", "Noise 5 Pitch", "Noise 6 Enable", "Noise 6 Level", "Noise 6 Pitch",
    "Noise 7 Enable", "Noise 7 Level", "Noise 7 Pitch", "Noise 8 Enable", "Noise 8 Level", "Noise 8 Pitch",
    "Level", "Selector", "Pitch", "Out Gain",
    "Crusher Bits", "Crusher Downsample", "Crusher Mix", "Crusher Enable",
    "Filter Enable", "Filter Type", "Filter Cutoff", "Filter Resonance", "Routing", "Soft Clip",
    "Trip Speed", "Trip Fuzzy", "Trip Phase", "Trip Cutoff", "Trip Resonance", "Trip Mode", "Trip Sync",
    "Trip Enable", "Trigger", "Attack", "Release", "Sync", "Bypass", "Snapshot",
};

} // namespace murlo::test
