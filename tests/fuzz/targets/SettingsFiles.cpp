// The two settings files, "Murlo.kxs" and "Korvex.kxs", as any editor or older version may
// have left them: [2-byte length n of the product file, little-endian] [n bytes] [maker-wide file]
#include "fuzz/FuzzProcessor.h"
#include "fuzz/FuzzTarget.h"

#include "processor/PluginSettings.h"

#include <cmath>

MURLO_FUZZ_TARGET (settings_files)
{
    auto& processor = murlo::fuzz::sharedProcessor();
    murlo::fuzz::InputReader in (data, size);

    const auto productLength = (size_t) in.byte() | ((size_t) in.byte() << 8);
    const auto productBytes = juce::MemoryBlock (in.data + in.pos, juce::jmin (productLength, in.size - in.pos));
    in.pos += productBytes.getSize();
    const auto globalBytes = in.rest();

    orrin::PluginSettings store (processor.productName, processor.makerName);
    const juce::File productFile (store.getProductSettingsFile());
    const juce::File globalFile (store.getGlobalSettingsFile());
    murlo::fuzz::writeFile (productFile, productBytes.getData(), productBytes.getSize());
    murlo::fuzz::writeFile (globalFile, globalBytes.getData(), globalBytes.getSize());

    // What the processor takes from the files stays inside the limits the editor and the
    // engine rely on, whatever the files hold.
    processor.loadSettings();
    MURLO_FUZZ_CHECK (processor.windowSize >= 0.5 && processor.windowSize <= 2.0);
    MURLO_FUZZ_CHECK (processor.brightness >= -0.5f && processor.brightness <= 0.5f);
    MURLO_FUZZ_CHECK (processor.contrast >= -0.5f && processor.contrast <= 0.5f);
    MURLO_FUZZ_CHECK (processor.pitchUnit == 0 || processor.pitchUnit == 1);
    MURLO_FUZZ_CHECK (std::isfinite (processor.pitchBendAmount));

    // The window's write-back: reload, set the ten keys, save; the saved file must read back
    // the same values.
    (void) store.getCustomSamplesPath();   // cuts an old "||" list and rewrites the file
    store.loadProductSettings (true);
    store.setDouble ("WindowSize", processor.windowSize, false);
    store.setDouble ("PitchBendAmount", processor.pitchBendAmount, false);
    store.setInt ("PitchUnit", processor.pitchUnit, false);
    store.setString ("CustomSamplesPath", processor.getCustomSamplesPath(), false);
    const auto saved = store.saveProductSettings();

    orrin::PluginSettings reread (processor.productName, processor.makerName);
    if (saved)
    {
        MURLO_FUZZ_CHECK (reread.getDouble ("WindowSize", 1.0) == processor.windowSize);
        MURLO_FUZZ_CHECK (reread.getInt ("PitchUnit", 1) == processor.pitchUnit);
        MURLO_FUZZ_CHECK (reread.getString ("CustomSamplesPath", {}) == processor.getCustomSamplesPath());
    }

    store.loadGlobalSettings (true);
    store.setGlobalInt ("KX-LHMouse", processor.leftHandedMouse ? 1 : 0, false);
    store.saveGlobalSettings();

    productFile.deleteFile();
    globalFile.deleteFile();
    processor.loadSettings();
}
