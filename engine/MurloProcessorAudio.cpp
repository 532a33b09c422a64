#include "processor/MurloProcessor.h"

#include "engine/EngineParameters.h"
#include "engine/MidiMapping.h"
#include "engine/TripTempo.h"

#include <algorithm>

namespace
{
constexpr double defaultSampleRate = 44100.0;
constexpr int defaultBlockSize = 256;
constexpr double parameterRampSeconds = 0.01;
constexpr double outputFadeSeconds = 0.777;
} // namespace

//==============================================================================
void MurloProcessor::initialiseEngine()
{
    // The delay's wobble fades in over its first 441 samples.
    modulatedDelay.setDepth (0.05f);
    modulatedDelay.setRate (1.0f);
    modulatedDelay.setMix (1.0f);

    tripLfo.setWaveform (orrin::Lfo::triangle);
    fuzzLfo.setRate (5.0f);
    fuzzRateLfo.setRate (2.2f);
}

void MurloProcessor::allocateBuffers (int maximumBlockSize)
{
    stereoBuffer.setSize (2, maximumBlockSize, false, true, false);
    modulationBuffer.setSize (1, maximumBlockSize, false, true, false);
    modulationBuffer.clear();
}

void MurloProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : defaultSampleRate;
    blockSize = maximumBlockSize >= 1 ? maximumBlockSize : defaultBlockSize;
    allocateBuffers (blockSize);
    bindParameterTables();

    resetParameterRamps (sampleRate);

    outputFade.reset (sampleRate, outputFadeSeconds);
    outputFade.setCurrentAndTarget (1.0f);

    keyboardState.reset();
    notesDown = false;

    for (auto& stage : filterStages)
        stage.prepare (sampleRate);

    filterStagesInStep = false;

    // Preparing a layer lands its gain on the target at once, so set the target first.
    const auto layerGain = parameterIsOn (murlo::param::bypass) ? 1.0f : 0.0f;
    for (auto& layer : layers)
    {
        layer.setGainTarget (layerGain);
        layer.prepare (sampleRate);
        layer.setCrossfadeTime ((double) crossFadeMs);
    }

    crusher.prepare (sampleRate);

    tripLfo.prepare (sampleRate);
    fuzzLfo.prepare (sampleRate);
    fuzzRateLfo.prepare (sampleRate);

    // Each channel drifts at its own few-hertz rate and smooths over its own random time,
    // so the two sides never breathe in step.
    auto prepareDrift = [this] (orrin::WavetableLfo& lfo, float amount)
    {
        lfo.prepare (sampleRate);
        const auto whole = (float) (2 + driftRandom.nextInt (3));
        lfo.setRate (whole + driftRandom.nextFloat());
        lfo.setAmount (amount);
    };

    prepareDrift (driftLfoLeft, 0.0996f);
    prepareDrift (driftLfoRight, 0.08976f);
    driftGainLeft.reset (sampleRate, 0.5678 + 0.2 * (double) driftRandom.nextFloat());
    driftGainRight.reset (sampleRate, 0.5 + 0.2 * (double) driftRandom.nextFloat());
    driftAmount.reset (sampleRate, parameterRampSeconds);

    modulatedDelay.prepare (sampleRate);
    modulatedDelay.getWander().prepare (sampleRate);
    modulatedDelay.getMixRamp().reset (sampleRate, parameterRampSeconds);

    envelope.setSampleRate (sampleRate);

    updateEngineFromParameters();
    reset();

    parametersChanged.store (false);
    std::atomic_thread_fence (std::memory_order_seq_cst);
}

void MurloProcessor::releaseResources()
{
    gateState = -1;
}

void MurloProcessor::reset()
{
    gateState = -1;
}

