#pragma once

#include "BankCatalogue.h"

namespace bankgen
{

/** Draws a bank's abstract picture (400 x 300) in its palette and style; deterministic. */
juce::Image drawBankArt (const BankSpec& bank);

} // namespace bankgen
