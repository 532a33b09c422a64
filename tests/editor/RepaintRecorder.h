#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace murlo::test
{

/** A window of the desktop that only notes what its components ask to have repainted.

    Components reach the screen through their desktop window's peer; this one stands in for
    the platform's peer, so a test sees every repaint request of the component tree it holds
    (in the holder's coordinates) without painting anything.
*/
class RepaintRecorder : public juce::Component
{
public:
    explicit RepaintRecorder (juce::Component& content)
    {
        addAndMakeVisible (content);
        setBounds (content.getBounds().withZeroOrigin());
        addToDesktop (0);
        setVisible (true);
    }

    ~RepaintRecorder() override
    {
        removeFromDesktop();
        removeAllChildren();   // the content belongs to the test
    }

    /** The areas asked for since the last clear, in this component's coordinates. */
    const std::vector<juce::Rectangle<int>>& requests() const noexcept { return areas; }
    void clear() { areas.clear(); }

    bool anyRequestTouches (juce::Rectangle<int> area) const
    {
        for (const auto& r : areas)
            if (r.intersects (area))
                return true;
        return false;
    }

private:
    class Peer : public juce::ComponentPeer
    {
    public:
        Peer (RepaintRecorder& owner) : juce::ComponentPeer (owner, 0), recorder (owner) {}

        void* getNativeHandle() const override                          { return nullptr; }
        void setVisible (bool) override                                  {}
        void setTitle (const juce::String&) override                     {}
        void setBounds (const juce::Rectangle<int>& b, bool) override    { bounds = b; }
        juce::Rectangle<int> getBounds() const override                  { return bounds; }
        juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
        juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
        using juce::ComponentPeer::localToGlobal;
        using juce::ComponentPeer::globalToLocal;
        void setMinimised (bool) override                                {}
        bool isMinimised() const override                                { return false; }
        void setFullScreen (bool) override                               {}
        bool isFullScreen() const override                               { return false; }
        void setIcon (const juce::Image&) override                       {}
        bool contains (juce::Point<int> p, bool) const override          { return bounds.withZeroOrigin().contains (p); }
        OptionalBorderSize getFrameSizeIfPresent() const override        { return OptionalBorderSize { juce::BorderSize<int>() }; }
        juce::BorderSize<int> getFrameSize() const override              { return {}; }
        bool setAlwaysOnTop (bool) override                              { return true; }
        void toFront (bool) override                                     {}
        void toBehind (juce::ComponentPeer*) override                    {}
        bool isFocused() const override                                  { return false; }
        void grabFocus() override                                        {}
        void repaint (const juce::Rectangle<int>& area) override         { recorder.areas.push_back (area); }
        void performAnyPendingRepaintsNow() override                     {}
        void setAlpha (float) override                                   {}
        juce::StringArray getAvailableRenderingEngines() override        { return { "Recorder" }; }
        void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

    private:
        RepaintRecorder& recorder;
        juce::Rectangle<int> bounds;
    };

    juce::ComponentPeer* createNewPeer (int, void*) override { return new Peer (*this); }

    std::vector<juce::Rectangle<int>> areas;
};

} // namespace murlo::test
