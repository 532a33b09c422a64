#pragma once

#include "toolkit/EmbeddedResources.h"
#include "toolkit/PictureDecoders.h"
#include "toolkit/SharedImageSet.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

/** The process-wide store of the editor's large pictures: the background, the five knob
    filmstrips and the bank artwork in a normal and a desaturated set.

    Every plug-in instance of the process holds the same store (getInstance); it lives until
    the last holder lets go. Decoded whole, the pictures would take about 400 MB, the selector's
    filmstrip alone 330 MB, and over a second to decode. So nothing is decoded when an instance
    is created, and even an editor decodes only what it draws: each picture, and each frame of
    a filmstrip, is decoded when first drawn, on the store's decoder threads, and kept in a
    small cache (orrin::OnDemandFrames).

    The store shows its pictures with the "Brightness" and "Contrast" settings. A change from
    the options menu re-renders on the store's own thread (run, then the completion callback):
    the frames already decoded are decoded again in the new look, the others follow when they
    are drawn. A change from the settings load only makes the new look the current one.

    Readers take the current set with images(): it is published whole and its look never
    changes, so a paint can keep using the set it took while a re-render builds the next.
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

    /** Stops the picture work under way, waiting only for the frames being decoded. */
    ~SharedData() override;

    //==============================================================================
    /** The current set, made on first use: that finds where each frame lies in the embedded
        data, and decodes nothing. */
    std::shared_ptr<const SharedImageSet> images();

    /** A change message, on the message thread, after pictures or frames asked for by a paint
        were decoded. */
    juce::ChangeBroadcaster& picturesDecoded() noexcept { return decoders->arrivals; }

    /** Lets every decoded picture but the background go and hands their memory back to the
        system, and the pages of the compressed pictures read meanwhile: for when no panel of
        the process is open. What is drawn next is decoded again.

        The background stays (9.4 MiB): every panel shows it whole, and it alone takes longer
        to decode than a panel takes to open, while the frames a panel shows decode on the
        decoder threads side by side in less. */
    void releaseDecodedPictures();

    //==============================================================================
    /** Options menu: stores both values and starts the re-render on the store's thread, which
        calls the completion callback when the new set is published. A start while a
        re-render runs does not start a second one; the running one renders again when the
        values changed meanwhile. */
    void startRerender (float newBrightness, float newContrast);

    /** The re-render: a new set in the current look, the frames decoded in the present one
        decoded again for it, publish, then the completion callback when one is set. */
    void run() override;

    /** Settings load: stores both values, drops the completion callback and, when a set is
        already there, publishes a set in the new look. Nothing is decoded here: each picture
        takes the look when it is drawn, on the decoder threads. */
    void applyStoredAppearance (float newBrightness, float newContrast);

    /** The callback run on the store's thread after each re-render that the thread does. */
    void setOnImagesUpdated (std::function<void()> callback);

    /** Drops the completion callback; returns only when a callback already running has ended.
        Asks the thread to exit first, so a callback waiting for the message thread with
        juce::MessageManagerLock (juce::Thread::getCurrentThread()) gives up instead of
        waiting for a caller that holds the message thread here. */
    void clearOnImagesUpdated();

    bool hasOnImagesUpdated() const;

    /** -0.5..0.5; read by the re-render when it starts. */
    std::atomic<float> brightness { 0.0f };
    std::atomic<float> contrast { 0.0f };

private:
    /** A set in the given look; its pictures share the store's indexes. Under setLock. */
    std::shared_ptr<SharedImageSet> makeSet (float brightness, float contrast);
    std::shared_ptr<const orrin::CompressedFrames> indexOf (const std::string& name);
    SharedImageSet::Picture picture (const std::string& name, float brightness, float contrast, bool desaturated, size_t cacheBytes);

    /** Renders one set in the given look and publishes it, unless the thread is asked to exit. */
    void render (float brightness, float contrast);

    const orrin::EmbeddedResources::Reader reader;
    const std::shared_ptr<orrin::PictureDecoders> decoders;

    std::map<std::string, std::shared_ptr<const orrin::CompressedFrames>> indexes;
    std::shared_ptr<const SharedImageSet> current;   // accessed through std::atomic_load/store
    juce::CriticalSection setLock;

    std::function<void()> onImagesUpdated;
    juce::CriticalSection callbackLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedData)
};
