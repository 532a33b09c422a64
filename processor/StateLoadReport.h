#pragma once

namespace orrin
{

/** A processor that tells its caller whether it took a state blob.

    The framework's setStateInformation returns nothing, so a host that hands over an empty,
    cut or foreign blob would believe its session restored while nothing changed. The plug-in
    wrapper asks through this interface when the processor offers it.
*/
class StateLoadReport
{
public:
    virtual ~StateLoadReport() = default;

    /** Applies a state blob as setStateInformation does. False when the blob was refused,
        in which case nothing at all changed. */
    virtual bool loadStateBlob (const void* data, int sizeInBytes) = 0;
};

} // namespace orrin
