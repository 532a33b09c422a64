#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include "UniqueTempFolder.h"

namespace
{
/** Points HOME and XDG_DATA_HOME into a fresh scratch folder for the whole test process,
    so that nothing a test builds (a processor reads settings and scans and writes its
    banks folder when it is constructed) can touch the real user's data.
*/
class ScratchHomeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        home = murlo::test::createUniqueTempFolder ("murlo-test-home");
        home.getChildFile (".local/share").createDirectory();

        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        home.deleteRecursively();
    }

private:
    juce::File home;
};

// gtest owns and deletes registered environments.
[[maybe_unused]] auto* const scratchHome = ::testing::AddGlobalTestEnvironment (new ScratchHomeEnvironment);
} // namespace
