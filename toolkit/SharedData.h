#pragma once

#include "toolkit/EmbeddedResources.h"
#include "toolkit/SharedImageSet.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

/** The process-wide store of the editor's large pictures: the background, the five knob
    filmstrips and the bank artwork in a normal and a desaturated set.

    Every plug-in instance of the process holds the same store (getInstance); it lives until
    the last holder lets go. The store re-renders its pictures for the "Brightness" and
    "Contrast" settings, on its own thread when the options menu asks (run, then the
    completion callback), or at once on the loading thread when the settings are loaded.

    The pictures decode to about 420 MB, so they are decoded only when an editor first needs
    them, not when an instance is created: hosts create instances to scan them and keep many
    instances with closed editors. The first decode takes over a second, so an editor starts
    it on the store's loader thread (startLoadingImages), opens at once, and builds itself
    again when imagesPublished tells it the set is there. Brightness and contrast given
    before that are applied by the first decode.

    Readers take the current set with images(): it is published whole and never changed
    afterwards, so a paint can keep using the set it took while a re-render builds the next.
*/
class SharedData : public juce::Thread
{
public:
    /** The store every instance shares; made (without decoding anything) when none lives. */
    static std::shared_ptr<SharedData> getInstance();

    /** As getInstance(); a store made by this call reads its pictures through @p reader. */
    static std::shared_ptr<SharedData> getInstance (const orrin::EmbeddedResources::Reader& reader);

    /** A store of its own; the process-wide one comes from getInstance(). */
    explicit SharedData (orrin::EmbeddedResources::Reader reader = orrin::EmbeddedResources::compiledIn());

    /** Waits for a running re-render to finish. */
    ~SharedData() override;

    //==============================================================================
    /** Decodes and renders the pictures for the current brightness and contrast unless a set
        is already there. Editors call this before they first read images(). */
    void ensureImagesLoaded();

    /** Starts decoding the pictures on the loader thread, unless a set is already there or
        the loader is already at work; returns at once. imagesPublished follows the decode. */
    void startLoadingImages();

    /** The current set; null until the pictures were first loaded. */
    std::shared_ptr<const SharedImageSet> images() const;

    /** Decodes every picture afresh from the embedded data and desaturates the second set of
        bank artwork. A picture that does not decode stays a null image. */
    SharedImageSet loadImages() const;

    //==============================================================================
    /** Options menu: stores both values and starts the re-render on the store's thread, which
        calls the completion callback when the new set is published. A start while a
        re-render runs does not start a second one. */
    void startRerender (float newBrightness, float newContrast);

    /** The re-render: fresh decode, brightness and contrast, publish, then the completion
        callback when one is set. */
    void run() override;

    /** Settings load: stores both values, drops the completion callback and re-renders at once
        on the calling thread when the pictures are loaded (else the first decode applies them).
        Called only with a non-zero brightness or contrast. */
    void applyStoredAppearance (float newBrightness, float newContrast);

    /** The callback run on the store's thread after each re-render that the thread does. */
    void setOnImagesUpdated (std::function<void()> callback);

    /** Drops the completion callback; returns only when a callback already running has ended.
        Asks the thread to exit first, so a callback waiting for the message thread with
        juce::MessageManagerLock (juce::Thread::getCurrentThread()) gives up instead of
        waiting for a caller that holds the message thread here. */
    void clearOnImagesUpdated();

    bool hasOnImagesUpdated() const;

    /** -0.5..0.5; read by the re-render when it starts its formula step. */
    std::atomic<float> brightness { 0.0f };
    std::atomic<float> contrast { 0.0f };

    /** Sends a change message, delivered on the message thread, after every set published
        (from any thread). Listeners are added and removed on the message thread, so a
        listener that has gone is never called: nothing has to be withdrawn from a thread. */
    juce::ChangeBroadcaster imagesPublished;

private:
    /** Runs the first decode off the message thread. */
    class Loader : public juce::Thread
    {
    public:
        explicit Loader (SharedData& storeToFill) : juce::Thread ("MurloImageLoad"), store (storeToFill) {}
        ~Loader() override { stopThread (-1); }
        void run() override;

    private:
        SharedData& store;
    };

    /** Decode, formula, publish; under renderLock so renders never overlap. */
    void renderLocked();

    const orrin::EmbeddedResources::Reader reader;

    std::shared_ptr<const SharedImageSet> current;   // accessed through std::atomic_load/store
    juce::CriticalSection renderLock;

    std::function<void()> onImagesUpdated;
    juce::CriticalSection callbackLock;

    // Declared last: stopped (waiting for a decode under way) before the rest goes.
    Loader loader { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedData)
};
