#pragma once

#include <juce_opengl/juce_opengl.h>

/** Graphics acceleration that never leaves the panel blank.

    When the framework attaches a context to a showing component but the machine cannot make
    one (no GL driver, a display without GLX), it still takes over the component's painting,
    and the panel stays empty. This watch looks at the context whenever the component it
    targets is showing and, when no context could be made, detaches it: the panel is drawn
    by the software renderer as before, without a word to the user.

    The attach itself may happen later than the request (a component gets its window only
    when the host embeds it), so the watch polls on the message thread; one check is a few
    pointer reads.
*/
class MurloOpenGLFallback : private juce::Timer
{
public:
    explicit MurloOpenGLFallback (juce::OpenGLContext& contextToWatch);
    ~MurloOpenGLFallback() override;

    /** Attaches the context to @p target, or detaches it; a failed attach to a showing
        component is undone at once. */
    void setAccelerated (bool shouldAccelerate, juce::Component& target);

    /** Detaches the context when it targets a showing component without a GL context. */
    void check();

    /** True once a context could not be made and acceleration was dropped. */
    bool hasFallenBack() const noexcept { return fellBack; }

    static constexpr int checkPeriodMs = 200;

private:
    void timerCallback() override { check(); }

    juce::OpenGLContext& context;
    bool fellBack = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MurloOpenGLFallback)
};
