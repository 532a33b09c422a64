// The bank database "Murlo.kdb" as a banks folder may hold it after an older version, another
// machine or a crash wrote it: [number of bank folders present, 0-7] [the file's bytes].
// Every "%BANKS%" in the file stands for the banks folder's path, so seeds can list real files.
#include "fuzz/FuzzTarget.h"

#include "engine/BankDatabase.h"
#include "engine/BankFolderScanner.h"

MURLO_FUZZ_TARGET (bank_database)
{
    murlo::fuzz::InputReader in (data, size);
    const auto folders = in.byte() % 8;
    const auto bytes = in.rest();

    const auto banksFolder = murlo::fuzz::freshScratchFolder ("banks");
    for (int i = 1; i <= folders; ++i)
    {
        const auto bank = banksFolder.getChildFile ("bank" + juce::String (i));
        bank.createDirectory();
        bank.getChildFile ("layer.wav").create();
    }

    // Substituting on the raw bytes keeps whatever else the file holds byte for byte.
    const std::string token = "%BANKS%";
    const auto path = banksFolder.getFullPathName().toStdString();
    std::string file (static_cast<const char*> (bytes.getData()), bytes.getSize());
    for (auto at = file.find (token); at != std::string::npos; at = file.find (token, at + path.size()))
        file.replace (at, token.size(), path);
    murlo::fuzz::writeFile (BankDatabase::fileFor (banksFolder), file.data(), file.size());

    auto list = BankDatabase::read (banksFolder);
    if (! list.has_value())
        return;

    // What the "Noise" choices and the engine rely on from an accepted list.
    MURLO_FUZZ_CHECK (list->banks.size() >= 2 && list->bankNames.size() == list->banks.size());
    MURLO_FUZZ_CHECK (list->bankCount == list->bankNames.size());
    MURLO_FUZZ_CHECK (list->specialBankIndex >= -1 && list->specialBankIndex < list->bankNames.size());
    for (int i = 0; i < list->banks.size(); ++i)
        MURLO_FUZZ_CHECK (list->banks.getReference (i).id == i + 1);

    // Written back and read again, the list must come back the same.
    MURLO_FUZZ_CHECK (BankDatabase::write (banksFolder, *list));
    const auto again = BankDatabase::read (banksFolder);
    MURLO_FUZZ_CHECK (again.has_value() && again->bankNames == list->bankNames);
    for (int i = 0; i < list->banks.size(); ++i)
        MURLO_FUZZ_CHECK (again->banks.getReference (i).samples == list->banks.getReference (i).samples);

    BankFolderScanner::addFillerBanks (*list);
    MURLO_FUZZ_CHECK (list->bankNames.size() >= BankList::fillTarget);
}
