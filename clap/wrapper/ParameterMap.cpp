/*
 * Builds the table from host parameter ids to the processor's parameters and converts values
 * between normalised 0..1 and the host's scale. Each parameter's id is a 32-bit FNV-1a hash of its
 * ID text, moved past collisions in registration order. idToIndex is sorted once all ids are in,
 * so indexOf can binary-search it. Stepped parameters take 0..steps-1 as their host range, and the
 * others keep 0..1.
 */
#include "clap/wrapper/ParameterMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace murlo::clap
{
namespace
{
constexpr uint32_t invalidId = std::numeric_limits<uint32_t>::max();

juce::String parameterIdText (juce::AudioProcessorParameter& parameter)
{
    if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (&parameter))
        return withId->getParameterID();

    if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (&parameter))
        return hosted->getParameterID();

    // With no ID text the name stands in, so renaming such a parameter changes its host id.
    return parameter.getName (1024);
}

bool isStepped (juce::AudioProcessorParameter& parameter)
{
    const auto steps = parameter.getNumSteps();
    // A boolean with 2 steps is stepped, ranging 0..1. A parameter reporting the default step
    // count stays continuous.
    return (parameter.isDiscrete() || parameter.isBoolean())
        && steps >= 2 && steps < juce::AudioProcessor::getDefaultNumParameterSteps();
}
} // namespace

uint32_t ParameterMap::idForText (const juce::String& parameterId) noexcept
{
    uint32_t hash = 2166136261u;

    for (auto* p = parameterId.toRawUTF8(); *p != 0; ++p)
    {
        hash ^= (uint8_t) *p;
        hash *= 16777619u;
    }

    // The one hash equal to invalidId is moved down by one, so no parameter ever gets the invalid
    // id.
    return hash == invalidId ? hash - 1 : hash;
}

ParameterMap::ParameterMap (juce::AudioProcessor& processor)
{
    const auto& parameters = processor.getParameters();
    entries.reserve ((size_t) parameters.size());
    idToIndex.reserve ((size_t) parameters.size());

    for (auto* parameter : parameters)
    {
        Entry entry;
        entry.parameter = parameter;
        entry.stepped = isStepped (*parameter);

        if (entry.stepped)
            entry.maxValue = parameter->getNumSteps() - 1;

        // Two IDs hashing alike would make one parameter unreachable: probe to the next free
        // number, in registration order, so the outcome is the same on every load.
        auto id = idForText (parameterIdText (*parameter));
        // This is a linear scan, because idToIndex is not sorted until every parameter is in.
        auto taken = [this] (uint32_t candidate)
        {
            return std::any_of (idToIndex.begin(), idToIndex.end(), [candidate] (auto& p) { return p.first == candidate; });
        };
        while (taken (id) || id == invalidId)
            ++id;

        entry.id = id;
        idToIndex.emplace_back (id, (int) entries.size());
        entries.push_back (entry);
    }

    // Each pair keeps the entry index it was given, so sorting by id does not disturb lookups into
    // entries.
    std::sort (idToIndex.begin(), idToIndex.end());
}

const ParameterMap::Entry* ParameterMap::at (int index) const noexcept
{
    return index >= 0 && index < size() ? &entries[(size_t) index] : nullptr;
}

int ParameterMap::indexOf (uint32_t id) const noexcept
{
    auto it = std::lower_bound (idToIndex.begin(), idToIndex.end(), id,
                                [] (const auto& p, uint32_t key) { return p.first < key; });
    return it != idToIndex.end() && it->first == id ? it->second : -1;
}

// index must be valid. It is not checked here, unlike at().
double ParameterMap::toHostValue (int index, float normalised) const noexcept
{
    const auto& e = entries[(size_t) index];
    const auto v = juce::jlimit (0.0, 1.0, (double) normalised);

    if (! e.stepped)
        return v;

    // With 5 steps (maxValue 4), normalised 0.6 gives 2.4, which rounds to index 2.
    return std::round (e.minValue + v * (e.maxValue - e.minValue));
}

float ParameterMap::toNormalised (int index, double hostValue) const noexcept
{
    if (std::isnan (hostValue))
        return std::numeric_limits<float>::quiet_NaN();

    const auto& e = entries[(size_t) index];
    const auto span = e.maxValue - e.minValue;
    // A span of 0 leaves the value as given. Otherwise host 2 out of 0..4 gives 0.5.
    const auto v = span > 0.0 ? (hostValue - e.minValue) / span : hostValue;
    return (float) juce::jlimit (0.0, 1.0, v);
}

} // namespace murlo::clap
