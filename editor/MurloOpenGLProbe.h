#pragma once

namespace murloEditor
{
/** True when the X display the process draws on offers OpenGL: its server has the GLX
    extension.

    The framework attaches its context without asking and, on a display without GLX, goes on
    to use a visual configuration it never got, which takes the whole host down. Ask this
    first. It opens a connection of its own for the question and closes it again. */
bool displayOffersOpenGL();
} // namespace murloEditor
