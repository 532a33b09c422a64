/*
 * Presents the entries of the parameters list as CLAP parameters, addressed by index for info and
 * by id for everything else. The C entry points reject null arguments and forward to
 * ClapPluginInstance. Values cross the boundary in the host's range: toHostValue converts the
 * processor's normalised values outward, toNormalised converts the host's values inward. Flushing
 * applies the host's parameter value events outside processing and then calls deliverNotices with
 * the output queue.
 */
#include "clap/wrapper/ClapExtensions.h"
#include "clap/wrapper/ClapPluginInstance.h"
#include "processor/Utf8Text.h"

// Whatever getParameters() holds, in that order, as CLAP parameters.

namespace murlo::clap
{
namespace
{
uint32_t CLAP_ABI paramsCount (const clap_plugin_t* p)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr ? self->paramCount() : 0;
}

bool CLAP_ABI paramsGetInfo (const clap_plugin_t* p, uint32_t index, clap_param_info_t* info)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && info != nullptr && self->paramInfo (index, *info);
}

bool CLAP_ABI paramsGetValue (const clap_plugin_t* p, clap_id id, double* value)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && value != nullptr && self->paramValue (id, *value);
}

bool CLAP_ABI paramsValueToText (const clap_plugin_t* p, clap_id id, double value, char* buffer, uint32_t capacity)
{
    auto* self = ClapPluginInstance::from (p);
    // A zero capacity is refused here, so capacity - 1 in paramValueToText cannot wrap.
    return self != nullptr && buffer != nullptr && capacity > 0 && self->paramValueToText (id, value, buffer, capacity);
}

bool CLAP_ABI paramsTextToValue (const clap_plugin_t* p, clap_id id, const char* text, double* value)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && text != nullptr && value != nullptr && self->paramTextToValue (id, text, *value);
}

void CLAP_ABI paramsFlush (const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out)
{
    if (auto* self = ClapPluginInstance::from (p))
        self->paramsFlush (in, out);
}
} // namespace

const clap_plugin_params_t paramsExtension { paramsCount, paramsGetInfo, paramsGetValue,
                                             paramsValueToText, paramsTextToValue, paramsFlush };

//==============================================================================
uint32_t ClapPluginInstance::paramCount() const
{
    return parameters != nullptr ? (uint32_t) parameters->size() : 0;
}

bool ClapPluginInstance::paramInfo (uint32_t index, clap_param_info_t& info) const
{
    // An index past the end yields null instead of reaching at.
    const auto* entry = parameters != nullptr && index < paramCount() ? parameters->at ((int) index) : nullptr;
    if (entry == nullptr)
        return false;

    auto& parameter = *entry->parameter;

    info = {};
    info.id = entry->id;
    info.flags = 0;

    if (parameter.isAutomatable())
        info.flags |= CLAP_PARAM_IS_AUTOMATABLE;

    if (entry->stepped)
        info.flags |= CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_ENUM;

    // Compared by address: only the processor's own bypass parameter gets the bypass flag.
    if (&parameter == processor->getBypassParameter())
        info.flags |= CLAP_PARAM_IS_BYPASS;

    info.cookie = nullptr;
    parameter.getName (CLAP_NAME_SIZE - 1).copyToUTF8 (info.name, CLAP_NAME_SIZE);
    info.module[0] = 0;
    info.min_value = entry->minValue;
    info.max_value = entry->maxValue;
    // The default is held normalised, so it is converted to the host's range like every reported
    // value.
    info.default_value = parameters->toHostValue ((int) index, parameter.getDefaultValue());
    return true;
}

bool ClapPluginInstance::paramValue (clap_id id, double& value) const
{
    const auto index = parameters != nullptr ? parameters->indexOf (id) : -1;
    if (index < 0)
        return false;

    // The parameter's current normalised value, converted to the host's range.
    value = parameters->toHostValue (index, parameters->at (index)->parameter->getValue());
    return true;
}

bool ClapPluginInstance::paramValueToText (clap_id id, double value, char* buffer, uint32_t capacity) const
{
    const auto index = parameters != nullptr ? parameters->indexOf (id) : -1;
    if (index < 0)
        return false;

    const auto normalised = parameters->toNormalised (index, value);
    // A NaN result is refused rather than turned into text.
    if (std::isnan (normalised))
        return false;

    // The text is limited to the buffer minus its terminator, and to 1024 at most; copyToUTF8 then
    // also keeps to capacity bytes.
    const auto maximumLength = (int) juce::jmin<uint32_t> (capacity - 1, 1024);
    const auto text = parameters->at (index)->parameter->getText (normalised, maximumLength);
    text.copyToUTF8 (buffer, (size_t) capacity);
    return true;
}

bool ClapPluginInstance::paramTextToValue (clap_id id, const char* text, double& value) const
{
    const auto index = parameters != nullptr ? parameters->indexOf (id) : -1;
    if (index < 0)
        return false;

    // The parameter parses the text into a normalised value, which is then converted to the host's
    // range; once the id is found, this method has no failing case.
    const auto normalised = parameters->at (index)->parameter->getValueForText (orrin::Utf8Text::fromCString (text));
    value = parameters->toHostValue (index, normalised);
    return true;
}

void ClapPluginInstance::paramsFlush (const clap_input_events_t* in, const clap_output_events_t* out)
{
    if (parameters == nullptr)
        return;

    // Each function pointer is checked before use, and events of other spaces or types are
    // skipped.
    if (in != nullptr && in->size != nullptr && in->get != nullptr)
    {
        const auto count = in->size (in);
        for (uint32_t i = 0; i < count; ++i)
            if (auto* header = in->get (in, i);
                header != nullptr && header->space_id == CLAP_CORE_EVENT_SPACE_ID && header->type == CLAP_EVENT_PARAM_VALUE)
                applyParameterEvent (*header);
    }

    // Called whether or not there were input events to apply.
    deliverNotices (out, 0);
}

} // namespace murlo::clap
