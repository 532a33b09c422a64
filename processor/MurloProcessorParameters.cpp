#include "processor/MurloProcessor.h"
#include "processor/NumberText.h"

void MurloProcessor::onParameterChanged (const juce::String& name, float)
{
    if (name == "Snapshot")
    {
        // The stored index is already whole; rounding guards against a value set behind
        // the parameter's back.
        const float index = choiceParameter (ParameterIndex::snapshot).value.load();
        recallSnapshot ((int) orrin::numberText::roundHalfEven (index));
        return;
    }

    parametersChanged.store (true);
    std::atomic_thread_fence (std::memory_order_seq_cst);
}

void MurloProcessor::restoreDefaultParameters()
{
    murloParameters::restoreDefaults (parameters);
}

void MurloProcessor::resetParameterRamps (double newSampleRate)
{
    murloParameters::resetRamps (parameters, newSampleRate);
}

orrin::OrrinParameterFloat& MurloProcessor::floatParameter (int index) const
{
    // The class at each index is fixed by the table, and the engine calls this every block.
    jassert (dynamic_cast<orrin::OrrinParameterFloat*> (parameters[(size_t) index]) != nullptr);
    return *static_cast<orrin::OrrinParameterFloat*> (parameters[(size_t) index]);
}

orrin::OrrinParameterChoice& MurloProcessor::choiceParameter (int index) const
{
    // The class at each index is fixed by the table, and the engine calls this every block.
    jassert (dynamic_cast<orrin::OrrinParameterChoice*> (parameters[(size_t) index]) != nullptr);
    return *static_cast<orrin::OrrinParameterChoice*> (parameters[(size_t) index]);
}

orrin::OrrinParameterBool& MurloProcessor::boolParameter (int index) const
{
    // The class at each index is fixed by the table, and the engine calls this every block.
    jassert (dynamic_cast<orrin::OrrinParameterBool*> (parameters[(size_t) index]) != nullptr);
    return *static_cast<orrin::OrrinParameterBool*> (parameters[(size_t) index]);
}
