#pragma once

namespace murlo
{

/** Moves a ramp on by n samples whose values nobody needs: what n calls of next() do. An
    idle ramp is left alone (next() leaves it alone too), so a settled ramp costs one test;
    a running one steps through its recurrence only until it lands. */
template <typename Ramp>
void skipRamp (Ramp& ramp, int n) noexcept
{
    for (int i = 0; i < n && ramp.isRamping(); ++i)
        ramp.next();
}

} // namespace murlo
