#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include "support/UniqueTempFolder.h"

namespace testing_support
{
/** A banks folder of its own in the temp directory, removed with the object. Files are
    created empty: the scan and the database only look at names, never at contents.
*/
class TempBanksFolder
{
public:
    TempBanksFolder()
        : root (murlo::test::createUniqueTempFolder ("murlo-banks"))
    {
        root.createDirectory();
    }

    ~TempBanksFolder() { root.deleteRecursively(); }

    const juce::File& folder() const { return root; }

    /** Creates an empty file (and its folders) at a path relative to the banks folder. */
    juce::File addFile (const juce::String& relativePath) const
    {
        const auto file = root.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.create();
        return file;
    }

    /** Creates a bank folder holding the named empty files. */
    juce::File addBank (const juce::String& name, std::initializer_list<const char*> files = {}) const
    {
        const auto bank = root.getChildFile (name);
        bank.createDirectory();
        for (const auto* file : files)
            bank.getChildFile (file).create();
        return bank;
    }

private:
    juce::File root;

    JUCE_DECLARE_NON_COPYABLE (TempBanksFolder)
};
} // namespace testing_support
