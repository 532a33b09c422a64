#include "support/StandInOpener.h"
#include "support/CaseNames.h"

#include "toolkit/DesktopOpener.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace
{

using murlo::test::StandInOpener;
using Runs = std::vector<std::vector<std::string>>;

// One parameter case: description names the case in gtest output, and name is passed to makeFolder
// as the folder's name.
struct HostileName
{
    const char* description;
    const char* name;
};

// Prints the description, so a failure's log line matches the case name built from the same text.
std::ostream& operator<< (std::ostream& out, const HostileName& hostile) { return out << hostile.description; }

// Each name carries text a shell would act on (substitution, quotes, expansion, separators, a
// newline) or that a program would read as an option; the opener must receive it unchanged and
// nothing else may run.
const HostileName hostileNames[] = {
    { "command substitution", "Banks $(touch PWNED)" },
    { "backticks",            "Rain `touch PWNED`" },
    { "double quotes",        "Pads\" ; touch PWNED ; \"" },
    { "single quotes",        "Pads' ; touch PWNED ; '" },
    { "variable",             "$HOME ${PATH}" },
    { "spaces",               "  two  spaces  " },
    { "newline",              "first\ntouch PWNED" },
    { "leading dash",         "--help" },
    { "pipe and ampersand",   "a | touch PWNED & b" },
};

class OpenerWithHostileFolderName : public ::testing::TestWithParam<HostileName> {};

TEST_P (OpenerWithHostileFolderName, ReceivesExactlyThePathAsOneArgument)
{
    StandInOpener opener;
    // fromUTF8 keeps the quotes, dollar signs and newline as the same characters in the folder
    // name.
    const auto folder = opener.makeFolder (juce::String::fromUTF8 (GetParam().name));
    ASSERT_TRUE (folder.isDirectory());

    EXPECT_TRUE (orrin::DesktopOpener::showFolderOf (folder));

    const auto runs = opener.waitForRuns (1);
    // The one run must hold a single argument equal to the full path, so the name was neither
    // split at its spaces nor expanded.
    EXPECT_EQ (runs, Runs ({ { folder.getFullPathName().toStdString() } }));
    EXPECT_FALSE (opener.somethingElseRan());
}

// Case names come from the description through caseName, since the raw names hold characters gtest
// does not allow in names.
INSTANTIATE_TEST_SUITE_P (DesktopOpener, OpenerWithHostileFolderName, ::testing::ValuesIn (hostileNames),
                          [] (const auto& info) { return murlo::test::caseName (info.param.description); });

TEST (DesktopOpener, AFileOrAMissingFolderShowsItsParentAndNothingShowsNothing)
{
    StandInOpener opener;
    // The folder's own name holds a substitution, so the parent-folder runs below also check that
    // the path is passed whole.
    const auto folder = opener.makeFolder ("Banks $(touch PWNED)");
    const auto file = folder.getChildFile ("notes.txt");
    ASSERT_TRUE (file.create());

    EXPECT_TRUE (orrin::DesktopOpener::showFolderOf (file));
    // A missing child whose parent exists still shows that parent; in the next call both "gone"
    // and "gone/deeper" are missing, so nothing starts.
    EXPECT_TRUE (orrin::DesktopOpener::showFolderOf (folder.getChildFile ("gone")));
    EXPECT_FALSE (orrin::DesktopOpener::showFolderOf (folder.getChildFile ("gone/deeper")));
    // A default juce::File has no path and is refused.
    EXPECT_FALSE (orrin::DesktopOpener::showFolderOf (juce::File()));

    const auto path = folder.getFullPathName().toStdString();
    // Only the two calls that returned true started the opener, each with the folder path as its
    // one argument.
    EXPECT_EQ (opener.waitForRuns (2), Runs ({ { path }, { path } }));
}

TEST (DesktopOpener, WebAddressesReachTheOpenerWhole)
{
    StandInOpener opener;
    // Query characters a shell would substitute must reach the opener inside the one argument.
    const juce::String address ("https://www.korvex-audio.com/murlo?q=$(touch PWNED)&r=`touch PWNED`");

    EXPECT_TRUE (orrin::DesktopOpener::openWebAddress (juce::URL (address)));
    // An upper-case scheme is accepted and passed on exactly as written.
    EXPECT_TRUE (orrin::DesktopOpener::openWebAddress (juce::URL ("HTTP://example.org")));

    const auto runs = opener.waitForRuns (2);
    ASSERT_EQ (runs.size(), 2u);
    // The expected text is the URL's own string with its parameters, so the check does not depend
    // on how juce::URL encodes the query.
    EXPECT_EQ (runs[0], std::vector<std::string> { juce::URL (address).toString (true).toStdString() });
    EXPECT_EQ (runs[1], std::vector<std::string> { "HTTP://example.org" });
    EXPECT_FALSE (opener.somethingElseRan());
}

struct RefusedAddress
{
    const char* description;
    const char* address;
};

// Prints the address rather than the description, so a failure log shows the exact text that was
// refused.
std::ostream& operator<< (std::ostream& out, const RefusedAddress& refused) { return out << refused.address; }

// Each address must be refused: other schemes, a plain path, option-like text, an https address
// with no host, the "#" placeholder and the empty string.
const RefusedAddress refusedAddresses[] = {
    { "file",            "file:///etc/passwd" },
    { "javascript",      "javascript:alert(1)" },
    { "bare path",       "/usr/bin/xterm" },
    { "leading dash",    "--help" },
    { "ftp",             "ftp://example.org/" },
    { "no host",         "https:///etc/passwd" },
    { "placeholder",     "#" },
    { "empty",           "" },
};

class RefusedWebAddress : public ::testing::TestWithParam<RefusedAddress> {};

TEST_P (RefusedWebAddress, StartsNothing)
{
    StandInOpener opener;

    EXPECT_FALSE (orrin::DesktopOpener::openWebAddress (juce::URL (GetParam().address)));

    // A refusal is decided before anything starts: an allowed address after it is the only run.
    ASSERT_TRUE (orrin::DesktopOpener::openWebAddress (juce::URL ("https://example.org")));
    EXPECT_EQ (opener.waitForRuns (1), Runs ({ { "https://example.org" } }));
}

INSTANTIATE_TEST_SUITE_P (DesktopOpener, RefusedWebAddress, ::testing::ValuesIn (refusedAddresses),
                          [] (const auto& info) { return murlo::test::caseName (info.param.description); });

TEST (DesktopOpener, TheOpenerIsNoChildOfOursAndHoldsNoneOfOurDescriptors)
{
    StandInOpener opener;
    const auto descriptor = ::open ("/dev/null", O_RDONLY);   // inheritable: no close-on-exec
    ASSERT_GE (descriptor, 0);
    ASSERT_EQ (::dup2 (descriptor, StandInOpener::probeDescriptor), StandInOpener::probeDescriptor);

    EXPECT_TRUE (orrin::DesktopOpener::showFolderOf (opener.makeFolder ("Presets")));
    // The descriptors stay open until the run is recorded, so the opener started while they
    // existed; they are closed before the asserts so an early return leaves none behind.
    const auto runs = opener.waitForRuns (1);

    ::close (StandInOpener::probeDescriptor);
    ::close (descriptor);

    ASSERT_EQ (runs.size(), 1u);
    const auto context = juce::StringArray::fromTokens (opener.recordedContexts()[0], " ", {});
    ASSERT_EQ (context.size(), 2);

    // Started by a process that has already ended: the system reaps it, never a zombie of ours.
    EXPECT_NE (context[0].getIntValue(), (int) ::getpid());
    // The second token must read "closed": the descriptor duplicated onto the probe number did not
    // reach the opener.
    EXPECT_EQ (context[1], "closed");
}

} // namespace
