#include "processor/MurloProcessor.h"

#include "engine/EngineParameters.h"
#include "processor/ParameterRange.h"

#include <cstring>

// The engine reads parameters through two tables built once on the message thread, so the
// audio thread never casts or looks a parameter up: value words per block, ramps per sample.
void MurloProcessor::bindParameterTables()
{
    for (int index = 0; index < ParameterIndex::count; ++index)
    {
        auto* parameter = parameters[(size_t) index];
        parameterRamps[(size_t) index] = nullptr;
        parameterValues[(size_t) index] = nullptr;
        floatParameters[(size_t) index] = nullptr;
        normalisedOfPlain[(size_t) index] = { false, 0.0f, 0.0f };

        if (auto* floatParameter = dynamic_cast<orrin::OrrinParameterFloat*> (parameter))
        {
            parameterRamps[(size_t) index] = &floatParameter->ramp;
            parameterValues[(size_t) index] = &floatParameter->value;
            floatParameters[(size_t) index] = floatParameter;
        }
        else if (auto* boolParameter = dynamic_cast<orrin::OrrinParameterBool*> (parameter))
        {
            parameterRamps[(size_t) index] = &boolParameter->ramp;
            parameterValues[(size_t) index] = &boolParameter->value;
        }
        else if (auto* choiceParameter = dynamic_cast<orrin::OrrinParameterChoice*> (parameter))
        {
            parameterValues[(size_t) index] = &choiceParameter->value;
        }
    }
}

float MurloProcessor::parameterNormalised (int index) const noexcept
{
    const auto* parameter = parameters[(size_t) index];
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

float MurloProcessor::blockNormalisedAnew (int index) noexcept
{
    const auto* parameter = floatParameters[(size_t) index];

    if (parameter == nullptr)
        return parameterNormalised (index);

    // getValue()'s conversion, from the one plain value read here (a value set meanwhile
    // is read by the next block).
    const float plain = parameter->value.load();
    auto& kept = normalisedOfPlain[(size_t) index];

    if (! kept.valid || std::memcmp (&plain, &kept.plain, sizeof (float)) != 0)
    {
        const auto& range = parameter->getNormalisableRange();
        kept = { true, plain, orrin::parameterRange::to0To1 (range, orrin::parameterRange::snapAndLimit (range, plain)) };
    }

    return kept.normalised;
}
