#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The effect-order diagram: two outlined boxes, "FILTER" and "CRUSHER", joined by a line
    and followed by an arrow, in the order the engine runs them.

    A click with any button swaps the boxes and then calls onChange, which the window sets
    to write "Routing". The window's refresh calls setOrder with the parameter's value on
    every tick; since a click's own write makes the parameter agree, the next tick finds
    nothing to do, and an order set elsewhere (host, preset, randomizer) shows one tick later.
    The drawing uses fixed coordinates sized for a 154 x 37 component; only the arrow's end
    follows the width.
*/
class RoutingWindow : public juce::Component
{
public:
    RoutingWindow();

    /** 0: the filter runs first; any other value: the crusher runs first. Repaints only on a change. */
    void setOrder (int newOrder);
    int getOrder() const noexcept                          { return order; }

    const juce::String& getLeftCaption() const noexcept    { return caption1; }
    const juce::String& getRightCaption() const noexcept   { return caption2; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    /** Called after a click has swapped the order. */
    std::function<void()> onChange;

private:
    void setCaptionsForOrder();

    int order = -1;
    juce::String caption1;
    juce::String caption2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingWindow)
};
