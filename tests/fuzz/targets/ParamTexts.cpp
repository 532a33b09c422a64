// Parameter texts as a host hands them to text_to_value, and values it asks to show:
// [parameter index] [flags: bit 0 pitch unit, bit 1 "Trip Sync"] [4-byte value] [text...]
#include "fuzz/FuzzProcessor.h"
#include "fuzz/FuzzTarget.h"

#include "processor/Utf8Text.h"

#include <cmath>
#include <cstring>
#include <string>

MURLO_FUZZ_TARGET (param_texts)
{
    auto& processor = murlo::fuzz::sharedProcessor();
    murlo::fuzz::InputReader in (data, size);

    const auto& parameters = processor.getParameters();
    auto* parameter = parameters[in.byte() % parameters.size()];

    // The pitch and "Trip Speed" texts follow the pitch unit and "Trip Sync"; try both ways.
    const auto flags = in.byte();
    processor.pitchUnit = flags & 1;
    processor.parameters[ParameterIndex::tripSync]->setValue ((flags & 2) != 0 ? 1.0f : 0.0f);

    // A value to show: the wrapper hands getText a normalised value limited to 0..1.
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits = (bits << 8) | in.byte();
    float shownValue;
    std::memcpy (&shownValue, &bits, sizeof (shownValue));
    if (! std::isnan (shownValue))
        (void) parameter->getText (juce::jlimit (0.0f, 1.0f, shownValue), 1024);

    // The wrapper turns the host's zero-terminated text into ours exactly like this.
    const auto rest = in.rest();
    const std::string text (static_cast<const char*> (rest.getData()), rest.getSize());
    const auto parsed = parameter->getValueForText (orrin::Utf8Text::fromCString (text.c_str()));
    MURLO_FUZZ_CHECK (std::isfinite (parsed) && parsed >= 0.0f && parsed <= 1.0f);

    // What it shows for the parsed value must parse again.
    const auto again = parameter->getValueForText (parameter->getText (parsed, 1024));
    MURLO_FUZZ_CHECK (std::isfinite (again) && again >= 0.0f && again <= 1.0f);
}
