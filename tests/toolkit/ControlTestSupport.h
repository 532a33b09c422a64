#pragma once

#include "processor/OrrinParameterBool.h"
#include "processor/OrrinParameterChoice.h"
#include "processor/OrrinParameterFloat.h"
#include "processor/RangeKind.h"
#include "support/PeerMouse.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <ostream>
#include <set>
#include <vector>

namespace juce
{
// The framework's own step of its message loop (Linux): dispatches what is queued and returns
// false when nothing is. The tests run the queue with it instead of waiting for it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace murlo::test
{

/** A list as one line, for comparisons whose failures should read as text (gtest prints the
    framework's lists as raw bytes). */
inline std::string asLine (const juce::StringArray& lines)
{
    return lines.joinIntoString (" | ").toStdString();
}

/** Delivers every message already posted (action messages, async menus, combo-box
    notifications, text-editor commands), without waiting for anything. */
inline void deliverPendingMessages()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {}
}

/** A menu as text: "id text" per item (" *" when ticked), "-" for a separator, "[title]" for a
    submenu (" disabled" when it is) with its items indented below it. */
inline juce::StringArray describeMenu (const juce::PopupMenu& menu, const juce::String& indent = {})
{
    juce::StringArray lines;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSeparator)
            lines.add (indent + "-");
        else if (item.subMenu != nullptr)
        {
            lines.add (indent + "[" + item.text + "]" + (item.isEnabled ? "" : " disabled"));
            lines.addArray (describeMenu (*item.subMenu, indent + "  "));
        }
        else
            lines.add (indent + juce::String (item.itemID) + " " + item.text + (item.isTicked ? " *" : ""));
    }

    return lines;
}

//==============================================================================
/** Synthetic mouse input for one component, as the framework would deliver it: the current
    modifier keys are set as a real press would set them, and every event carries a new time
    (the framework drops a wheel event with the same time as the one before). */
class MouseDriver
{
public:
    explicit MouseDriver (juce::Component& target) : component (target) {}

    ~MouseDriver()  { juce::ModifierKeys::currentModifiers = {}; }

    static constexpr int left = juce::ModifierKeys::leftButtonModifier;
    static constexpr int right = juce::ModifierKeys::rightButtonModifier;
    static constexpr int shift = juce::ModifierKeys::shiftModifier;
    static constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
    static constexpr int alt = juce::ModifierKeys::altModifier;

    void press (juce::Point<float> at, int flags = left)
    {
        downAt = at;
        downTime = nextTime();
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (flags);
        component.mouseDown (event (at, flags, downTime, 1, false));
    }

    void drag (juce::Point<float> to, int flags = left)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (flags);
        component.mouseDrag (event (to, flags, nextTime(), 1, true));
    }

    /** The release carries the button that goes up; the current modifiers no longer do. */
    void release (juce::Point<float> at, int flags = left)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (flags).withoutMouseButtons();
        component.mouseUp (event (at, flags, nextTime(), 1, at != downAt));
    }

    void click (juce::Point<float> at, int flags = left)
    {
        press (at, flags);
        release (at, flags);
    }

    /** One drag from a point by (dx, dy) pixels in a few moves, then the release. */
    void dragBy (juce::Point<float> from, float dx, float dy, int flags = left, int moves = 4)
    {
        press (from, flags);

        for (int i = 1; i <= moves; ++i)
            drag (from + juce::Point<float> (dx * (float) i / (float) moves, dy * (float) i / (float) moves), flags);

        release (from + juce::Point<float> (dx, dy), flags);
    }

    void wheel (float deltaY, float deltaX = 0.0f, bool reversed = false)
    {
        juce::ModifierKeys::currentModifiers = {};
        juce::MouseWheelDetails details;
        details.deltaX = deltaX;
        details.deltaY = deltaY;
        details.isReversed = reversed;
        details.isSmooth = false;
        details.isInertial = false;
        component.mouseWheelMove (event ({ 1.0f, 1.0f }, 0, nextTime(), 0, false), details);
    }

    void enter()    { component.mouseEnter (event ({ 1.0f, 1.0f }, 0, nextTime(), 0, false)); }
    void exit()     { component.mouseExit (event ({ 1.0f, 1.0f }, 0, nextTime(), 0, false)); }
    void move (juce::Point<float> at) { component.mouseMove (event (at, 0, nextTime(), 0, false)); }

