#include <gtest/gtest.h>

#include "engine/BankDatabase.h"
#include "engine/BankFolderScanner.h"
#include "support/UniqueTempFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** Bank folders of the test's own, removed with it. */
class BankInputHardening : public ::testing::Test
{
protected:
    ~BankInputHardening() override
    {
        // By the bytes of the names: the framework cannot name the files whose names are not
        // UTF-8, so its own removal would leave them and their folders behind.
        std::error_code ignored;
        std::filesystem::remove_all (root.getFullPathName().toStdString(), ignored);
    }

    juce::File freshFolder (const juce::String& name) const
    {
        const auto folder = root.getChildFile (name);
        folder.createDirectory();
        return folder;
    }

    const juce::File root = murlo::test::createUniqueTempFolder ("murlo-bank-hardening");
};

void touchRaw (const std::string& path)
{
    const auto fd = ::open (path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE (fd, 0);
    ::close (fd);
}
} // namespace

TEST_F (BankInputHardening, NamesThatAreNotUtf8AreLeftOutOfTheScan)
{
    const auto banks = freshFolder ("names");
    const auto rain = banks.getChildFile ("Rain");
    rain.createDirectory();
    rain.getChildFile ("1.wav").create();
    touchRaw (rain.getFullPathName().toStdString() + "/caf\xe9.wav");            // Latin-1 name
    ::mkdir ((banks.getFullPathName().toStdString() + "/Sch\xf6n").c_str(), 0755);  // Latin-1 folder

    const auto list = BankFolderScanner::scanBanksFolder (banks);
    ASSERT_EQ (list.bankNames.size(), 1);
    EXPECT_EQ (list.bankNames[0], "Rain");
    EXPECT_EQ (list.banks.getReference (0).samples[0], rain.getChildFile ("1.wav"));
    EXPECT_EQ (list.banks.getReference (0).samples[1], juce::File());
}

TEST_F (BankInputHardening, DatabaseNestedTooDeeplyIsRescannedNotParsed)
{
    const auto banks = freshFolder ("nested");
    for (auto* name : { "A", "B" })
        banks.getChildFile (name).createDirectory();

    // Valid until the nesting: the old reader recursed once per level and ran out of stack.
    std::string text ("<?xml version=\"1.0\"?>\n<Murlo_Samples_Database>");
    for (int i = 0; i < 100000; ++i)
        text += "<x>";
    BankDatabase::fileFor (banks).replaceWithData (text.data(), text.size());

    EXPECT_FALSE (BankDatabase::read (banks).has_value());
}
