#include "engine/WakeSignal.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace orrin
{
namespace
{
// Without a descriptor (a process that has run out of them) the sleeper falls back to
// looking this often, rather than sleeping for good.
constexpr int pollWithoutDescriptorMs = 2;
} // namespace

WakeSignal::WakeSignal()
    : descriptor (eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

WakeSignal::~WakeSignal()
{
    if (descriptor >= 0)
        close (descriptor);
}

void WakeSignal::signal() noexcept
{
    // Raised already: the woken side has not taken it yet and will see this work too.
    if (raised.exchange (true, std::memory_order_acq_rel))
        return;

    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write (descriptor, &one, sizeof (one));
}

void WakeSignal::take() noexcept
{
    // Emptied first, lowered second: a signal() between the two finds the flag still up and
    // its work is seen below; one after the lowering writes again and wakes once more.
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read = ::read (descriptor, &count, sizeof (count));

    raised.exchange (false, std::memory_order_acq_rel);
}

void WakeSignal::wait() const noexcept
{
    pollfd readable { descriptor, POLLIN, 0 };
    poll (&readable, 1, descriptor >= 0 ? -1 : pollWithoutDescriptorMs);
}

} // namespace orrin
