#pragma once

#include <cstddef>

namespace orrin
{

/** A large block of memory mapped straight from the system, and given back to it the moment
    the block goes: for decoded samples and the file images read while decoding.

    Blocks of that size from the ordinary allocator stay in the process after they are freed.
    It keeps a separate arena for each thread that allocates (every loader thread), and once a
    large block has been freed it serves blocks up to that size from those arenas instead of
    mapping them; freed there, they are kept for later. Each bank switch would then leave the
    samples and file images of the banks before it resident, loader by loader.

    The memory starts out zeroed. Mapping and unmapping are system calls: never on the audio
    thread (the layers there only read samples that loader threads own and free).
*/
class MappedMemory
{
public:
    MappedMemory() = default;

    /** Maps numBytes (nothing for 0); throws std::bad_alloc when the system refuses. */
    explicit MappedMemory (size_t numBytes);

    ~MappedMemory();

    MappedMemory (MappedMemory&& other) noexcept;
    MappedMemory& operator= (MappedMemory&& other) noexcept;

    MappedMemory (const MappedMemory&) = delete;
    MappedMemory& operator= (const MappedMemory&) = delete;

    void* getData() const noexcept   { return data; }
    size_t getSize() const noexcept  { return size; }

private:
    static constexpr size_t hugePageBytes = size_t (2) << 20;

    void release() noexcept;

    void* data = nullptr;
    size_t size = 0;
};

} // namespace orrin
