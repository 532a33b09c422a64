#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orrin
{

/** The 300 ms fades of the knob's bubble and Edit Value box.

    A popup that is not on screen sits hidden at alpha 0, and a fade-in starts only from
    alpha 0; so every way out (animated or not) must end at alpha 0, or the popup would never
    fade in again.
*/
struct PopupFade
{
    static constexpr int fadeMs = 300;

    /** From alpha exactly 0: visible, then animated (no proxy) to the target alpha. */
    static void fadeInFromZero (juce::ComponentAnimator&, juce::Component&, float targetAlpha);

    /** From any alpha above 0: hidden at once; on screen, a snapshot of it fades to 0 in its
        place and the popup itself ends at alpha 0. */
    static void fadeOut (juce::ComponentAnimator&, juce::Component&);
};

} // namespace orrin
