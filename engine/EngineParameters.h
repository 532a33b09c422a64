#pragma once

#include "processor/ParameterIndex.h"

namespace murlo::param
{

// The engine's names for the positions in the processor's parameter table.
using namespace ParameterIndex;

constexpr int layerEnableOf (int layer) noexcept { return ParameterIndex::layerEnable + layer; }
constexpr int layerLevelOf (int layer) noexcept  { return ParameterIndex::layerLevel + layer; }
constexpr int layerPitchOf (int layer) noexcept  { return ParameterIndex::layerPitch + layer; }

} // namespace murlo::param
