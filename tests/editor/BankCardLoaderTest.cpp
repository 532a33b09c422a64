// The bank card's files are read on the loader's thread; only the newest request's card ever
// reaches the message thread, and a loader going away mid-decode delivers nothing.
#include "editor/BankCardLoader.h"
#include "editor/EditorTestSupport.h"

#include "support/UniqueTempFolder.h"
#include "tools/fuzzseeds/CraftedFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Each test gets a fresh temporary folder with a slow picture, a small one and two text files, and
// every load reads from that folder, so SetUp must run before any request.
class BankCardLoaderThreads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A large progressive picture: decoding it takes a good while, so a request made
        // right after it finds it still running.
        write ("slow.jpg", murlo::crafted::jpeg (BankCardLoader::maxPhotoSide, BankCardLoader::maxPhotoSide, true, 100));
        // The small picture is 12 pixels wide, which is how the tests tell its card from one
        // carrying the slow picture.
        write ("small.png", murlo::crafted::png (12, 10, true));
        folder.getChildFile ("first.txt").replaceWithText ("first");
        folder.getChildFile ("second.txt").replaceWithText ("second");
    }

    void TearDown() override { folder.deleteRecursively(); }

    // ASSERT_TRUE inside a void helper returns only from this helper, not from SetUp, so a failed
    // write lets SetUp go on and a later load is what fails.
    void write (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        ASSERT_TRUE (folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize()));
    }

    // The callback holds a reference to the vector, so the vector must outlive every delivery;
    // each test declares it before the loader, so the loader is destroyed first.
    BankCardLoader::Ready recordInto (std::vector<BankCardLoader::Card>& cards)
    {
        return [&cards] (const BankCardLoader::Card& card) { cards.push_back (card); };
    }

    juce::File folder = murlo::test::createUniqueTempFolder ("murlo-bank-card");
};

TEST_F (BankCardLoaderThreads, DeliversThePhotoAndTextOnTheMessageThread)
{
    std::vector<BankCardLoader::Card> cards;
    bool onMessageThread = false;
    BankCardLoader loader;

    loader.load (folder.getChildFile ("small.png"), folder.getChildFile ("first.txt"),
                 [&] (const BankCardLoader::Card& card)
                 {
                     onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
                     cards.push_back (card);
                 });

    EXPECT_TRUE (cards.empty()) << "nothing is read while the request is made";
    ASSERT_TRUE (murlo::test::pumpMessagesUntil ([&cards] { return ! cards.empty(); }));

    EXPECT_TRUE (onMessageThread);
    EXPECT_EQ (cards[0].photo.getWidth(), 12);
    EXPECT_EQ (cards[0].description, "first");
}

TEST_F (BankCardLoaderThreads, ANewerRequestReplacesAnOlderOneThatNeverArrives)
{
    std::vector<BankCardLoader::Card> cards;
    BankCardLoader loader;

    loader.load (folder.getChildFile ("slow.jpg"), folder.getChildFile ("first.txt"), recordInto (cards));
    loader.load (folder.getChildFile ("small.png"), folder.getChildFile ("second.txt"), recordInto (cards));

    ASSERT_TRUE (murlo::test::pumpMessagesUntil ([&cards] { return ! cards.empty(); }));
    // Pumping on for 100 ms after the first card leaves time for a late delivery from the first
    // request, which would make the size 2.
    murlo::test::pumpMessages (100);

    ASSERT_EQ (cards.size(), 1u);
    EXPECT_EQ (cards[0].description, "second");
    EXPECT_EQ (cards[0].photo.getWidth(), 12);
}

TEST_F (BankCardLoaderThreads, GoingAwayDuringADecodeDeliversNothing)
{
    std::vector<BankCardLoader::Card> cards;

    {
        BankCardLoader loader;
        loader.load (folder.getChildFile ("slow.jpg"), folder.getChildFile ("first.txt"), recordInto (cards));
        juce::Thread::sleep (20);   // the decode is under way
    }

    // Messages run only after the loader is gone, so a card posted before its destruction would
    // still land in cards here.
    murlo::test::pumpMessages (50);
    EXPECT_TRUE (cards.empty());
}
} // namespace
