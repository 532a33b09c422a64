#include "engine/BankDatabase.h"
#include "engine/BankFolderScanner.h"
#include "processor/BoundedXml.h"
#include "processor/NumberText.h"

namespace BankDatabase
{
namespace
{
    juce::String pathOrEmpty (const juce::File& file)
    {
        return file == juce::File() ? juce::String() : file.getFullPathName();
    }

    juce::String sampleAttribute (int index)
    {
        return "sample" + juce::String (index + 1);
    }

    /** A stored path read back as a file; empty stays juce::File(). Relative or otherwise
        non-absolute paths are not ours and count as untrustworthy.
    */
    std::optional<juce::File> fileFromAttribute (const juce::XmlElement& element, const juce::String& attribute,
                                                 const juce::File& banksFolder)
    {
        const auto path = element.getStringAttribute (attribute);
        if (path.isEmpty())
            return juce::File();

        if (! juce::File::isAbsolutePath (path))
            return std::nullopt;

        const juce::File file (path);
        if (! file.isAChildOf (banksFolder))
            return std::nullopt;

        return file;
    }

    std::optional<SampleBank> readBank (const juce::XmlElement& element, const juce::File& banksFolder)
    {
        SampleBank bank;
        bank.name = element.getStringAttribute ("name");
        bank.id = orrin::numberText::readIntAttribute (element, "id", 0);

        const auto description = fileFromAttribute (element, "description", banksFolder);
        const auto photo = fileFromAttribute (element, "photo", banksFolder);
        if (! description || ! photo)
            return std::nullopt;

        bank.descriptionFile = *description;
        bank.photoFile = *photo;

        for (int i = 0; i < SampleBank::maxSamples; ++i)
        {
            const auto sample = fileFromAttribute (element, sampleAttribute (i), banksFolder);
            if (! sample)
                return std::nullopt;

            bank.samples[(size_t) i] = *sample;
        }

        return bank;
    }
} // namespace

juce::File fileFor (const juce::File& banksFolder)
{
    return banksFolder.getChildFile (fileName);
}

std::unique_ptr<juce::XmlElement> createXml (const BankList& list)
{
    auto root = std::make_unique<juce::XmlElement> (rootTag);

    for (int i = 0; i < juce::jmin (list.bankCount, list.banks.size()); ++i)
    {
        const auto& bank = list.banks.getReference (i);
        auto* element = root->createNewChildElement (bankTag);
        element->setAttribute ("name", bank.name);
        element->setAttribute ("id", bank.id);
        element->setAttribute ("description", pathOrEmpty (bank.descriptionFile));
        element->setAttribute ("photo", pathOrEmpty (bank.photoFile));

        for (int s = 0; s < SampleBank::maxSamples; ++s)
            element->setAttribute (sampleAttribute (s), pathOrEmpty (bank.samples[(size_t) s]));
    }

    root->createNewChildElement (settingsTag)->setAttribute ("BanksNum", list.foldersFound);
    return root;
}

bool write (const juce::File& banksFolder, const BankList& list)
{
    // writeTo goes through a temporary file, so a crash mid-write never leaves half a file.
    return createXml (list)->writeTo (fileFor (banksFolder));
}

std::optional<BankList> read (const juce::File& banksFolder)
{
    const auto file = fileFor (banksFolder);
    if (! file.existsAsFile())
        return std::nullopt;

    // The same bounded reading as every other file we take from the user's folders: a
    // database nested thousands deep ran the parser out of stack, and bytes that are not
    // UTF-8 made the framework's strings read past their end.
    juce::String text;
    if (! orrin::BoundedXml::readText (file, maxFileBytes, text))
        return std::nullopt;

    const auto root = orrin::BoundedXml::parse (text, maxFileBytes);
    if (root == nullptr || ! root->hasTagName (rootTag) || root->getNumChildElements() == 0)
        return std::nullopt;

    BankList list;
    bool folderCountMatches = false;
    const auto presentFolders = BankFolderScanner::findBankFolders (banksFolder).size();

    for (const auto* child : root->getChildIterator())
    {
        if (child->hasTagName (bankTag))
        {
            auto bank = readBank (*child, banksFolder);

            // Our writer numbers banks 1, 2, 3... in list order; anything else was not
            // written by us and would give the bank box duplicate or invalid item ids.
            if (! bank || bank->id != list.banks.size() + 1)
                return std::nullopt;

            list.banks.add (*bank);
            list.bankNames.add (bank->name);

            if (bank->name == BankFolderScanner::specialBankName)
                list.specialBankIndex = list.bankNames.size() - 1;
        }
        else if (child->hasTagName (settingsTag))
        {
            list.foldersFound = orrin::numberText::readIntAttribute (*child, "BanksNum", 0);
            folderCountMatches = list.foldersFound == presentFolders;
        }
    }

    // One listed bank is either the no-bank placeholder or a single real bank: both are
    // cheap to rescan, and rescanning is the only way to leave the no-bank state.
    if (list.bankNames.isEmpty() || list.banks.size() < 2 || ! folderCountMatches)
        return std::nullopt;

    list.bankCount = list.bankNames.size();
    list.noBanks = false;
    return list;
}
} // namespace BankDatabase
