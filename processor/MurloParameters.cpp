/*
 * Builds the processor's parameters and the table that points at them. createAll walks
 * ParameterIndex::registrationOrder, and Builder::create picks the factory for each index. add
 * stores a non-owning pointer in the table and hands ownership to the AudioProcessor. Each ID is
 * the display name from nameOf plus a version number. The pitch and "Trip Speed" texts look up the
 * shared ParameterTextContext through weak pointers, so they keep working after it is gone.
 * restoreDefaults and resetRamps only read the table, so they are useful only after createAll has
 * filled it.
 */
#include "processor/MurloParameters.h"
#include "processor/MurloTextRules.h"

namespace murloParameters
{

namespace
{
    using orrin::OrrinParameterBool;
    using orrin::OrrinParameterChoice;
    using orrin::OrrinParameterFloat;
    namespace Index = ParameterIndex;

    // Every parameter ID carries this number, so changing it changes every ID at once.
    constexpr int parameterVersion = 1;
    // The "Noise" list before any bank is known is padded to this many entries.
    constexpr int bankChoiceCount = 200;

    // The display name doubles as the ID string, so renaming a parameter in nameOf also changes
    // its ID.
    juce::ParameterID idFor (int index) { return { nameOf (index), parameterVersion }; }

    const juce::StringArray& onOff() { static const juce::StringArray labels { "off", "on" }; return labels; }

    // The creation context of one table: every factory below reads it.
    struct Builder
    {
        // Builder holds references only, so it must not outlive the arguments createAll passes in.
        juce::AudioProcessor& owner;
        ParameterTable& table;
        const orrin::ParameterChangeCallback& onChange;
        const std::shared_ptr<ParameterTextContext>& texts;

        template <typename Parameter>
        Parameter& add (int index, std::unique_ptr<Parameter> parameter)
        {
            // The reference is taken before release(), which empties the unique_ptr; from then on
            // the owner owns the object and the table only points at it.
            auto& added = *parameter;
            table[(size_t) index] = parameter.get();
            owner.addParameter (parameter.release());
            return added;
        }

        void kindFloat (int index, float defaultValue, int kind, float minValue = 0.0f, float maxValue = 1.0f)
        {
            add (index, std::make_unique<OrrinParameterFloat> (idFor (index), defaultValue, onChange, kind, minValue, maxValue, false));
        }

        void ruleFloat (int index, float defaultValue, orrin::ValueToText text, orrin::TextToValue parse)
        {
            add (index, std::make_unique<OrrinParameterFloat> (idFor (index), defaultValue, juce::NormalisableRange<float> { 0.0f, 1.0f },
                                                               std::move (text), std::move (parse), onChange, false));
        }

        // The rules show the normalised value, which the 0..1 range hands them as it came.
        template <typename TextRule, typename ParseRule>
        void ownRuleFloat (int index, float defaultValue, TextRule text, ParseRule parse)
        {
            // ruleFloat's text rule receives three values; only the normalised one is passed on,
            // and the 0..1 range makes it equal the plain value.
            ruleFloat (index, defaultValue,
                       [text] (float, float normalised, int) { return text (normalised); },
                       [parse] (const juce::String& typed) { return parse (typed); });
        }

        void pitchFloat (int index)
        {
            // The lambdas hold a weak pointer, so a parameter never keeps the context alive. Once
            // the context is gone, unit() gives 0, the factor display.
            const std::weak_ptr<ParameterTextContext> context = texts;
            auto unit = [context] { const auto c = context.lock(); return c != nullptr ? c->pitchUnit.load() : 0; };

            ruleFloat (index, 0.5f,
                       [unit] (float, float normalised, int) { return murloText::pitchText (normalised, unit()); },
                       [unit] (const juce::String& typed) { return murloText::pitchParse (typed, unit()); });
        }

        void tripSpeedFloat (int index)
        {
            const std::weak_ptr<ParameterTextContext> context = texts;
            // With the context gone, synced() is false and the unsynced text is shown.
            auto synced = [context] { const auto c = context.lock(); return c != nullptr && c->isTripSynced(); };

            ruleFloat (index, 0.5f,
                       [synced] (float, float normalised, int) { return murloText::tripSpeedText (normalised, synced()); },
                       [synced] (const juce::String& typed) { return murloText::tripSpeedParse (typed, synced()); });
        }