//==============================================================================
void MurloProcessor::applyMidiMappings (const juce::MidiBuffer& midi)
{
    if (! (midiToPitch || midiToCutoff || midiToSelector))
        return;

    // Raw bytes, not juce::MidiMessage: a long system-exclusive event would allocate.
    for (const auto event : midi)
    {
        if (event.numBytes < 3 || event.data == nullptr)
            continue;

        const auto status = event.data[0] & 0xf0;

        if (status == 0xe0)
            pitchBend = murlo::midimapping::pitchBendSemitones ((event.data[1] & 0x7f) | ((event.data[2] & 0x7f) << 7),
                                                                pitchBendAmount);
        else if (status == 0x90 && event.data[2] != 0)
            lastNote = (double) (event.data[1] & 0x7f);
        else
            continue;

        if (midiToPitch)
            parameters[(size_t) murlo::param::pitch]->setValue (murlo::midimapping::pitchFor (lastNote, pitchBend));

        if (midiToCutoff)
            parameters[(size_t) murlo::param::filterCutoff]->setValue (murlo::midimapping::cutoffFor (lastNote, pitchBend));

        if (midiToSelector)
            if (const auto selector = murlo::midimapping::selectorFor (lastNote, pitchBend, enabledLayerCount.load(), selectorKeys))
                parameters[(size_t) murlo::param::selector]->setValue (*selector);
    }
}

bool MurloProcessor::readHostPosition()
{
    auto* playHead = getPlayHead();

    if (playHead == nullptr)
        return false;

    if (const auto position = playHead->getPosition())
    {
        juce::AudioPlayHead::CurrentPositionInfo info;
        info.bpm = 120.0;
        info.timeSigNumerator = 4;
        info.timeSigDenominator = 4;

        if (const auto bpm = position->getBpm())                       info.bpm = *bpm;
        if (const auto signature = position->getTimeSignature())
        {
            info.timeSigNumerator = signature->numerator;
            info.timeSigDenominator = signature->denominator;
        }
        if (const auto samples = position->getTimeInSamples())         info.timeInSamples = *samples;
        if (const auto seconds = position->getTimeInSeconds())         info.timeInSeconds = *seconds;
        if (const auto origin = position->getEditOriginTime())         info.editOriginTime = *origin;
        if (const auto ppq = position->getPpqPosition())               info.ppqPosition = *ppq;
        if (const auto barStart = position->getPpqPositionOfLastBarStart()) info.ppqPositionOfLastBarStart = *barStart;
        if (const auto frameRate = position->getFrameRate())           info.frameRate = *frameRate;
        if (const auto loop = position->getLoopPoints())
        {
            info.ppqLoopStart = loop->ppqStart;
            info.ppqLoopEnd = loop->ppqEnd;
        }

        info.isPlaying = position->getIsPlaying();
        info.isRecording = position->getIsRecording();
        info.isLooping = position->getIsLooping();
        positionInfo = info;
    }

    return true;
}

void MurloProcessor::updateGate (bool hasPlayHead)
{
    bool gate = false;

    if (hasPlayHead && parameterIsOn (murlo::param::sync))
    {
        triggerOn = false;
        noteHeld = false;
        hostPlaying = positionInfo.isPlaying;
        gate = hostPlaying;
    }
    else
    {
        gate = triggerOn || noteHeld;
    }

    const auto state = gateState.load();

    if (gate && state != 1)
    {
        envelope.noteOn();
        gateState = 1;

        if (restartSampleOnTrigger)
            for (auto& layer : layers)
                layer.restart();
    }
    else if (! gate && state != 0)
    {
        envelope.noteOff();
        gateState = 0;
    }
}

void MurloProcessor::syncTripToHost()
{
    if (! parameterIsOn (murlo::param::tripSync))
        return;

    const auto bpm = positionInfo.bpm > 0.0 ? positionInfo.bpm : 120.0;

    if (positionInfo.isPlaying)
        tripLfo.resetPhase (positionInfo.timeInSeconds,
                            (double) murlo::triptempo::phaseOffset (parameterNormalised (murlo::param::tripPhase)));

    // The same tempo, signature and speed give the same frequency, which the LFO would
    // ignore: most blocks skip the arithmetic. An engine update may set the free-running
    // rate meanwhile, so it forgets these.
    const TripSyncInputs inputs { true, bpm, positionInfo.timeSigNumerator, positionInfo.timeSigDenominator,
                                  parameterValue (murlo::param::tripSpeed) };

    if (inputs == lastTripSyncInputs)
        return;

    lastTripSyncInputs = inputs;
    tripLfo.setFrequency (murlo::triptempo::syncedFrequency (bpm,
                                                             positionInfo.timeSigNumerator,
                                                             positionInfo.timeSigDenominator,
                                                             parameterNormalised (murlo::param::tripSpeed)));
}

