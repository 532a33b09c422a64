#pragma once

#include "editor/MurloEditor.h"
#include "editor/MurloPluginWindow.h"
#include "engine/BankTestFolders.h"
#include "processor/MurloProcessor.h"
#include "support/ScratchHome.h"
#include "tools/testhost/X11HostWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace murlo::test
{

/** A processor in a scratch home with one bank (so no no-banks message pops up), and the
    editor built on it the way the host gets it. */
class EditorTestRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test process plays the host, whose toolkit keeps X errors from ending it.
        testhost::installForgivingXErrorHandler();
        banks.addBank ("Bank", { "a.wav" });
        writeProductSettings ({ { "CustomSamplesPath", banks.folder().getFullPathName() } });
        processor = std::make_unique<MurloProcessor>();
    }

    void TearDown() override
    {
        closeEditor();
        processor.reset();
    }

    void writeProductSettings (std::initializer_list<std::pair<const char*, juce::String>> attributes) const
    {
        juce::XmlElement xml ("Murlo_GLOBAL_SETTINGS");
        for (auto& [name, value] : attributes)
            xml.setAttribute (name, value);
        productFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (xml.writeTo (productFile()));
    }

    std::unique_ptr<juce::XmlElement> productSettingsOnDisk() const { return juce::parseXML (productFile()); }
    juce::File productFile() const { return home.makerFolder().getChildFile ("Settings/Murlo.kxs"); }

    MurloEditor& openEditor()
    {
        editor.reset (static_cast<MurloEditor*> (processor->createEditorIfNeeded()));
        return *editor;
    }

    void closeEditor()
    {
        if (editor != nullptr)
            processor->editorBeingDeleted (editor.get());
        editor.reset();
    }

    /** Runs the pending messages of the test process's message loop. */
    static void pumpMessages()
    {
        for (int i = 0; i < 1000 && pumpMessagesOnce(); ++i) {}
    }

    static bool pumpMessagesOnce() { return juce::dispatchNextMessageOnSystemQueue (true); }

    ScratchHome home;
    testing_support::TempBanksFolder banks;
    std::unique_ptr<MurloProcessor> processor;
    std::unique_ptr<MurloEditor> editor;
};

} // namespace murlo::test
