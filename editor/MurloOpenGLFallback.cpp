#include "editor/MurloOpenGLFallback.h"

MurloOpenGLFallback::MurloOpenGLFallback (juce::OpenGLContext& contextToWatch)
    : context (contextToWatch)
{
    startTimer (checkPeriodMs);
}

MurloOpenGLFallback::~MurloOpenGLFallback()
{
    stopTimer();
}

void MurloOpenGLFallback::setAccelerated (bool shouldAccelerate, juce::Component& target)
{
    if (! shouldAccelerate)
    {
        context.detach();
        return;
    }

    fellBack = false;
    context.attachTo (target);
    check();
}

void MurloOpenGLFallback::check()
{
    auto* target = context.getTargetComponent();

    // The framework makes the native context as soon as the target shows, on this thread; a
    // target that shows with the framework's painter in place but no context has none to get.
    if (target == nullptr || ! target->isShowing() || target->getCachedComponentImage() == nullptr || context.isAttached())
        return;

    context.detach();
    fellBack = true;
    target->repaint();
}
