#pragma once

#include "processor/MurloProcessor.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace murlo::test
{

/** A processor living in a scratch home, with helpers to read and write its parameters by
    index and to move its state around. */
class StateFixture : public ::testing::Test
{
public:
    std::unique_ptr<MurloProcessor> makeProcessor() const { return std::make_unique<MurloProcessor>(); }

    /** Puts an (empty) bank folder into the default banks folder, as an installation has,
        so that processors made afterwards are not in the no-bank state. */
    static bool installBank (const juce::String& name)
    {
        orrin::PluginSettings store ("Murlo", "Korvex");
        return store.getSamplesFolder().getChildFile (name).createDirectory().wasOk();
    }

    static juce::RangedAudioParameter& parameter (MurloProcessor& p, int index)
    {
        return *p.parameters[(size_t) index];
    }

    static void set (MurloProcessor& p, int index, float normalised)
    {
        parameter (p, index).setValueNotifyingHost (normalised);
    }

    static float get (MurloProcessor& p, int index) { return parameter (p, index).getValue(); }

    static juce::MemoryBlock save (MurloProcessor& p)
    {
        juce::MemoryBlock blob;
        p.getStateInformation (blob);
        return blob;
    }

    static void load (MurloProcessor& p, const juce::MemoryBlock& blob)
    {
        p.setStateInformation (blob.getData(), (int) blob.getSize());
    }

    static std::unique_ptr<juce::XmlElement> savedElement (MurloProcessor& p)
    {
        const auto blob = save (p);
        return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    }

    /** A blob in the framework's layout around the given text. */
    static juce::MemoryBlock blobOf (const juce::String& xmlText)
    {
        juce::MemoryBlock blob;
        juce::MemoryOutputStream out (blob, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) xmlText.getNumBytesAsUTF8());
        out.write (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
        out.writeByte (0);
        out.flush();
        return blob;
    }

    /** Every float and switch value, bit for bit, by index ("Noise", "Filter Type" and
        "Snapshot" excluded). */
    static std::vector<float> floatAndSwitchValues (MurloProcessor& p)
    {
        std::vector<float> values;

        for (int i = 0; i < ParameterIndex::count; ++i)
            if (! isChoiceIndex (i))
                values.push_back (get (p, i));

        return values;
    }

    static bool isChoiceIndex (int index)
    {
        return index == ParameterIndex::noise || index == ParameterIndex::filterType
            || index == ParameterIndex::snapshot;
    }

    /** Moves every float and switch away from its default in a repeatable, uneven way. */
    static void scramble (MurloProcessor& p, int seed)
    {
        juce::Random random (seed);

        for (int i = 0; i < ParameterIndex::count; ++i)
            if (! isChoiceIndex (i))
                set (p, i, random.nextFloat());
    }

    juce::File presetsFolder (MurloProcessor& p) const { return p.settings.getPresetsFolder(); }

    ScratchHome scratch;
};

} // namespace murlo::test
