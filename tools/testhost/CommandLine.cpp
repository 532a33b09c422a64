/*
 * Turns the test host's argument list into a CommandLine: the first argument is the plug-in path,
 * and the rest are options read left to right, each value-taking option consuming the argument
 * after it. Numbers go through helpers that reject trailing text, and compound values (notes,
 * bends, transports, sizes) are split on a separator and range-checked before anything is stored.
 * The first bad option stops parsing with a message in error, leaving fields already filled as
 * they are. Repeating a single-value option overwrites it, while --set, --set-value, --note and
 * --bend accumulate.
 */
#include "tools/testhost/CommandLine.h"

#include <sstream>

namespace murlo::testhost
{
namespace
{
// getline yields no final empty part for a trailing separator, so "a:b:" gives two parts, while
// "a::b" gives three with an empty middle one and "" gives none.
std::vector<std::string> split (const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream (text);
    std::string part;
    while (std::getline (stream, part, separator))
        parts.push_back (part);
    return parts;
}

// Succeeds only if std::stod consumes the whole text: "1.5" passes, "1.5s" stops at 's' and fails
// (though value is already set to 1.5), and non-numeric or out-of-range text makes stod throw,
// caught here as false.
bool toDouble (const std::string& text, double& value)
{
    try
    {
        size_t used = 0;
        value = std::stod (text, &used);
        return used == text.size();
    }
    catch (...)
    {
        return false;
    }
}

// The same whole-text rule for integers in base 10: "12" passes, "0x10" stops after the '0' and
// fails.
bool toInt (const std::string& text, long long& value)
{
    try
    {
        size_t used = 0;
        value = std::stoll (text, &used);
        return used == text.size();
    }
    catch (...)
    {
        return false;
    }
}

// Splits at the last '=', so "a=b=0.5" gives name "a=b" and value "0.5"; an empty name is refused,
// an empty value as in "gain=" is not.
bool splitAssignment (const std::string& text, std::string& name, std::string& value)
{
    const auto at = text.rfind ('=');
    if (at == std::string::npos || at == 0)
        return false;
    name = text.substr (0, at);
    value = text.substr (at + 1);
    return true;
}
} // namespace

const char* usageText()
{
    return
        "usage: murlo_testhost PLUGIN.clap [options]\n"
        "  --id ID                    plug-in id (default: the first one)\n"
        "  --list                     print descriptor, ports and parameters with their texts\n"
        "  --set NAME=TEXT            set a parameter from its text\n"
        "  --set-value NAME=NUMBER    set a parameter to a host value (0..1, or a choice index)\n"
        "  --render OUT.wav           render into a 32-bit float WAV file\n"
        "  --seconds S                length of the render (default 1)\n"
        "  --preroll S                first run S seconds of silent blocks in real time (samples load)\n"
        "  --offline                  tell the plug-in the render is offline (it may wait for its samples)\n"
        "  --rate HZ                  sample rate (default 48000)\n"
        "  --block N                  frames per process call (default 256)\n"
        "  --max-block N              maximum block the plug-in is activated with (default 256)\n"
        "  --mono | --stereo          output port configuration (default stereo)\n"
        "  --note START:KEY:VEL:LEN[:CHANNEL]   a note (seconds, 0..127, 0..1, seconds, 0..15)\n"
        "  --bend TIME:VALUE[:CHANNEL]          a MIDI pitch-bend (seconds, 0..16383, centre 8192)\n"
        "  --transport BPM:NUM/DEN[:stopped]    pass a host transport (playing unless 'stopped')\n"
        "  --load-state FILE          load a state before anything else\n"
        "  --save-state FILE          save the state at the end\n"
        "  --chunk N                  stream state in chunks of at most N bytes (default 4096)\n"
        "  --pump N                   run N rounds of the main-thread loop (timers, fds, callbacks)\n"
        "  --no-timer | --no-fd       play a host without timer-support or posix-fd-support\n"
        "  --gui-screenshot OUT.png   open the editor in an X11 window of ours, write a PNG of it; the\n"
        "                             plug-in plays meanwhile on a real-time audio thread (notes, --transport,\n"
        "                             --rate, --block apply; with --render its output is recorded too)\n"
        "  --gui-size WxH             ask for this editor size first (the plug-in adjusts it)\n"
        "  --gui-seconds S            once the panel shows, run the host loop S more seconds before the\n"
        "                             picture (default 1)\n"
        "  --gui-until-written FILE   after the picture, keep the editor open until the plug-in rewrites FILE\n";
}

bool parseCommandLine (const std::vector<std::string>& args, CommandLine& result, std::string& error)
{
    if (args.empty())
    {
        error = "no plug-in given";
        return false;
    }

    result.pluginPath = args[0];

    for (size_t i = 1; i < args.size(); ++i)
    {
        const auto& option = args[i];
        // Takes the following argument as this option's value by advancing the loop index, so the
        // loop resumes after it; at the end of the list it reports the missing value instead.
        auto next = [&] (std::string& value)
        {
            if (i + 1 >= args.size())
            {
                error = option + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };

        std::string value;
        double number = 0.0;
        long long integer = 0;

        // Flags take no value; --mono and --stereo overwrite each other, so the last one given
        // wins.
        if (option == "--list")          result.list = true;
        else if (option == "--mono")     result.outputChannels = 1;
        else if (option == "--stereo")   result.outputChannels = 2;
        else if (option == "--no-timer") result.noTimer = true;
        else if (option == "--no-fd")    result.noFd = true;
        else if (option == "--offline")  result.render.offline = true;
        else if (option == "--id")
        {
            if (! next (result.pluginId)) return false;
        }
        else if (option == "--set" || option == "--set-value")
        {
            std::string name, text;
            // A missing argument and a malformed assignment both end with the NAME=VALUE message,
            // replacing the one next() wrote.
            if (! next (value) || ! splitAssignment (value, name, text))
            {
                error = option + " takes NAME=VALUE";
                return false;
            }
            // --set keeps the text for the plug-in's own text conversion later; --set-value must
            // already be a number, so "cutoff=0.25" stores 0.25.
            if (option == "--set")
                result.setTexts.emplace_back (name, text);
            else if (toDouble (text, number))
                result.setValues.emplace_back (name, number);
            else
            {
                error = "not a number: " + text;
                return false;
            }
        }
        else if (option == "--render")
        {
            if (! next (value)) return false;
            result.renderPath = value;
        }
        else if (option == "--seconds" || option == "--rate" || option == "--preroll")
        {
            // All three reject negatives, but only --rate also rejects zero, so "--seconds 0" and
            // "--preroll 0" are accepted while "--rate 0" is not.
            if (! next (value) || ! toDouble (value, number) || number < 0.0 || (option == "--rate" && number <= 0.0))
            {
                error = option + " needs a positive number";
                return false;
            }
            (option == "--seconds" ? result.render.seconds
                                   : option == "--rate" ? result.render.sampleRate : result.render.prerollSeconds) = number;
        }
        else if (option == "--block" || option == "--max-block" || option == "--chunk" || option == "--pump")
        {
            // One range for four options, 1 to 1 << 24 (16777216) inclusive, so the casts below to
            // uint32_t, size_t and int keep the value.
            if (! next (value) || ! toInt (value, integer) || integer < 1 || integer > (1 << 24))
            {
                error = option + " needs a whole number from 1 to 16777216";
                return false;
            }
            if (option == "--block")          result.render.blockSize = (uint32_t) integer;
            else if (option == "--max-block") result.render.maxBlockSize = (uint32_t) integer;
            else if (option == "--chunk")     result.stateChunk = (size_t) integer;
            else                              result.mainThreadRounds = (int) integer;
        }
        else if (option == "--note")
        {
            if (! next (value)) return false;
            // Four or five fields: "0.5:60:0.8:1" is key 60 at 0.5 s, velocity 0.8, lasting 1 s,
            // on channel 0 since channel starts at zero when omitted. Only key (0..127) and
            // channel (0..15) are range-checked.
            const auto parts = split (value, ':');
            NoteToPlay note {};
            long long key = 0, channel = 0;
            if ((parts.size() != 4 && parts.size() != 5) || ! toDouble (parts[0], note.startSeconds) || ! toInt (parts[1], key)
                || ! toDouble (parts[2], note.velocity) || ! toDouble (parts[3], note.lengthSeconds)
                || (parts.size() == 5 && ! toInt (parts[4], channel)) || key < 0 || key > 127 || channel < 0 || channel > 15)
            {
                error = "--note takes START:KEY:VELOCITY:LENGTH[:CHANNEL]";
                return false;
            }
            note.key = (int) key;
            note.channel = (int) channel;
            result.render.notes.push_back (note);
        }
        else if (option == "--bend")
        {
            if (! next (value)) return false;
            // Same shape as --note: "0.25:8192" is a centred bend at 0.25 s on channel 0.
            const auto parts = split (value, ':');
            PitchBendToPlay bend {};
            long long amount = 0, channel = 0;
            if ((parts.size() != 2 && parts.size() != 3) || ! toDouble (parts[0], bend.timeSeconds) || ! toInt (parts[1], amount)
                || (parts.size() == 3 && ! toInt (parts[2], channel)) || amount < 0 || amount > 16383 || channel < 0 || channel > 15)
            {
                error = "--bend takes TIME:VALUE[:CHANNEL] with VALUE 0..16383";
                return false;
            }
            bend.value = (int) amount;
            bend.channel = (int) channel;
            result.render.pitchBends.push_back (bend);
        }
        else if (option == "--transport")
        {
            if (! next (value)) return false;
            const auto parts = split (value, ':');
            TransportSettings transport;
            // The signature is split only when a second field exists, so a lone "120" fails the
            // size check instead of indexing past the end.
            const auto signature = parts.size() >= 2 ? split (parts[1], '/') : std::vector<std::string> {};
            long long num = 0, den = 0;
            // Accepts "120:3/4" or "90:7/8:stopped": bpm above zero, each signature number in
            // 1..64, and a third field only "stopped" or "playing".
            if (parts.size() < 2 || parts.size() > 3 || ! toDouble (parts[0], transport.bpm) || transport.bpm <= 0.0
                || signature.size() != 2 || ! toInt (signature[0], num) || ! toInt (signature[1], den)
                || num < 1 || num > 64 || den < 1 || den > 64 || (parts.size() == 3 && parts[2] != "stopped" && parts[2] != "playing"))
            {
                error = "--transport takes BPM:NUM/DEN[:stopped]";
                return false;
            }
            transport.numerator = (int) num;
            transport.denominator = (int) den;
            transport.playing = parts.size() < 3 || parts[2] == "playing";
            result.render.transport = transport;
        }
        else if (option == "--gui-screenshot")
        {
            if (! next (value)) return false;
            result.guiScreenshotPath = value;
        }
        else if (option == "--gui-size")
        {
            long long width = 0, height = 0;
            // When next fails, the empty parts list fails the size check, so the WxH message
            // replaces the missing-value one; only a lowercase 'x' separates, so "800X600" is
            // refused.
            const auto parts = next (value) ? split (value, 'x') : std::vector<std::string> {};
            if (parts.size() != 2 || ! toInt (parts[0], width) || ! toInt (parts[1], height)
                || width < 1 || height < 1 || width > 65535 || height > 65535)
            {
                error = "--gui-size takes WIDTHxHEIGHT, each 1..65535";
                return false;
            }
            result.guiSize = std::make_pair ((uint32_t) width, (uint32_t) height);
        }
        else if (option == "--gui-seconds")
        {
            // Written as a negated range so a NaN, which fails every comparison, is refused as
            // well; 0 and 3600 themselves are allowed.
            if (! next (value) || ! toDouble (value, number) || ! (number >= 0.0 && number <= 3600.0))
            {
                error = "--gui-seconds needs a number of seconds from 0 to 3600";
                return false;
            }
            result.guiSeconds = number;
        }
        else if (option == "--gui-until-written")
        {
            if (! next (value)) return false;
            result.guiUntilWrittenPath = value;
        }
        else if (option == "--save-state")
        {
            if (! next (value)) return false;
            result.saveStatePath = value;
        }
        else if (option == "--load-state")
        {
            if (! next (value)) return false;
            result.loadStatePath = value;
        }
        else
        {
            // Any unrecognised argument, a second plug-in path included, stops parsing.
            error = "unknown option " + option;
            return false;
        }
    }

    return true;
}

} // namespace murlo::testhost
