#pragma once

#include "engine/SampleDecoder.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

namespace orrin
{

/** Decoded samples shared by every layer of every plug-in instance in the process.

    Eight instances on one bank would otherwise hold eight copies of the same hundred
    megabytes. A file is known by its path, size and modification time, so a file changed on
    disk is decoded afresh. The cache holds no sample itself, only weak references: a sample
    lives exactly as long as some loader holds it, and goes with its last user, on that
    loader's thread (never the audio thread, which holds plain pointers only).

    Only one thread decodes a given file at a time; others asking for it meanwhile wait for
    that result instead of decoding the file again, asking their stop query as they wait.
    Loader threads only; the mutex is never taken on the audio thread.
*/
class SampleCache
{
public:
    using Decode = std::function<SampleDecoder::Result()>;

    /** The process's cache, made on first use and kept while some loader holds it. */
    static std::shared_ptr<SampleCache> acquire();

    /** The file's decoded sample: the one in use elsewhere when the file is unchanged, else
        what decode gives (which is shared from then on when it decoded). */
    SampleDecoder::Result obtain (const juce::File& file, const Decode& decode,
                                  const SampleDecoder::StopQuery& shouldStop);

    /** Files whose decoded sample is alive right now. */
    int getNumLiveSamples();

private:
    struct Entry
    {
        std::weak_ptr<const DecodedSample> sample;
        bool decoding = false;
    };

    void dropExpiredEntries();

    std::mutex mutex;
    std::condition_variable decodingEnded;
    std::map<std::string, Entry> entries;
};

} // namespace orrin