private:
    juce::Time nextTime()   { return juce::Time (++clock); }

    juce::MouseEvent event (juce::Point<float> at, int flags, juce::Time time, int clicks, bool dragged)
    {
        return { juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (flags),
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &component, &component, time, downAt, downTime,
                 clicks, dragged };
    }

    juce::Component& component;
    juce::Point<float> downAt;
    juce::Time downTime;
    static inline juce::int64 clock = 1000000;
};

/** One case of the left-handed option: which mouse button (with which keys) is pressed, and
    whether that press opens the control's menu instead of operating the control. */
struct HandCase
{
    const char* name;
    bool leftHanded;
    int button;
    bool opensMenu;
};

/** Cases print their names, so a failure reads the same in its name and its log line. */
inline std::ostream& operator<< (std::ostream& os, const HandCase& c) { return os << c.name; }

//==============================================================================
/** What a host sees of one parameter: change gestures and values, in order. */
class HostView : private juce::AudioProcessorParameter::Listener
{
public:
    explicit HostView (juce::AudioProcessorParameter& p) : parameter (p)  { parameter.addListener (this); }
    ~HostView() override                                                  { parameter.removeListener (this); }

    struct Event
    {
        enum Kind { begin, value, end } kind;
        float normalised;
    };

    std::vector<Event> events;

    /** Every value change inside one begin/end pair, no gesture inside another, all closed. */
    bool everyChangeInsideOneGesture() const
    {
        bool open = false;

        for (const auto& e : events)
        {
            if (e.kind == Event::begin) { if (open) return false; open = true; }
            else if (e.kind == Event::end) { if (! open) return false; open = false; }
            else if (! open) return false;
        }

        return ! open;
    }

    int count (Event::Kind kind) const
    {
        int n = 0;

        for (const auto& e : events)
            n += e.kind == kind ? 1 : 0;

        return n;
    }

private:
    void parameterValueChanged (int, float v) override   { events.push_back ({ Event::value, v }); }
    void parameterGestureChanged (int, bool starting) override
    {
        events.push_back ({ starting ? Event::begin : Event::end, 0.0f });
    }

    juce::AudioProcessorParameter& parameter;
};

//==============================================================================
/** Does with knobs and buttons what the editor window does: drag start, value changes and
    drag end become the parameter's gesture; a click writes the toggle state in a gesture; and
    it keeps the action messages the controls send. */
class WindowLikeListener : public juce::Slider::Listener,
                           public juce::Button::Listener,
                           public juce::ComboBox::Listener,
                           public juce::ActionListener
{
public:
    juce::StringArray actions;
    int clicks = 0;
    int boxChanges = 0;

    void sliderDragStarted (juce::Slider* s) override
    {
        if (auto* p = parameterOf (s)) p->beginChangeGesture();
    }

    void sliderValueChanged (juce::Slider* s) override
    {
        if (auto* p = parameterOf (s)) p->setValueNotifyingHost ((float) s->getValue());
    }

    void sliderDragEnded (juce::Slider* s) override
    {
        if (auto* p = parameterOf (s)) p->endChangeGesture();
    }

    void buttonClicked (juce::Button* b) override
    {
        ++clicks;

        if (auto* p = buttonParameter (b))
        {
            p->beginChangeGesture();
            p->setValueNotifyingHost (b->getToggleState() ? 1.0f : 0.0f);
            p->endChangeGesture();
        }
    }

    void comboBoxChanged (juce::ComboBox*) override     { ++boxChanges; }
    void actionListenerCallback (const juce::String& message) override { actions.add (message); }

    std::function<juce::AudioProcessorParameter* (juce::Slider*)> parameterOf = [] (juce::Slider*) { return nullptr; };
    std::function<juce::AudioProcessorParameter* (juce::Button*)> buttonParameter = [] (juce::Button*) { return nullptr; };
};

