/*
 * Attaches the GL context only when the display probe reports GL; otherwise the context stays
 * detached and the fallback is recorded.
 */
#include "editor/MurloOpenGLFallback.h"

#include "editor/MurloOpenGLProbe.h"

MurloOpenGLFallback::MurloOpenGLFallback (juce::OpenGLContext& contextToManage)
    : displayOffersOpenGL (murloEditor::displayOffersOpenGL),
      context (contextToManage)
{
}

void MurloOpenGLFallback::setAccelerated (bool shouldAccelerate, juce::Component& target)
{
    // Reset on every call, so only the latest request is reported.
    fellBack = false;

    if (! shouldAccelerate)
    {
        context.detach();
        return;
    }

    if (displayOffersOpenGL == nullptr || ! displayOffersOpenGL())
    {
        context.detach();
        fellBack = true;
        return;
    }

    context.attachTo (target);
}
