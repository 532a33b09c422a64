#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace murlo::testhost
{

/** Writes interleaved samples as a 32-bit float WAV file (format tag 3). */
bool writeFloatWav (const std::string& path, const std::vector<float>& interleaved, uint32_t channels, uint32_t sampleRate);

/** Reads what writeFloatWav wrote; false for anything else. */
bool readFloatWav (const std::string& path, std::vector<float>& interleaved, uint32_t& channels, uint32_t& sampleRate);

} // namespace murlo::testhost
