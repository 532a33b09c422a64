#include "processor/MurloProcessor.h"

#include "engine/EngineParameters.h"

// The engine reads parameters through two tables built once on the message thread, so the
// audio thread never casts or looks a parameter up: value words per block, ramps per sample.
void MurloProcessor::bindParameterTables()
{
    for (int index = 0; index < ParameterIndex::count; ++index)
    {
        auto* parameter = parameters[(size_t) index];
        parameterRamps[(size_t) index] = nullptr;
        parameterValues[(size_t) index] = nullptr;

        if (auto* floatParameter = dynamic_cast<orrin::OrrinParameterFloat*> (parameter))
        {
            parameterRamps[(size_t) index] = &floatParameter->ramp;
            parameterValues[(size_t) index] = &floatParameter->value;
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
