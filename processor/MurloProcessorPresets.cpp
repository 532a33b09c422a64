#include "processor/MurloProcessor.h"

#include "processor/BoundedXml.h"
#include "processor/DataFolders.h"
#include "processor/FactoryNames.h"

#include <algorithm>

namespace
{
    bool headHoldsMarker (const juce::MemoryBlock& head)
    {
        const auto* begin = static_cast<const char*> (head.getData());
        const auto* end = begin + head.getSize();
        const auto& marker = murloFactory::presetMarker;

        return std::search (begin, end, marker.begin(), marker.end()) != end;
    }
}

void MurloProcessor::loadPresetFile (const juce::String& path)
{
    const juce::ScopedLock sl (stateLock);

    presetPath = path;

    // Only the head is read before the marker check, so a huge or foreign file costs nothing;
    // folders, dangling links and pipes give an empty head and are refused the same way.
    const auto file = orrin::DataFolders::fileForPath (path);
    const auto head = orrin::BoundedXml::readHead (file, (size_t) murloFactory::presetMarkerWindow);

    if (head.getSize() == 0 || ! headHoldsMarker (head))
        return;

    juce::String text;
    std::unique_ptr<juce::XmlElement> xml;

    if (orrin::BoundedXml::readText (file, orrin::BoundedXml::maxTextBytes, text))
        xml = orrin::BoundedXml::parse (text);

    if (applyStateXml (xml.get(), true))
        dropWaitingSnapshotRecall();
}

void MurloProcessor::loadInitPreset()
{
    const auto path = settings.getPresetsFolder().getFullPathName() + "/"
                    + juce::String (murloFactory::initPresetFileName.data(), murloFactory::initPresetFileName.size());

    if (orrin::BoundedXml::isRegularFile (orrin::DataFolders::fileForPath (path)))
    {
        loadPresetFile (path);
        adoptCurrentValuesAsDefaults();
        return;
    }

    restoreDefaultParameters();
}

void MurloProcessor::adoptCurrentValuesAsDefaults()
{
    for (int index = 0; index < ParameterIndex::count; ++index)
    {
        if (index == ParameterIndex::snapshot)
            continue;

        auto* parameter = parameters[(size_t) index];

        if (auto* f = dynamic_cast<orrin::OrrinParameterFloat*> (parameter))
            f->adoptCurrentValueAsDefault();
        else if (auto* c = dynamic_cast<orrin::OrrinParameterChoice*> (parameter))
            c->adoptCurrentValueAsDefault();
        else if (auto* b = dynamic_cast<orrin::OrrinParameterBool*> (parameter))
            b->adoptCurrentValueAsDefault();
    }
}
