#include "engine/PublishedBankList.h"

PublishedBankList::Reader::Reader (const PublishedBankList& o) noexcept : owner (o)
{
    // Count ourselves in before loading the pointer: a publisher that then sees no open
    // reader knows that every later reader loads the list it has just published.
    owner.openReaders.fetch_add (1, std::memory_order_seq_cst);
    list = owner.live.load (std::memory_order_seq_cst);
}

PublishedBankList::Reader::~Reader()
{
    owner.openReaders.fetch_sub (1, std::memory_order_seq_cst);
}

PublishedBankList::PublishedBankList()
    : current (std::make_unique<const BankList>())
{
    live.store (current.get());
}

PublishedBankList::~PublishedBankList() = default;

void PublishedBankList::publish (std::unique_ptr<const BankList> next)
{
    jassert (next != nullptr);
    if (next == nullptr)
        return;

    const std::lock_guard<std::mutex> lock (publishMutex);

    live.store (next.get(), std::memory_order_seq_cst);
    retired.push_back (std::move (current));
    current = std::move (next);

    // Keep the list just replaced; free the older ones when nobody is reading. A reader
    // open now may hold any retired list, so then everything waits for the next publish.
    if (openReaders.load (std::memory_order_seq_cst) == 0)
        retired.erase (retired.begin(), retired.end() - 1);
}

SampleBank PublishedBankList::operator[] (int index) const
{
    const auto list = read();
    return list->bankAt (index);
}

int PublishedBankList::size() const noexcept
{
    const auto list = read();
    return list->banks.size();
}

juce::StringArray PublishedBankList::names() const
{
    const auto list = read();
    return list->bankNames;
}

int PublishedBankList::retiredCount() const
{
    const std::lock_guard<std::mutex> lock (publishMutex);
    return (int) retired.size();
}
