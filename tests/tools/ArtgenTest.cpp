// The artwork generator: it draws the same bytes on every run (so the build and the compiler
// cache never see a change that is not one), and refuses names it cannot draw.
#include <gtest/gtest.h>

#include <MurloBinaryData.h>
#include <juce_core/juce_core.h>

#include "support/UniqueTempFolder.h"

namespace
{

#if defined(MURLO_ARTGEN_PATH)
struct Run
{
    int exitCode = -1;
    juce::String output;
};

Run runGenerator (const juce::File& folder, const juce::StringArray& names)
{
    juce::StringArray args { MURLO_ARTGEN_PATH, folder.getFullPathName(), MURLO_ARTGEN_FONT };
    args.addArray (names);
    juce::ChildProcess process;
    Run run;
    if (! process.start (args))
        return run;
    run.output = process.readAllProcessOutput();
    if (process.waitForProcessToFinish (120000))
        run.exitCode = (int) process.getExitCode();
    return run;
}

juce::MemoryBlock embedded (const juce::String& fileName)
{
    const auto resourceName = fileName.replaceCharacter ('.', '_').removeCharacters ("-");
    int size = 0;
    const auto* data = MurloBinaryData::getNamedResource (resourceName.toRawUTF8(), size);
    return data != nullptr ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
}
#endif

} // namespace

TEST (Artgen, DrawsTheEmbeddedPicturesAgainByteForByte)
{
#if defined(MURLO_ARTGEN_PATH)
    const auto folder = murlo::test::createUniqueTempFolder ("murlo-artgen");
    // A sample of every kind of picture that draws quickly: strip, disc, button, text.
    const juce::StringArray names { "DriveLed.png", "knob_5.png", "switch_on.png", "bell_off_2x.png",
                                    "sticker.png", "lock.png", "tiny_knob.png" };
    const auto run = runGenerator (folder, names);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    for (const auto& name : names)
    {
        juce::MemoryBlock drawn;
        ASSERT_TRUE (folder.getChildFile (name).loadFileAsData (drawn)) << name;
        const auto compiledIn = embedded (name);
        ASSERT_GT (compiledIn.getSize(), 0u) << name;
        EXPECT_TRUE (drawn == compiledIn) << name << " differs from the embedded picture";
    }
    folder.deleteRecursively();
#else
    GTEST_SKIP() << "this build embeds pictures drawn by another build tree";
#endif
}

TEST (Artgen, RefusesANameItCannotDraw)
{
#if defined(MURLO_ARTGEN_PATH)
    const auto folder = murlo::test::createUniqueTempFolder ("murlo-artgen");
    const auto run = runGenerator (folder, { "lock.png", "no_such_picture.png" });
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_TRUE (run.output.contains ("no_such_picture.png"));
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0) << "nothing is drawn when a name is wrong";
    folder.deleteRecursively();
#else
    GTEST_SKIP() << "this build embeds pictures drawn by another build tree";
#endif
}
