#pragma once

namespace murlo::panel
{

/** Where the loading bar stands while the eight layers load their samples, one refresh tick
    further on. The bar starts from the share of layers already loaded and creeps forward,
    faster the more loaders are busy, so it moves even while one large file loads; at the end
    it starts again from that share. `creep` is kept by the caller from tick to tick.

    @returns the bar's value (1 when nothing loads, which hides the bar)
*/
inline double loadingProgress (int idleLoaders, double& creep)
{
    constexpr int layers = 8;

    if (idleLoaders >= layers)
    {
        creep = 0.0;
        return 1.0;
    }

    const auto finishedShare = 0.125 * idleLoaders;

    // With seven of eight loaded the bar waits at seven eighths for the last one.
    if (finishedShare < 0.875)
        creep += (layers - idleLoaders) * 0.0005 + 0.0006;

    const auto progress = (float) (finishedShare + creep);

    if (progress >= 1.0f)
        creep = 0.0;

    return progress;
}

} // namespace murlo::panel
