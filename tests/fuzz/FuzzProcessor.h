#pragma once

#include "processor/MurloProcessor.h"

namespace murlo::fuzz
{
/** One processor for the whole run, made on first use, the way a host keeps an instance
    while the user loads one thing after another into it. */
MurloProcessor& sharedProcessor();

/** What must hold for any processor after any input: every parameter answers a finite value,
    floats and choices inside 0..1, and every text it shows parses back to such a value. */
void checkParameterInvariants (MurloProcessor& processor);
} // namespace murlo::fuzz
