// Preset files from the presets folder, as loadPresetFile reads them, and "Init.kxp", which
// a new instance reads at construction: [selector: bit 0 Init preset, bit 1 large] [file bytes];
// with bit 1 the rest describes a large state element (LargeState.h) written after the marker.
#include "fuzz/FuzzProcessor.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/LargeState.h"

#include "processor/PluginSettings.h"

MURLO_FUZZ_TARGET (preset_files)
{
    murlo::fuzz::InputReader in (data, size);
    const auto selector = in.byte();
    const auto asInitPreset = (selector & 1) != 0;
    juce::MemoryBlock bytes;

    if ((selector & 2) != 0)
    {
        const auto text = "<!--Murlo: large -->\n" + murlo::fuzz::largeStateText (in);
        bytes.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }
    else
    {
        bytes = in.rest();
    }

    auto& processor = murlo::fuzz::sharedProcessor();
    const auto presets = orrin::PluginSettings (processor.productName, processor.makerName).getPresetsFolder();

    if (! asInitPreset)
    {
        const auto file = presets.getChildFile ("Fuzz/Preset.kxp");
        murlo::fuzz::writeFile (file, bytes.getData(), bytes.getSize());
        processor.loadPresetFile (file.getFullPathName());
        MURLO_FUZZ_CHECK (processor.presetPath == file.getFullPathName());
        murlo::fuzz::checkParameterInvariants (processor);
        file.deleteFile();
        return;
    }

    // A new instance takes the Init preset's values as its defaults: they must be usable ones.
    const auto init = presets.getChildFile ("Init.kxp");
    murlo::fuzz::writeFile (init, bytes.getData(), bytes.getSize());
    {
        MurloProcessor fresh;
        murlo::fuzz::checkParameterInvariants (fresh);
        for (auto* parameter : fresh.getParameters())
        {
            const auto defaultValue = parameter->getDefaultValue();
            MURLO_FUZZ_CHECK (std::isfinite (defaultValue) && defaultValue >= 0.0f && defaultValue <= 1.0f);
        }
    }
    init.deleteFile();
}
