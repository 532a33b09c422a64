#pragma once

namespace murlo
{

/** The factory bank that state loading falls back to; exactly 17 characters, and the
    generator of the factory banks names one bank folder with it. */
inline constexpr const char* factoryBankName = "Korvex Tape Noise";

} // namespace murlo
