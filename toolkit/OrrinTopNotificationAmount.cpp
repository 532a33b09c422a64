/*
 * Draws the notification count as a rounded badge with centred 12-point regular text; a count of
 * zero or less paints nothing, and clicks pass through.
 */
#include "toolkit/OrrinTopNotificationAmount.h"

#include "toolkit/OrrinLookAndFeel.h"

namespace orrin
{

OrrinTopNotificationAmount::OrrinTopNotificationAmount()
{
    setInterceptsMouseClicks (false, false);
}

void OrrinTopNotificationAmount::paint (juce::Graphics& g)
{
    if (count <= 0)
        return;

    g.setColour (fillColour);
    // The fill is inset 1 pixel and the text 2, keeping the number inside the badge.
    g.fillRoundedRectangle (getLocalBounds().reduced (1).toFloat(), (float) cornerSize);

    g.setFont (OrrinLookAndFeel::regularFont (12.0f));
    g.setColour (textColour);
    g.drawText (juce::String (count), getLocalBounds().reduced (2), juce::Justification::centred, true);
}

} // namespace orrin
