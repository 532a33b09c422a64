#include "fuzz/FuzzProcessor.h"
#include "fuzz/FuzzTarget.h"

#include <cmath>

namespace murlo::fuzz
{
MurloProcessor& sharedProcessor()
{
    static std::unique_ptr<MurloProcessor> processor = std::make_unique<MurloProcessor>();
    return *processor;
}

void checkParameterInvariants (MurloProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();
        MURLO_FUZZ_CHECK (std::isfinite (value));

        // A switch keeps whatever normalised value it was given; the others stay in range.
        if (! parameter->isBoolean())
            MURLO_FUZZ_CHECK (value >= 0.0f && value <= 1.0f);

        const auto shown = parameter->getText (juce::jlimit (0.0f, 1.0f, value), 50);
        const auto parsed = parameter->getValueForText (shown);
        MURLO_FUZZ_CHECK (std::isfinite (parsed) && parsed >= 0.0f && parsed <= 1.0f);
    }
}
} // namespace murlo::fuzz