void MurloProcessor::renderOutput (juce::AudioBuffer<float>& buffer, int numSamples)
{
    const auto channels = getTotalNumOutputChannels();

    if ((channels != 1 && channels != 2) || buffer.getNumChannels() < channels)
        return;

    // The usual stereo block, no longer than prepared, is its own piece.
    if (rendersInOnePiece (buffer, numSamples))
    {
        renderStereo (buffer, numSamples);
        return;
    }

    // The host may hand us more samples than it promised in prepareToPlay; the render
    // buffers hold blockSize samples, so such a block is rendered in pieces.
    for (int start = 0; start < numSamples; start += blockSize)
    {
        const auto length = std::min (blockSize, numSamples - start);

        if (channels == 2)
        {
            float* const targets[] = { buffer.getWritePointer (0, start), buffer.getWritePointer (1, start) };
            juce::AudioBuffer<float> piece (targets, 2, length);
            renderStereo (piece, length);
        }
        else
        {
            stereoBuffer.clear (0, length);
            renderStereo (stereoBuffer, length);
            buffer.copyFrom (0, start, stereoBuffer, 0, 0, length);
        }
    }
}

void MurloProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto numSamples = buffer.getNumSamples();
    const auto prepared = modulationBuffer.getNumSamples() > 0;
    const auto onePiece = prepared && rendersInOnePiece (buffer, numSamples);

    // The usual stereo block is written whole by the render below (the layers' sum is
    // stored, not added), so only other shapes need clearing first.
    if (numSamples > 0 && ! buffer.hasBeenCleared() && ! onePiece)
        buffer.clear();

    // Hosts prepare before they process; until then there is nothing to render with.
    if (! prepared)
    {
        midi.clear();
        return;
    }

    triggerOn = parameterIsOn (murlo::param::trigger);

    // Most blocks bring no events: the mappings and the keyboard then stay as they were, and
    // there is nothing to clear at the end. (The buffer's bytes are asked directly: its
    // isEmpty() is a call of its own for a single comparison.)
    const auto hasEvents = ! midi.data.isEmpty();

    if (hasEvents)
    {
        applyMidiMappings (midi);
        keyboardState.processNextMidiBuffer (midi);
        notesDown = keyboardState.isAnyNoteOn (1);
    }

    noteHeld = notesDown;
    hostPlaying = false;

    // Without a play head (most offline and test hosts) there is no position to read.
    const auto hasPlayHead = getPlayHead() != nullptr && readHostPosition();
    updateGate (hasPlayHead);

    // A block without samples (hosts send events this way while nothing plays) still moved
    // the keyboard, the mappings and the gate above; the engine waits for the next block.
    if (numSamples <= 0)
    {
        midi.clear();
        return;
    }

    // A plain load first: the exchange is a locked instruction, and nearly every block finds
    // nothing changed. A change that lands after the load is seen by the next block.
    if (parametersChanged.load (std::memory_order_relaxed) && parametersChanged.exchange (false))
        updateEngineFromParameters();

    // Offline (a bounce, a freeze, an export) the host waits for us, not the clock, and runs
    // far faster than the loaders: the samples asked for are waited for before the block
    // plays, so a render straight after loading a project is not silent. Real time never waits.
    if (isNonRealtime())
        layers.waitForPendingLoads();

    syncTripToHost();

    // Nothing above changes the buffer's shape or the prepared size.
    if (onePiece)
        renderStereo (buffer, numSamples);
    else
        renderOutput (buffer, numSamples);

    if (hasEvents)
        midi.clear();
}
