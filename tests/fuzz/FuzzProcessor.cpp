#include "fuzz/FuzzProcessor.h"
#include "fuzz/FuzzTarget.h"

#include <cmath>

namespace murlo::fuzz
{
MurloProcessor& sharedProcessor()
{
    // Never destroyed: the test runner shuts the framework down before static destructors run,
    // and a processor must not outlive it. The pointer keeps it reachable for the leak checker.
    static auto* processor = new MurloProcessor();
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
