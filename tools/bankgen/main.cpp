// murlo_bankgen: writes the factory banks.
//
//   murlo_bankgen <banks folder> [--seconds S] [--jobs N] [--only "<bank name>"] [--flac]
//   murlo_bankgen --list
//
// Banks already written by this version with the same options are skipped, and a folder of
// the same name that we did not write is left untouched, so running it again is harmless.
#include "BankWriter.h"

#include <iostream>
#include <thread>

namespace
{
// Prints the command line forms and returns 2, which main passes on as the exit status for any
// malformed command line.
int usage()
{
    std::cerr << "usage: murlo_bankgen <banks folder> [--seconds S] [--jobs N] [--only NAME] [--flac]\n"
                 "       murlo_bankgen --list\n";
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // --list wins wherever it appears: it prints the bank names and exits with 0 before any other
    // argument is read or any folder is made.
    if (args.contains ("--list"))
    {
        for (const auto& bank : bankgen::factoryBanks())
            std::cout << bank.name << "\n";

        return 0;
    }

    bankgen::WriteOptions options;
    // hardware_concurrency may report 0, so the default is clamped to 1..4: 0 gives 1 and 12 gives
    // 4.
    options.jobs = (int) std::max (1u, std::min (4u, std::thread::hardware_concurrency()));
    juce::String only;
    juce::String outputPath;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        // A value-taking option as the last argument takes nothing and falls through to the "--"
        // check, so a trailing "--seconds" prints usage.
        const auto hasValue = i + 1 < args.size();

        if (a == "--seconds" && hasValue)
            options.loopSeconds = juce::jlimit (1.0, 120.0, args[++i].getDoubleValue());
        else if (a == "--jobs" && hasValue)
            options.jobs = juce::jlimit (1, 16, args[++i].getIntValue());
        else if (a == "--flac")
            options.wavPayload = false;
        else if (a == "--only" && hasValue)
            only = args[++i];
        else if (a.startsWith ("--") || outputPath.isNotEmpty())
            return usage();
        else
            outputPath = a;
    }

    if (outputPath.isEmpty())
        return usage();

    // The seam is derived after parsing so it follows --seconds: a quarter of the loop, at most 2
    // s, so 4 s gives 1 s and 30 s gives 2 s.
    options.seamSeconds = std::min (2.0, options.loopSeconds / 4.0);
    const auto banksFolder = juce::File::getCurrentWorkingDirectory().getChildFile (outputPath);

    if (! banksFolder.createDirectory())
    {
        std::cerr << "cannot create " << banksFolder.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& bank : bankgen::factoryBanks())
    {
        // Names are compared exactly, so an --only that matches no bank writes nothing and still
        // exits with 0.
        if (only.isNotEmpty() && bank.name != only)
            continue;

        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto outcome = bankgen::writeBank (bank, banksFolder, options);
        const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

        switch (outcome)
        {
            case bankgen::BankOutcome::written:
                std::cout << "wrote   " << bank.name << " (" << juce::String (seconds, 1) << " s)\n";
                break;
            case bankgen::BankOutcome::upToDate:
                std::cout << "current " << bank.name << "\n";
                break;
            case bankgen::BankOutcome::foreign:
                std::cout << "kept    " << bank.name << " (a folder of that name is not ours)\n";
                break;
        }
    }

    return 0;
}
