#pragma once

#include <juce_core/juce_core.h>

namespace orrin
{

/** The kinds of notification entry that choose an icon of their own. Any other kind shows
    the newspaper icon. The bell and the panel must use the same texts. */
struct NotificationKinds
{
    /** An update is available: the download icon. */
    static juce::String update();

    /** The bell's own fixed entries when the store has nothing to show: the blank face. */
    static juce::String placeholder();
};

} // namespace orrin
