#include "toolkit/PopupFade.h"

namespace orrin
{

void PopupFade::fadeInFromZero (juce::ComponentAnimator& animator, juce::Component& popup, float targetAlpha)
{
    if (popup.getAlpha() != 0.0f)
        return;

    popup.setVisible (true);
    animator.animateComponent (&popup, popup.getBounds(), targetAlpha, fadeMs, false, 1.0, 1.0);
}

void PopupFade::fadeOut (juce::ComponentAnimator& animator, juce::Component& popup)
{
    if (popup.getAlpha() <= 0.0f)
        return;

    if (popup.isShowing())
    {
        // The proxy hides the popup at once; the animation's end sets its alpha to 0.
        animator.animateComponent (&popup, popup.getBounds(), 0.0f, fadeMs, true, 1.0, 1.0);
        popup.setVisible (false);
        return;
    }

    animator.cancelAnimation (&popup, false);
    popup.setAlpha (0.0f);
    popup.setVisible (false);
}

} // namespace orrin