//==============================================================================
/** Opens popup menus inside the target's parent, as the product's look-and-feel does, so the
    tests never open desktop windows. */
struct MenusInParentLookAndFeel : public juce::LookAndFeel_V4
{
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options& options) override
    {
        if (auto* target = options.getTargetComponent())
            if (auto* parent = target->getParentComponent())
                return parent;

        return juce::LookAndFeel_V4::getParentComponentForMenuOptions (options);
    }
};

/** What a glyph layout shows: its characters without the spaces, and its lines' baselines. */
struct LaidOutText
{
    // Taken by value: the framework hands out glyphs only from an arrangement it may change.
    explicit LaidOutText (juce::GlyphArrangement glyphs)
    {
        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        {
            const auto& glyph = glyphs.getGlyph (i);
            baselines.insert (glyph.getBaselineY());

            if (! glyph.isWhitespace())
                characters << juce::String::charToString (glyph.getCharacter());
        }
    }

    juce::String characters;
    std::set<float> baselines;
};

/** A component shown as a window of the desktop while it lives, so that mouse input can
    reach it through its peer (PeerMouse) as a user's does. */
struct OnTheDesktop
{
    explicit OnTheDesktop (juce::Component& c) : component (c)
    {
        component.addToDesktop (0);
        component.setVisible (true);
    }

    ~OnTheDesktop() { component.removeFromDesktop(); }

    juce::Component& component;
};

/** The stand-in for the editor window: the parent of the controls and of their popups. */
struct TestWindow : public juce::Component
{
    TestWindow()    { setLookAndFeel (&lookAndFeel); setBounds (0, 0, 600, 400); }

    ~TestWindow() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        deliverPendingMessages();
        setLookAndFeel (nullptr);
    }

    MenusInParentLookAndFeel lookAndFeel;
};

//==============================================================================
/** Frame i of a test filmstrip: red = i. */
inline juce::Colour frameColour (int frame)
{
    return juce::Colour ((juce::uint8) frame, (juce::uint8) 40, (juce::uint8) 10);
}

/** A vertical filmstrip whose frame i is filled with a colour of its own (red = i), so a
    rendered control tells which frame it shows. */
inline juce::Image makeFilmstrip (int frames, int frameWidth, int frameHeight)
{
    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * frames, true);
    juce::Graphics g (strip);

    for (int i = 0; i < frames; ++i)
    {
        g.setColour (frameColour (i));
        g.fillRect (0, i * frameHeight, frameWidth, frameHeight);
    }

    return strip;
}

/** Whether a component takes clicks itself. */
inline bool takesClicks (const juce::Component& c)
{
    bool self = false, children = false;
    c.getInterceptsMouseClicks (self, children);
    return self;
}

/** The colour at the centre of a component rendered as the framework would paint it. */
inline juce::Colour renderedCentre (juce::Component& c)
{
    const auto snapshot = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    return snapshot.getPixelAt (snapshot.getWidth() / 2, snapshot.getHeight() / 2);
}

inline juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

//==============================================================================
/** A percent parameter (text "37%", parses "37"), default 0.25. */
inline std::unique_ptr<orrin::OrrinParameterFloat> makePercentParameter (const juce::String& name = "Level")
{
    return std::make_unique<orrin::OrrinParameterFloat> (juce::ParameterID { name, 1 }, 0.25f, nullptr,
                                                         0, 0.0f, 1.0f, false);
}

inline std::unique_ptr<orrin::OrrinParameterChoice> makeChoiceParameter (const juce::StringArray& choices,
                                                                         const juce::String& name = "Filter Type")
{
    return std::make_unique<orrin::OrrinParameterChoice> (juce::ParameterID { name, 1 }, 0.0f, nullptr, choices, true);
}

inline std::unique_ptr<orrin::OrrinParameterBool> makeSwitchParameter (bool on, const juce::String& name = "Trigger")
{
    return std::make_unique<orrin::OrrinParameterBool> (juce::ParameterID { name, 1 }, on, nullptr,
                                                        juce::StringArray { "off", "on" });
}

} // namespace murlo::test
