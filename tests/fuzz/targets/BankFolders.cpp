// Bank folders as users fill them: a list of entries [kind] [name bytes up to a zero byte]...
// kind 0 starts a bank folder, 1 puts a file into the current bank, 2 a file into the banks
// folder itself, 3 a link in the current bank back to the banks folder, 4 a bank folder that
// is a link to the current bank. Names are raw bytes, as file systems allow: any byte but
// '/' and zero, so not necessarily UTF-8.
#include "fuzz/FuzzTarget.h"

#include "engine/BankDatabase.h"
#include "engine/BankFolderScanner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string rawName (murlo::fuzz::InputReader& in)
{
    std::string name;
    while (! in.empty())
    {
        const auto b = in.byte();
        if (b == 0)
            break;
        name.push_back (b == '/' ? '_' : (char) b);
    }
    if (name.empty() || name == "." || name == "..")
        name = "x" + name;
    return name.substr (0, 200);
}
} // namespace

MURLO_FUZZ_TARGET (bank_folders)
{
    murlo::fuzz::InputReader in (data, size);
    const auto banksFolder = murlo::fuzz::freshScratchFolder ("bankfolders");
    const auto root = banksFolder.getFullPathName().toStdString();
    std::string currentBank;

    // Plain POSIX calls: the file system takes names the framework's strings could not hold.
    for (int entries = 0; entries < 64 && ! in.empty(); ++entries)
    {
        const auto kind = in.byte() % 5;
        const auto name = rawName (in);
        switch (kind)
        {
            case 0:
                currentBank = root + "/" + name;
                ::mkdir (currentBank.c_str(), 0755);
                break;
            case 1:
            case 2:
            {
                const auto path = (kind == 1 && ! currentBank.empty() ? currentBank : root) + "/" + name;
                const auto fd = ::open (path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
                if (fd >= 0)
                    ::close (fd);
                break;
            }
            case 3:
                if (! currentBank.empty())
                    (void) ::symlink (root.c_str(), (currentBank + "/" + name).c_str());
                break;
            case 4:
                if (! currentBank.empty())
                    (void) ::symlink (currentBank.c_str(), (root + "/" + name).c_str());
                break;
        }
    }

    const auto list = BankFolderScanner::scanBanksFolder (banksFolder);
    MURLO_FUZZ_CHECK (list.bankNames.size() == list.banks.size() || list.noBanks);
    MURLO_FUZZ_CHECK (list.specialBankIndex >= -1 && list.specialBankIndex < list.bankNames.size());

    // The database the scan writes must give the same list back at the next start.
    MURLO_FUZZ_CHECK (BankDatabase::write (banksFolder, list));
    const auto reread = BankDatabase::read (banksFolder);
    if (list.banks.size() >= 2 && ! list.noBanks)
    {
        MURLO_FUZZ_CHECK (reread.has_value());
        MURLO_FUZZ_CHECK (reread->bankNames == list.bankNames);
        for (int i = 0; i < list.banks.size(); ++i)
        {
            MURLO_FUZZ_CHECK (reread->banks.getReference (i).samples == list.banks.getReference (i).samples);
            MURLO_FUZZ_CHECK (reread->banks.getReference (i).photoFile == list.banks.getReference (i).photoFile);
        }
    }
}
