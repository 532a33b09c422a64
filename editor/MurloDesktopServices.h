#pragma once

#include "toolkit/DesktopOpener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What the main panel asks of the desktop: message boxes, a question, the web browser and the
    file manager. Each is a replaceable function so that the panel's actions can be run
    in-process without a desktop window popping up or a browser starting; none of the
    defaults blocks the message thread.
*/
struct MurloDesktopServices
{
    /** An information box with one button and no icon. */
    std::function<void (const juce::String& title, const juce::String& text)> showMessage =
        [] (const juce::String& title, const juce::String& text)
        {
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, text);
        };

    /** An OK/Cancel question; the answer arrives later, true for OK. */
    std::function<void (const juce::String& title, const juce::String& text, std::function<void (bool ok)> answer)> askOkCancel =
        [] (const juce::String& title, const juce::String& text, std::function<void (bool ok)> answer)
        {
            juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, title, text, {}, {}, nullptr,
                                                juce::ModalCallbackFunction::create ([answer] (int result)
                                                                                     {
                                                                                         if (answer != nullptr)
                                                                                             answer (result != 0);
                                                                                     }));
        };

    /** Opens an http(s) address in the default browser; a machine with no opener at all only
        sees nothing happen. */
    std::function<void (const juce::URL& address)> openAddress =
        [] (const juce::URL& address) { orrin::DesktopOpener::openWebAddress (address); };

    /** Shows a folder in the desktop's file manager (the folder itself is opened). */
    std::function<void (const juce::File& folder)> revealFolder =
        [] (const juce::File& folder) { orrin::DesktopOpener::showFolderOf (folder); };
};