        // The reference is returned so that "Trip Sync" can be stored in the text context.
        OrrinParameterBool& toggle (int index, bool defaultState, const juce::StringArray& labels = onOff())
        {
            return add (index, std::make_unique<OrrinParameterBool> (idFor (index), defaultState, onChange, labels));
        }

        void choice (int index, const juce::StringArray& choices, bool automatable)
        {
            // A default of 0.0 normalised selects the first entry.
            add (index, std::make_unique<OrrinParameterChoice> (idFor (index), 0.0f, onChange, choices, automatable));
        }

        void create (int index, const juce::StringArray& noiseChoices);
    };

    void Builder::create (int index, const juce::StringArray& noiseChoices)
    {
        // The "Noise" choices come from the caller because the bank names are known only at run
        // time.
        if (index == Index::noise)
            return choice (index, noiseChoices, false);   // banks are picked, never automated

        // The three layer blocks are contiguous, each numLayers long: enable, then level, then
        // pitch, then "Level". The range checks depend on that order.
        if (index >= Index::layerEnable && index < Index::layerLevel)
            return (void) toggle (index, true);

        if (index >= Index::layerLevel && index < Index::layerPitch)
            return kindFloat (index, 1.0f, orrin::percentKind);

        if (index >= Index::layerPitch && index < Index::level)
            return pitchFloat (index);

        switch (index)
        {
            case Index::level:             return kindFloat (index, 0.5f, orrin::percentKind);
            case Index::pitch:             return pitchFloat (index);
            case Index::outGain:           return kindFloat (index, 0.5f, orrin::decibelKind, 0.063096f, 15.848932f);   // -24..+24 dB
            case Index::selector:          return kindFloat (index, 0.5f, orrin::percentKind);
            case Index::crusherBits:       return ownRuleFloat (index, 0.0f, murloText::bitsText, murloText::bitsParse);
            case Index::crusherDownsample: return ownRuleFloat (index, 0.0f, murloText::downsampleText, murloText::downsampleParse);
            case Index::crusherMix:        return kindFloat (index, 0.5f, orrin::percentKind);
            case Index::crusherEnable:     return (void) toggle (index, true);
            case Index::filterType:
                return choice (index, { "LowPass 2-pole", "LowPass 4-pole", "HighPass 2-pole", "HighPass 4-pole",
                                        "BandPass 2-pole", "BandPass 4-pole", "Notch 2-pole", "Notch 4-pole" }, true);
            case Index::filterCutoff:      return kindFloat (index, 1.0f, orrin::frequencyKind, 20.0f, 20000.0f);
            case Index::filterResonance:   return kindFloat (index, 0.0f, orrin::percentKind);
            case Index::filterEnable:      return (void) toggle (index, true);
            case Index::routing:           return (void) toggle (index, false, { "Filter-Crusher", "Crusher-Filter" });
            case Index::softClip:          return (void) toggle (index, false);
            case Index::tripSpeed:         return tripSpeedFloat (index);
            case Index::tripFuzzy:         return kindFloat (index, 0.0f, orrin::percentKind);
            case Index::tripPhase:         return ownRuleFloat (index, 0.0f, murloText::phaseText, murloText::phaseParse);
            case Index::tripCutoff:        return kindFloat (index, 0.5f, orrin::signedWithOffKind, -100.0f, 100.0f);
            case Index::tripResonance:     return kindFloat (index, 0.5f, orrin::signedWithOffKind, -100.0f, 100.0f);
            case Index::tripMode:          return (void) toggle (index, false, { "Pendulum", "Random" });
            // This is the only case that dereferences texts, so createAll needs a non-null
            // context.
            case Index::tripSync:          texts->tripSync = &toggle (index, true); return;
            case Index::tripEnable:        return (void) toggle (index, false);
            case Index::trigger:           return (void) toggle (index, true);
            case Index::sync:              return (void) toggle (index, false, { "Free", "Host" });
            case Index::attack:            return ownRuleFloat (index, 0.01f, murloText::timeText, murloText::timeParse);
            case Index::release:           return ownRuleFloat (index, 0.25f, murloText::timeText, murloText::timeParse);
            case Index::bypass:            return (void) toggle (index, true);   // on: the sound passes
            case Index::snapshot:          return choice (index, { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" }, true);
            // An unknown index asserts in debug builds and creates nothing, leaving its table slot
            // unchanged.
            default:                       jassertfalse; return;
        }
    }
} // namespace

juce::String nameOf (int index)
{
    static const char* const sectionNames[] = {
        "Level", "Pitch", "Out Gain", "Selector", "Crusher Bits", "Crusher Downsample", "Crusher Mix",
        "Crusher Enable", "Filter Type", "Filter Cutoff", "Filter Resonance", "Filter Enable", "Routing",
        "Soft Clip", "Trip Speed", "Trip Fuzzy", "Trip Phase", "Trip Cutoff", "Trip Resonance", "Trip Mode",
        "Trip Sync", "Trip Enable", "Trigger", "Sync", "Attack", "Release", "Bypass", "Snapshot"
    };

    // "Noise" is checked before the layer ranges so it keeps its own name.
    if (index == ParameterIndex::noise)
        return "Noise";

    if (index >= ParameterIndex::layerEnable && index < ParameterIndex::level)
    {
        // Example: index = layerEnable + numLayers + 2 gives group 1 and layer 3, so the name is
        // "Noise 3 Level".
        const int group = (index - ParameterIndex::layerEnable) / ParameterIndex::numLayers;
        const int layer = (index - ParameterIndex::layerEnable) % ParameterIndex::numLayers + 1;
        static const char* const suffixes[] = { " Enable", " Level", " Pitch" };
        return "Noise " + juce::String (layer) + suffixes[group];
    }

    // The names must follow ParameterIndex from level up to count. There are 28 entries, so any
    // change to that order must also change this array.
    if (index >= ParameterIndex::level && index < ParameterIndex::count)
        return sectionNames[index - ParameterIndex::level];

    // An index outside every range gives an empty name, and idFor would use it as the ID.
    return {};
}

juce::StringArray noBankChoices()
{
    // The list starts with two "none" entries, and the loop pads it with "empty" up to
    // bankChoiceCount. A count below 2 still leaves the two "none" entries.
    juce::StringArray choices { "none", "none" };

    while (choices.size() < bankChoiceCount)
        choices.add ("empty");

    return choices;
}

void createAll (juce::AudioProcessor& owner,
                ParameterTable& table,
                const juce::StringArray& noiseChoices,
                const orrin::ParameterChangeCallback& onChange,
                const std::shared_ptr<ParameterTextContext>& textContext)
{
    Builder builder { owner, table, onChange, textContext };

    // Registration order sets the host's parameter order, which can differ from table index order.
    for (const int index : ParameterIndex::registrationOrder)
        builder.create (index, noiseChoices);
}

void restoreDefaults (const ParameterTable& table)
{
    // Null slots are skipped. Each call goes through setValueNotifyingHost, so each parameter's
    // onChange also fires.
    for (const int index : ParameterIndex::registrationOrder)
        if (auto* parameter = table[(size_t) index])
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

void resetRamps (const ParameterTable& table, double sampleRate)
{
    // At 44100 Hz this gives floor(0.01 × 44100) = 441 samples per ramp.
    constexpr double rampSeconds = 0.01;

    for (auto* parameter : table)
    {
        // Choice parameters have no ramp and fall through both casts. A null slot also casts to
        // null and is skipped.
        if (auto* continuous = dynamic_cast<OrrinParameterFloat*> (parameter))
            continuous->ramp.reset (sampleRate, rampSeconds);
        else if (auto* toggle = dynamic_cast<OrrinParameterBool*> (parameter))
            toggle->ramp.reset (sampleRate, rampSeconds);
    }
}

} // namespace murloParameters
