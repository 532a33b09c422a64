#pragma once

#include "toolkit/OrrinKnob.h"

#include <array>
#include <utility>

namespace murlo::panel
{
namespace detail
{
    template <size_t... I>
    std::array<orrin::OrrinKnob, sizeof... (I)> makeKnobs (const juce::String& prefix, std::index_sequence<I...>)
    {
        // Knobs can be neither copied nor moved: each element is built in place.
        return { { orrin::OrrinKnob { prefix + juce::String ((int) I + 1) }... } };
    }
} // namespace detail

/** A fixed set of knobs named prefix 1, prefix 2, ... (the names only help debugging: every
    knob gets its parameter and its artwork when the panel is laid out). */
template <size_t N>
std::array<orrin::OrrinKnob, N> makeKnobs (const juce::String& prefix)
{
    return detail::makeKnobs (prefix, std::make_index_sequence<N>());
}
} // namespace murlo::panel
