#pragma once

#include "tools/testhost/ClapHostSession.h"

#include <optional>
#include <string>
#include <vector>

namespace murlo::testhost
{

/** What one run of murlo_testhost does, in this order: load a state, set parameters, list,
    render, open the editor for a screenshot, save a state. With a screenshot the plug-in plays
    in real time while its editor is open (the render, when asked for, is recorded meanwhile). */
struct CommandLine
{
    std::string pluginPath;
    std::string pluginId;
    bool list = false;
    std::vector<std::pair<std::string, std::string>> setTexts;     // --set NAME=TEXT
    std::vector<std::pair<std::string, double>> setValues;         // --set-value NAME=NUMBER
    std::optional<std::string> renderPath;
    RenderSettings render;
    uint32_t outputChannels = 2;
    std::optional<std::string> saveStatePath;
    std::optional<std::string> loadStatePath;
    size_t stateChunk = 4096;
    int mainThreadRounds = 0;
    bool noTimer = false;
    bool noFd = false;
    std::optional<std::string> guiScreenshotPath;                  // --gui-screenshot OUT.png
    std::optional<std::pair<uint32_t, uint32_t>> guiSize;          // --gui-size WxH
    double guiSeconds = 1.0;                                       // --gui-seconds S
    std::optional<std::string> guiUntilWrittenPath;                // --gui-until-written FILE
};

/** Parses argv; returns false with a message for anything it doesn't understand. */
bool parseCommandLine (const std::vector<std::string>& args, CommandLine& result, std::string& error);

const char* usageText();

} // namespace murlo::testhost
