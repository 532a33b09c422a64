#include "engine/SampleCache.h"

#include <sys/stat.h>

#include <chrono>

namespace orrin
{
namespace
{
/** Path, size and modification time, or nothing for a path that is not a regular file. */
std::string keyFor (const juce::File& file)
{
    const auto path = file.getFullPathName();
    struct stat info;

    if (path.isEmpty() || ::stat (path.toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return {};

    return path.toStdString() + '\n' + std::to_string ((long long) info.st_size) + '\n'
         + std::to_string ((long long) info.st_mtim.tv_sec) + '.' + std::to_string ((long long) info.st_mtim.tv_nsec);
}
} // namespace

std::shared_ptr<SampleCache> SampleCache::acquire()
{
    static std::mutex instanceMutex;
    static std::weak_ptr<SampleCache> instance;

    std::lock_guard<std::mutex> lock (instanceMutex);

    if (auto existing = instance.lock())
        return existing;

    auto created = std::make_shared<SampleCache>();
    instance = created;
    return created;
}

SampleDecoder::Result SampleCache::obtain (const juce::File& file, const Decode& decode,
                                           const SampleDecoder::StopQuery& shouldStop)
{
    const auto key = keyFor (file);

    // Missing files, FIFOs and the like: the decoder tells what they are.
    if (key.empty())
        return decode();

    {
        std::unique_lock<std::mutex> lock (mutex);

        for (;;)
        {
            auto& entry = entries[key];

            if (auto shared = entry.sample.lock())
                return { SampleDecoder::Outcome::decoded, std::move (shared) };

            if (! entry.decoding)
            {
                entry.decoding = true;
                break;
            }

            // Another loader decodes this very file: wait for it (it ends within a slice of
            // a stop request too), but give up as soon as this load is called off.
            decodingEnded.wait_for (lock, std::chrono::milliseconds (5));

            if (shouldStop())
                return { SampleDecoder::Outcome::stopped, nullptr };
        }
    }

    auto result = decode();

    {
        std::lock_guard<std::mutex> lock (mutex);
        dropExpiredEntries();
        auto& entry = entries[key];
        entry.decoding = false;

        if (result.outcome == SampleDecoder::Outcome::decoded)
            entry.sample = result.sample;
    }

    decodingEnded.notify_all();
    return result;
}

int SampleCache::getNumLiveSamples()
{
    std::lock_guard<std::mutex> lock (mutex);
    int live = 0;

    for (const auto& [key, entry] : entries)
        live += entry.sample.expired() ? 0 : 1;

    return live;
}

void SampleCache::dropExpiredEntries()
{
    for (auto it = entries.begin(); it != entries.end();)
    {
        if (! it->second.decoding && it->second.sample.expired())
            it = entries.erase (it);
        else
            ++it;
    }
}

} // namespace orrin
