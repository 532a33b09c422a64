/*
 * Tests a bank list that a writer replaces by publishing a whole new list while readers keep the
 * one they read. A read returns a handle that keeps its list alive across later publishes.
 * Replaced lists stay retired until no reader is open, and the one replaced last is always kept.
 * Indexing out of range gives an empty bank. A reader thread checks that no read ever mixes names,
 * banks and count from different lists.
 */
#include <gtest/gtest.h>

#include "engine/PublishedBankList.h"

#include <thread>

namespace
{
/** A list whose every name carries its generation, with a length that varies by generation,
    so a reader that mixed two lists would see mismatched sizes or tags.
*/
std::unique_ptr<const BankList> makeList (int generation)
{
    auto list = std::make_unique<BankList>();
    // The count cycles from 1 to 7 with the generation, so lists published back to back differ in
    // size; for example, generation 1 gives 2 banks and generation 2 gives 3.
    const auto count = 1 + generation % 7;
    for (int i = 0; i < count; ++i)
    {
        SampleBank bank;
        bank.name = "g" + juce::String (generation) + "-" + juce::String (i);
        bank.id = i + 1;
        bank.samples[0] = juce::File ("/banks/" + bank.name + "/a.wav");
        list->banks.add (bank);
        list->bankNames.add (bank.name);
    }
    list->bankCount = count;
    return list;
}

juce::String generationOf (const juce::String& name)
{
    // The generation tag is the text before the first dash, so "g12-3" gives "g12".
    return name.upToFirstOccurrenceOf ("-", false, false);
}
} // namespace

TEST (PublishedBankList, StartsEmptyAndOutOfRangeReadsGiveAnEmptyBank)
{
    PublishedBankList banks;
    EXPECT_EQ (banks.size(), 0);
    EXPECT_TRUE (banks.names().isEmpty());
    EXPECT_EQ (banks[0].name, "");
    // A negative index is out of range as well and also yields the empty bank.
    EXPECT_EQ (banks[-3].id, 0);
}

TEST (PublishedBankList, AnOpenReaderKeepsItsListAcrossAPublish)
{
    PublishedBankList banks;
    banks.publish (makeList (1));

    {
        const auto before = banks.read();
        banks.publish (makeList (2));

        EXPECT_EQ (before->bankNames[0], "g1-0");
        EXPECT_EQ (before->banks.size(), 2);
        EXPECT_EQ (banks.read()->bankNames[0], "g2-0");
        EXPECT_EQ (banks[0].name, "g2-0");
    }

    // The view reads through the bank list itself, so after the second publish it sees generation
    // 2, which has 3 names.
    const BankNamesView names (banks);
    EXPECT_EQ (names[2], "g2-2");
    EXPECT_EQ (names.size(), 3);
    EXPECT_EQ (juce::StringArray (names), banks.names());
}

TEST (PublishedBankList, FreesRetiredListsOnlyWhenNoReaderIsOpenAndKeepsTheLastOne)
{
    PublishedBankList banks;
    banks.publish (makeList (1));
    // Even the first publish retires a list: the empty one the object started with.
    EXPECT_EQ (banks.retiredCount(), 1);   // the starting list, kept as the one replaced last

    {
        const auto open = banks.read();
        banks.publish (makeList (2));
        banks.publish (makeList (3));
        // While a reader is open, the starting list and generations 1 and 2 are all kept, because
        // the list the reader holds is not known.
        EXPECT_EQ (banks.retiredCount(), 3);   // a reader might hold any of them
        EXPECT_EQ (open->bankNames[0], "g1-0");
    }

    // With no reader open, this publish frees every retired list except the one it has just
    // replaced.
    banks.publish (makeList (4));
    EXPECT_EQ (banks.retiredCount(), 1);
    EXPECT_EQ (banks[0].name, "g4-0");
}

TEST (PublishedBankList, ReadersOnAnotherThreadNeverSeeAMixedList)
{
    PublishedBankList banks;
    banks.publish (makeList (0));

    constexpr int publications = 2000;
    std::atomic<bool> done { false };
    std::atomic<int> mixedReads { 0 };

    std::thread reader ([&]
    {
        while (! done.load())
        {
            const auto list = banks.read();
            const auto& names = list->bankNames;
            // A list's name count, bank count and bankCount field must agree, and every name must
            // carry the same generation as the first one.
            if (names.size() != list->banks.size() || names.size() != list->bankCount)
                ++mixedReads;

            for (int i = 0; i < names.size(); ++i)
                if (list->banks.getReference (i).name != names[i]
                    || generationOf (names[i]) != generationOf (names[0]))
                    ++mixedReads;
        }
    });

    // The reader races 2000 publishes, and the last one is generation 2000.
    for (int g = 1; g <= publications; ++g)
        banks.publish (makeList (g));

    done = true;
    reader.join();

    EXPECT_EQ (mixedReads.load(), 0);
    EXPECT_EQ (banks[0].name, "g" + juce::String (publications) + "-0");
}
