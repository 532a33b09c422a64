/*
 * Names the store's thread and keeps the product code; destruction stops that thread, waiting
 * without limit.
 */
#include "toolkit/PluginNotifications.h"

namespace orrin
{

PluginNotifications::PluginNotifications (const juce::String& code)
    : juce::Thread ("KorvexPN"), productCode (code)
{
}

PluginNotifications::~PluginNotifications()
{
    stopThread (-1);
}

} // namespace orrin
