#pragma once

#include <juce_opengl/juce_opengl.h>

#include <functional>

/** Graphics acceleration that falls back to the software renderer where there is no GL.

    The framework attaches an OpenGL context without asking whether the display can give it
    one, and on a display without GLX it goes on to use a configuration it never got, which
    ends the host. So the display is asked first; where it has no GL the context stays
    detached and the panel is drawn as before, without a word to the user. The maker-wide
    setting keeps its value: the same session on a machine with GL gets acceleration.
*/
class MurloOpenGLFallback
{
public:
    explicit MurloOpenGLFallback (juce::OpenGLContext& contextToManage);

    /** Attaches the context to @p target (when the display offers GL), or detaches it. */
    void setAccelerated (bool shouldAccelerate, juce::Component& target);

    /** True after the last request for acceleration found no GL and drew in software. */
    bool hasFallenBack() const noexcept { return fellBack; }

    /** Asks whether the display offers GL; tests stand in a display without it. */
    std::function<bool()> displayOffersOpenGL;

private:
    juce::OpenGLContext& context;
    bool fellBack = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MurloOpenGLFallback)
};
