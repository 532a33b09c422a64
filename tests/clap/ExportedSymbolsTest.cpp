#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

// Murlo.clap must export clap_entry and nothing else of ours: anything more can clash with
// other plug-ins (or other JUCE copies) loaded into the same host process.

namespace
{
std::string run (const std::string& command)
{
    std::unique_ptr<FILE, int (*) (FILE*)> pipe (popen (command.c_str(), "r"), pclose);
    std::string output;
    if (pipe == nullptr)
        return output;

    std::array<char, 4096> buffer {};
    while (fgets (buffer.data(), (int) buffer.size(), pipe.get()) != nullptr)
        output += buffer.data();
    return output;
}
} // namespace

TEST (ExportedSymbols, OnlyClapEntry)
{
    const auto output = run (std::string ("nm -D --defined-only '") + MURLO_CLAP_PATH + "' 2>&1");
    ASSERT_FALSE (output.empty()) << "nm produced nothing";

    std::istringstream lines (output);
    std::string line;
    std::vector<std::string> symbols;
    while (std::getline (lines, line))
    {
        std::istringstream fields (line);
        std::string address, type, name;
        fields >> address >> type >> name;
        if (! name.empty())
            symbols.push_back (name);
    }

    ASSERT_EQ (symbols.size(), 1u) << output;
    EXPECT_EQ (symbols[0], "clap_entry");
}
