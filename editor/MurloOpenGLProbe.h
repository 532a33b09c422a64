#pragma once

namespace murloEditor
{
/** True when the X display the process draws on can give the framework an OpenGL context:
    the display has the GLX extension and a double-buffered RGBA visual with depth and stencil
    (the framework's plainest pixel format).

    The framework attaches its context without asking and, on a display that has no such
    visual, goes on to use the configuration it did not get, which takes the whole host down.
    Ask this first. It opens a connection of its own for the question and closes it again. */
bool displayOffersOpenGL();
} // namespace murloEditor
