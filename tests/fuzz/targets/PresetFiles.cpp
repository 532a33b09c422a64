// Preset files from the presets folder, as loadPresetFile reads them, and "Init.kxp", which
// a new instance reads at construction: [selector: bit 0 Init preset] [file bytes]
#include "fuzz/FuzzProcessor.h"
#include "fuzz/FuzzTarget.h"

#include "processor/PluginSettings.h"

MURLO_FUZZ_TARGET (preset_files)
{
    murlo::fuzz::InputReader in (data, size);
    const auto asInitPreset = (in.byte() & 1) != 0;
    const auto bytes = in.rest();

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
