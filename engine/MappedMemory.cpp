#include "engine/MappedMemory.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace orrin
{

MappedMemory::MappedMemory (size_t numBytes)
{
    if (numBytes == 0)
        return;

    auto* mapped = ::mmap (nullptr, numBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);

    if (mapped == MAP_FAILED)
        throw std::bad_alloc();

    // A fresh mapping is paid for page by page when the decode first writes it; in huge pages
    // (where the system gives them to those who ask) a sample of tens of MiB takes a few
    // hundred faults instead of thousands. Only a hint: refused, the memory is the same.
    if (numBytes >= hugePageBytes)
        ::madvise (mapped, numBytes, MADV_HUGEPAGE);

    data = mapped;
    size = numBytes;
}

MappedMemory::~MappedMemory()
{
    release();
}

MappedMemory::MappedMemory (MappedMemory&& other) noexcept
    : data (std::exchange (other.data, nullptr)), size (std::exchange (other.size, 0))
{
}

MappedMemory& MappedMemory::operator= (MappedMemory&& other) noexcept
{
    if (this != &other)
    {
        release();
        data = std::exchange (other.data, nullptr);
        size = std::exchange (other.size, 0);
    }

    return *this;
}

void MappedMemory::release() noexcept
{
    if (data != nullptr)
        ::munmap (data, size);

    data = nullptr;
    size = 0;
}

} // namespace orrin
