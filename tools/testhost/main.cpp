// murlo_testhost: loads a .clap like a DAW does and drives it from the command line.

#include "tools/testhost/ClapGuiSession.h"
#include "tools/testhost/ClapModule.h"
#include "tools/testhost/CommandLine.h"
#include "tools/testhost/PanelPixels.h"
#include "tools/testhost/RealTimeAudio.h"
#include "tools/testhost/WavFile.h"

#include <fstream>
#include <iostream>
#include <iterator>

using namespace murlo::testhost;

namespace
{
// Names each note dialect bit set in the mask and joins the names with "|"; a mask with the CLAP
// and MIDI bits gives "clap|midi", and an empty mask gives an empty string.
std::string dialects (uint32_t mask)
{
    std::string text;
    auto add = [&] (uint32_t bit, const char* name) { if ((mask & bit) != 0) text += (text.empty() ? "" : "|") + std::string (name); };
    add (CLAP_NOTE_DIALECT_CLAP, "clap");
    add (CLAP_NOTE_DIALECT_MIDI, "midi");
    add (CLAP_NOTE_DIALECT_MIDI_MPE, "midi-mpe");
    add (CLAP_NOTE_DIALECT_MIDI2, "midi2");
    return text;
}

// Descriptor strings may be null; they print as "(null)" instead of a null pointer being streamed.
std::string text (const char* s) { return s != nullptr ? s : "(null)"; }

void list (const clap_plugin_descriptor_t& d, ClapHostSession& session)
{
    std::cout << "id: " << text (d.id) << "\nname: " << text (d.name) << "\nvendor: " << text (d.vendor)
              << "\nversion: " << text (d.version) << "\nurl: " << text (d.url) << "\nmanual_url: " << text (d.manual_url)
              << "\nsupport_url: " << text (d.support_url) << "\ndescription: " << text (d.description) << "\nfeatures:";
    // features is a null-terminated array, and the array pointer itself may be null.
    for (auto* f = d.features; f != nullptr && *f != nullptr; ++f)
        std::cout << ' ' << *f;
    std::cout << "\nclap_version: " << d.clap_version.major << '.' << d.clap_version.minor << '.' << d.clap_version.revision << '\n';

    // Inputs are listed before outputs, for audio ports and note ports alike.
    for (bool input : { true, false })
        for (auto& port : session.audioPorts (input))
            std::cout << "audio " << (input ? "input" : "output") << ' ' << port.id << " \"" << port.name << "\" channels "
                      << port.channels << " type " << port.type << ((port.flags & CLAP_AUDIO_PORT_IS_MAIN) != 0 ? " main" : "") << '\n';

    for (bool input : { true, false })
        for (auto& port : session.notePorts (input))
            std::cout << "note " << (input ? "input" : "output") << ' ' << port.id << " \"" << port.name << "\" dialects "
                      << dialects (port.supportedDialects) << " preferred " << dialects (port.preferredDialect) << '\n';

    // Shows only whether the plug-in returns a non-null pointer for each extension id.
    for (const char* ext : { CLAP_EXT_AUDIO_PORTS, CLAP_EXT_AUDIO_PORTS_CONFIG, CLAP_EXT_NOTE_PORTS, CLAP_EXT_PARAMS, CLAP_EXT_STATE,
                             CLAP_EXT_TIMER_SUPPORT, CLAP_EXT_POSIX_FD_SUPPORT, CLAP_EXT_LATENCY, CLAP_EXT_GUI,
                             CLAP_EXT_RENDER })
        std::cout << "extension " << ext << ": " << (session.extension (ext) != nullptr ? "yes" : "no") << '\n';

    const auto params = session.params();
    std::cout << "params: " << params.size() << '\n';
    for (auto& p : params)
    {
        // A parameter whose value cannot be read shows 0; a value with no text form shows "?".
        const auto value = session.paramValue (p.id).value_or (0.0);
        std::cout << "param " << p.id << " \"" << p.name << "\" range " << p.minValue << ".." << p.maxValue << " default "
                  << p.defaultValue << " (" << session.valueToText (p.id, p.defaultValue).value_or ("?") << ") value " << value
                  << " (" << session.valueToText (p.id, value).value_or ("?") << ")"
                  << ((p.flags & CLAP_PARAM_IS_STEPPED) != 0 ? " stepped" : "")
                  << ((p.flags & CLAP_PARAM_IS_AUTOMATABLE) != 0 ? " automatable" : "") << '\n';
    }
}

bool readFile (const std::string& path, std::vector<uint8_t>& data)
{
    std::ifstream in (path, std::ios::binary);
    if (! in)
        return false;
    // An existing empty file succeeds with no bytes.
    data.assign (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFile (const std::string& path, const std::vector<uint8_t>& data)
{
    std::ofstream out (path, std::ios::binary);
    out.write (reinterpret_cast<const char*> (data.data()), (std::streamsize) data.size());
    return (bool) out;
}

bool writeRendering (const std::string& path, const Rendering& rendering)
{
    if (! writeFloatWav (path, rendering.interleaved, rendering.channels, (uint32_t) rendering.sampleRate))
        return false;
    // Frames are samples divided by channels; the max guards against zero channels.
    std::cout << "rendered " << rendering.interleaved.size() / std::max<uint32_t> (1, rendering.channels) << " frames x "
              << rendering.channels << " channel(s) to " << path << '\n';
    return true;
}

// How long the host waits for what it needs from the editor. Generous: the first editor of a
// process shows its panel complete only once its pictures are decoded, which takes seconds on
// a loaded machine.
constexpr double editorPatienceSeconds = 120.0;

/** The complete panel: the first editor of a process opens under a loading veil, which the
    picture must not show. */
bool showsPanel (X11HostWindow& window)
{
    // The panel check sees the window only through this pixel reader and the window's size.
    return PanelPixels::showsCompletePanel ([&window] (int x, int y) { return window.pixelAt (x, y); },
                                           (int) window.width(), (int) window.height());
}

int fail (const std::string& message)
{
    // Runtime failures exit with 1; a bad command line exits with 2, in main.
    std::cerr << "murlo_testhost: " << message << '\n';
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    CommandLine options;
    std::string error;
    // argv[0] is left out.
    if (! parseCommandLine (std::vector<std::string> (argv + 1, argv + argc), options, error))
    {
        std::cerr << "murlo_testhost: " << error << "\n" << usageText();
        return 2;
    }

    ClapModule module;
    if (! module.open (options.pluginPath, error))
        return fail (error);

    HostFeatures features;
    features.timerSupport = ! options.noTimer;
    features.posixFdSupport = ! options.noFd;

    // The host features are fixed before the plug-in is created, since the session is built with
    // them.
    ClapHostSession session (features);
    if (! session.create (*module.factory(), options.pluginId, error))
        return fail (error);

    // Two channels ask nothing of the plug-in; any other count must match an output the plug-in
    // offers.
    if (options.outputChannels != 2 && ! session.selectOutputChannels (options.outputChannels))
        return fail ("the plug-in offers no output with " + std::to_string (options.outputChannels) + " channel(s)");

    if (options.loadStatePath)
    {
        std::vector<uint8_t> state;
        // State is loaded before any parameter is set, so settings given on the command line
        // override the loaded state.
        if (! readFile (*options.loadStatePath, state))
            return fail ("cannot read " + *options.loadStatePath);
        if (! session.loadState (state, options.stateChunk))
            return fail ("the plug-in refused the state in " + *options.loadStatePath);
    }

    // Text settings are applied before numeric ones, so a parameter given both ends with the
    // number.
    for (auto& [name, value] : options.setTexts)
    {
        auto param = session.findParam (name);
        // A name that finds no parameter and text the parameter cannot parse fail in the same way.
        auto hostValue = param ? session.textToValue (param->id, value) : std::nullopt;
        if (! hostValue)
            return fail ("no parameter \"" + name + "\" taking \"" + value + "\"");
        session.setParam (param->id, *hostValue);
    }

    for (auto& [name, value] : options.setValues)
    {
        auto param = session.findParam (name);
        if (! param)
            return fail ("no parameter \"" + name + "\"");
        session.setParam (param->id, value);
    }

    // Runs the plug-in's main-thread work the requested number of times, before anything is listed
    // or rendered.
    for (int i = 0; i < options.mainThreadRounds; ++i)
        session.runMainThread();

    if (options.list)
    {
        const auto descriptors = module.descriptors();
        // With no plug-in id, only the first descriptor is listed; otherwise only the one whose id
        // matches.
        for (auto* d : descriptors)
            if (options.pluginId.empty() ? d == descriptors.front() : options.pluginId == text (d->id))
                list (*d, session);
    }

    // The offline render runs only when no editor is opened; with the editor, the audio thread
    // records instead.
    if (options.renderPath && ! options.guiScreenshotPath)
    {
        Rendering rendering;
        if (! session.render (options.render, rendering, error))
            return fail (error.empty() ? "rendering failed" : error);
        if (! writeRendering (*options.renderPath, rendering))
            return fail ("cannot write " + *options.renderPath);
    }

    // When a render path is given, the audio thread also records its output for the file.
    if (options.guiScreenshotPath)
    {
        // As in a DAW, the engine plays while the editor is open: the editor shows it working.
        if (! session.startAudioThread (options.render, options.renderPath.has_value(), error))
            return fail (error);

        // What the file held before the editor opened, so a rewrite by the editor shows.
        std::vector<uint8_t> unwritten;
        // If the file does not exist yet, this stays empty, so any later non-empty content counts
        // as a rewrite.
        if (options.guiUntilWrittenPath)
            readFile (*options.guiUntilWrittenPath, unwritten);

        Rendering rendering;
        {
            // The editor lives in this scope, so it is gone before the rendering is checked and
            // written.
            ClapGuiSession gui (session);
            if (! gui.open (options.guiSize, error))
            {
                // Each failure path stops the audio thread before returning, while the session
                // still exists.
                session.stopAudioThread();
                return fail (error);
            }

            // The picture is of the panel: the seconds asked for count from when it shows.
            if (! gui.pumpUntil ([&gui] { return showsPanel (gui.window()); }, editorPatienceSeconds))
            {
                session.stopAudioThread();
                return fail ("the editor showed no panel");
            }
            // The requested seconds of editor time run after the panel first shows; only then is
            // the picture taken.
            gui.pump (options.guiSeconds);
            const auto picture = gui.window().capture();
            if (! writePng (*options.guiScreenshotPath, picture))
            {
                session.stopAudioThread();
                return fail ("cannot write " + *options.guiScreenshotPath);
            }
            std::cout << "screenshot " << picture.width << "x" << picture.height << " to " << *options.guiScreenshotPath << '\n';

            // Settings the editor saves a while after it opens (its size, say) are written
            // while it is open; the caller reads the file afterwards.
            if (options.guiUntilWrittenPath)
            {
                const auto rewritten = [&]
                {
                    std::vector<uint8_t> now;
                    // A rewrite counts only when the bytes differ from those read before the
                    // editor opened.
                    return readFile (*options.guiUntilWrittenPath, now) && now != unwritten;
                };
                // This wait comes after the screenshot, so the picture never waits on the file.
                if (! gui.pumpUntil (rewritten, editorPatienceSeconds))
                {
                    session.stopAudioThread();
                    return fail ("the plug-in did not write " + *options.guiUntilWrittenPath);
                }
            }

            // The recording may want longer than the picture did; the editor stays open meanwhile.
            if (options.renderPath)
                gui.pumpUntil ([&] { return session.audioThread()->recordingComplete(); },
                               options.render.prerollSeconds + options.render.seconds + 10.0);

            // Processing ends before the editor and the plug-in are taken down.
            rendering = session.stopAudioThread();
            // Runs after stopAudioThread above, so processing has ended before the editor is taken
            // down.
            gui.close();
        }

        // Process errors counted on the audio thread fail the run, even when the picture was
        // written.
        if (rendering.processErrors > 0)
            return fail ("the plug-in reported " + std::to_string (rendering.processErrors) + " process error(s)");
        // The wait for a complete recording is not checked, so the rendering holds whatever the
        // thread had recorded when it stopped.
        if (options.renderPath && ! writeRendering (*options.renderPath, rendering))
            return fail ("cannot write " + *options.renderPath);
    }

    // Saving comes last, so the saved state reflects the loaded state, the settings and any
    // changes made through the editor.
    if (options.saveStatePath)
    {
        std::vector<uint8_t> state;
        if (! session.saveState (state, options.stateChunk))
            return fail ("the plug-in failed to save its state");
        if (! writeFile (*options.saveStatePath, state))
            return fail ("cannot write " + *options.saveStatePath);
        std::cout << "saved " << state.size() << " bytes of state to " << *options.saveStatePath << '\n';
    }

    session.destroy();
    return 0;
}
