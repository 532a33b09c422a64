/*
 * Makes a label act as a switch when onClick is set: a pointing-hand cursor on hover, and each
 * mouse-down handed to the callback.
 */
#include "toolkit/OrrinLabel.h"

OrrinLabel::OrrinLabel (const juce::String& componentName, const juce::String& labelText)
    : juce::Label (componentName, labelText)
{
}

void OrrinLabel::mouseEnter (const juce::MouseEvent&)
{
    if (onClick != nullptr)
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void OrrinLabel::mouseDown (const juce::MouseEvent& event)
{
    if (onClick != nullptr)
        onClick (event);
}
