#pragma once

#include "engine/BankList.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

/** The processor's bank list, replaced whole by each scan while other threads read it.

    A scan builds a complete new BankList aside and publishes it with one atomic pointer
    store, so a reader sees either the old list or the new one, never a half-built one.

    Reading, from any thread including the audio thread: hold a Reader for as long as you
    use the list. It is lock-free, allocates nothing and frees nothing:

        const auto list = banks.read();
        const auto& file = list->sampleFile (currentBank, layer);

    The convenience accessors (operator[], size, names) copy out of the list and are meant
    for the message thread.

    Freeing: a replaced list is retired, not deleted. Retired lists are freed only on the
    publishing thread, only while no Reader is open, and never the one replaced last: the
    layers may still hold files taken from it until their next reload. So the audio thread
    never frees list memory, and never drops the last reference to a file path of a list
    that is still in use.

    One publisher at a time (publish() serialises callers); readers never wait.
*/
class PublishedBankList
{
public:
    PublishedBankList();
    ~PublishedBankList();

    /** Keeps the list that was current when it was made alive while it exists. */
    class Reader
    {
    public:
        explicit Reader (const PublishedBankList& owner) noexcept;
        ~Reader();

        Reader (const Reader&) = delete;
        Reader& operator= (const Reader&) = delete;

        const BankList& operator*() const noexcept  { return *list; }
        const BankList* operator->() const noexcept { return list; }

    private:
        const PublishedBankList& owner;
        const BankList* list = nullptr;
    };

    /** Opens a lock-free read of the current list. */
    Reader read() const noexcept { return Reader (*this); }

    /** Makes next the current list; readers that opened earlier keep the old one. */
    void publish (std::unique_ptr<const BankList> next);

    /** The bank at index (a copy), or an empty bank outside the list. Message thread. */
    SampleBank operator[] (int index) const;

    /** Number of entries in the bank list, filler included. */
    int size() const noexcept;

    /** A copy of the names list (the "Noise" choices). Message thread. */
    juce::StringArray names() const;

    /** Number of lists retired and not yet freed; lets tests check the freeing rule. */
    int retiredCount() const;

private:
    std::atomic<const BankList*> live { nullptr };
    mutable std::atomic<int> openReaders { 0 };

    mutable std::mutex publishMutex;   // publishers only; readers never touch it
    std::unique_ptr<const BankList> current;
    std::vector<std::unique_ptr<const BankList>> retired;

    JUCE_DECLARE_NON_COPYABLE (PublishedBankList)
};

/** The names of the published list under the field name the rest of the code knows.
    Every call reads the current list whole; message thread.
*/
class BankNamesView
{
public:
    explicit BankNamesView (const PublishedBankList& listToView) noexcept : list (listToView) {}

    juce::String operator[] (int index) const  { return list.names()[index]; }
    int size() const                            { return list.names().size(); }
    bool isEmpty() const                        { return size() == 0; }
    int indexOf (const juce::String& name) const { return list.names().indexOf (name); }
    operator juce::StringArray() const          { return list.names(); }

private:
    const PublishedBankList& list;
};
