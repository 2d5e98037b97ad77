/*
 * Implements the processor's audio side. prepareToPlay sizes the stereo work buffers and sidechain
 * copies and reserves MIDI space. processBlock then runs in order: it copies the sidechain out of
 * the shared buffer, reads tempo and transport from the play head, and hands the engine a fresh
 * parameter snapshot. It then merges host MIDI with the sequencer's notes and renders the engine
 * in slices between events, so each note-on starts on its own sample. The finished work buffers
 * are copied, or summed to mono, into the host buffer, and the hit count and transport state are
 * published for the editor.
 */
#include "OmbrekProcessor.h"

#include "OmbrekEditor.h"

#include "KnockEngine.h"
#include "ParameterLayout.h"
#include "Sequencer.h"

#include <algorithm>
#include <limits>

namespace
{
// 1/127 as a float: MIDI velocity byte to 0..1.
constexpr float velocityScale = 0.007874016f;

// Host MIDI a block may carry before the merged buffer has to grow.
constexpr int hostMidiReserveBytes = 8192;

// Copies n samples; a zero-length copy touches nothing.
void copySamples (float* destination, const float* source, int n)
{
    if (n > 0)
        std::copy (source, source + n, destination);
}
} // namespace

//==============================================================================
OmbrekProcessor::OmbrekProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                                .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false)),
      parameters (*this, nullptr, juce::Identifier ("OMBREK"), createParameterLayout()),
      engine (std::make_unique<KnockEngine>())
{
    // Selects factory program 0 at construction; a later setStateInformation can still restore
    // another saved index.
    setCurrentProgram (0);
}

OmbrekProcessor::~OmbrekProcessor() = default;

const juce::String OmbrekProcessor::getName() const
{
    return "OMBREK";
}

//==============================================================================
void OmbrekProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // The engine is given the current parameters before it is prepared at the new rate.
    engine->setParams (snapshotParams());
    engine->prepare (sampleRate);

    // Clamped to one sample, so a host announcing 0 still gets usable buffers.
    const auto size = static_cast<size_t> (std::max (maximumExpectedSamplesPerBlock, 1));
    bufferL.assign (size, 0.0f);
    bufferR.assign (size, 0.0f);
    sidechainL.assign (size, 0.0f);
    sidechainR.assign (size, 0.0f);

    // Room for the sequencer's busiest block and a busy block of host MIDI, so
    // that ordinary blocks never grow the buffers on the audio thread.
    sequencerMidi.ensureSize (static_cast<size_t> (sequencerMidiReserveBytes));
    // Both host events and the sequencer's events are copied into mergedMidi, so it reserves room
    // for the sum of the two.
    mergedMidi.ensureSize (static_cast<size_t> (hostMidiReserveBytes + sequencerMidiReserveBytes));
}

void OmbrekProcessor::releaseResources()
{
}

//==============================================================================
void OmbrekProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // Denormal floats are flushed to zero until the block returns.
    juce::ScopedNoDenormals noDenormals;

    const int n = buffer.getNumSamples();

    // A host block longer than prepareToPlay announced grows the buffers here; resize keeps
    // existing samples and zero-fills the new tail.
    if (static_cast<int> (bufferL.size()) < n)
    {
        const auto size = static_cast<size_t> (n);
        bufferL.resize (size, 0.0f);
        bufferR.resize (size, 0.0f);
        sidechainL.resize (size, 0.0f);
        sidechainR.resize (size, 0.0f);
    }

    // The sidechain shares the buffer with the output, so it is copied before
    // anything is written.
    blockSidechainL = nullptr;
    // Reset each block, so a block without a usable sidechain renders with null pointers rather
    // than the previous block's copies.
    blockSidechainR = nullptr;

    if (getBusCount (true) >= 1)
    {
        const auto* sidechainBus = getBus (true, 0);
        // A missing or disabled bus counts as zero channels.
        const int busChannels = sidechainBus != nullptr && sidechainBus->isEnabled() ? sidechainBus->getNumberOfChannels() : 0;

        if (busChannels > 0)
        {
            const int first = getChannelIndexInProcessBlockBuffer (true, 0, 0);
            // Clamped to the channels the buffer really holds from `first` on: a stereo bus
            // starting at channel 2 of a 3-channel buffer gives 1.
            const int channels = std::min (busChannels, buffer.getNumChannels() - first);

            if (channels >= 1)
            {
                copySamples (sidechainL.data(), buffer.getReadPointer (first), n);
                // A mono sidechain feeds its one channel to both the left and right copies.
                copySamples (sidechainR.data(), buffer.getReadPointer (first + (channels >= 2 ? 1 : 0)), n);
                blockSidechainL = sidechainL.data();
                blockSidechainR = sidechainR.data();
            }
        }
    }

    // Channel 0 means every channel is accepted.
    const int channel = readIntParam ("channel");
    const int kickNote = readIntParam ("kicknote");

    auto* hostPlayHead = getPlayHead();

    // Without a tempo from the host, the last known tempo stays in use (124 at start).
    if (hostPlayHead != nullptr)
        if (const auto position = hostPlayHead->getPosition())
            if (const auto bpm = position->getBpm())
                hostTempo = static_cast<float> (*bpm);

    // Taken after the tempo read, so the snapshot's tempo field matches this block.
    engine->setParams (snapshotParams());

    mergedMidi.clear();
    mergedMidi.addEvents (midiMessages, 0, n, 0);

    bool playing = false;
    double startBeat = 0.0;

    if (hostPlayHead != nullptr)
    {
        if (const auto position = hostPlayHead->getPosition())
        {
            // Transport counts as playing only when the host also reports a beat position;
            // otherwise the sequencer stays silent.
            if (const auto ppq = position->getPpqPosition())
            {
                playing = position->getIsPlaying();
                startBeat = *ppq;
            }
        }
    }

    transportPlaying.exchange (playing);

    if (playing && readFloatParam ("seqon") > 0.5f)
    {
        // Block length in beats: 512 samples at 48000 Hz and 120 bpm is 512/48000 s × 2 beats/s ≈
        // 0.0213 beats.
        const double endBeat = startBeat + (static_cast<double> (n) / getSampleRate()) * static_cast<double> (hostTempo) / 60.0;
        // In omni mode (channel 0) the sequencer's notes go out on channel 1.
        runSequencer (startBeat, endBeat, n, channel > 0 ? channel : 1);
        mergedMidi.addEvents (sequencerMidi, 0, n, 0);
    }

    int done = 0;

    // Audio is rendered up to each event's sample before the event is applied; events sharing a
    // position render nothing between them.
    for (const auto metadata : mergedMidi)
    {
        // Positions outside the block are clamped to 0..n.
        const int pos = juce::jlimit (0, n, metadata.samplePosition);

        if (pos > done)
        {
            renderRange (done, pos - done);
            done = pos;
        }

        // Longer events are system-exclusive messages, which play no part here;
        // skipping them keeps the walk free of heap copies.
        if (metadata.numBytes > 8)
            continue;

        const auto message = metadata.getMessage();

        // isNoteOn excludes velocity-0 note-ons by default, and note-offs have no branch, so only
        // sounding note-ons reach the engine.
        if (message.isNoteOn())
        {
            const int note = message.getNoteNumber();

            // A note passes in omni mode, on the selected channel, or when it is the kick note on
            // any channel.
            if (channel > 0 && message.getChannel() != channel && note != kickNote)
                continue;

            // Velocity 0..127 scaled to 0..1: 64 gives about 0.504.
            engine->noteOn (note, static_cast<float> (message.getVelocity()) * velocityScale);
        }
        else if (message.isController())
        {
            const int controller = message.getControllerNumber();

            // MIDI controllers 123 (all notes off) and 120 (all sound off) both release every
            // voice.
            if (controller == 123 || controller == 120)
                engine->releaseAll();
        }
    }

    // Renders whatever follows the last event, or the whole block when there were no events.
    if (done < n)
        renderRange (done, n - done);

    const int outputs = std::min (buffer.getNumChannels(), getTotalNumOutputChannels());

    if (outputs >= 2)
    {
        buffer.copyFrom (0, 0, bufferL.data(), n);
        buffer.copyFrom (1, 0, bufferR.data(), n);
    }
    else if (outputs == 1)
    {
        // Mono output sums left and right at half gain each.
        buffer.copyFrom (0, 0, bufferL.data(), n, 0.5f);
        buffer.addFrom (0, 0, bufferR.data(), n, 0.5f);
    }

    // Channels beyond the outputs, such as the sidechain's channels in the shared buffer, are
    // cleared so the input does not pass through.
    for (int ch = std::max (outputs, 0); ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, n);

    // Published once per block with a single atomic store.
    hitCounter.exchange (engine->hitCount);
}

void OmbrekProcessor::renderRange (int start, int count)
{
    // Offsets into the block's sidechain copies by `start`, so the sidechain stays aligned with
    // the rendered slice.
    engine->render (bufferL.data() + start,
                    bufferR.data() + start,
                    count,
                    blockSidechainL != nullptr ? blockSidechainL + start : nullptr,
                    blockSidechainR != nullptr ? blockSidechainR + start : nullptr);
}

//==============================================================================
double OmbrekProcessor::getTailLengthSeconds() const
{
    // An infinite tail tells the host never to cut off output after input stops.
    return std::numeric_limits<double>::infinity();
}

bool OmbrekProcessor::acceptsMidi() const
{
    return true;
}

bool OmbrekProcessor::producesMidi() const
{
    return false;
}

//==============================================================================
juce::AudioProcessorEditor* OmbrekProcessor::createEditor()
{
    return new OmbrekEditor (*this);
}

bool OmbrekProcessor::hasEditor() const
{
    return true;
}

//==============================================================================
bool OmbrekProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    const auto output = layouts.getMainOutputChannelSet();

    // The main output may only be mono or stereo.
    if (output != mono && output != stereo)
        return false;

    // An absent sidechain bus counts as a disabled one.
    const auto sidechain = layouts.inputBuses.isEmpty() ? juce::AudioChannelSet::disabled()
                                                        : layouts.getChannelSet (true, 0);

    return sidechain.isDisabled() || sidechain == mono || sidechain == stereo;
}

//==============================================================================
int OmbrekProcessor::readIntParam (const char* parameterId) const
{
    const auto* value = parameters.getRawParameterValue (parameterId);
    // The raw value is rounded to the nearest integer; an unknown ID gives 0.
    return value != nullptr ? juce::roundToInt (value->load()) : 0;
}

float OmbrekProcessor::readFloatParam (const char* parameterId) const
{
    const auto* value = parameters.getRawParameterValue (parameterId);
    return value != nullptr ? value->load() : 0.0f;
}

// Every field is read from the parameter tree at each call; nothing is cached between blocks.
EngineParams OmbrekProcessor::snapshotParams() const
{
    EngineParams p;
    p.mapx = readFloatParam ("mapx");
    p.mapy = readFloatParam ("mapy");
    p.hammer = readFloatParam ("hammer");
    p.hardness = readFloatParam ("hardness");
    p.snap = readFloatParam ("snap");
    p.scale = readIntParam ("scale");
    p.drift = readFloatParam ("drift");
    p.lr = readFloatParam ("lr");
    p.material = readFloatParam ("material");
    p.dust = readFloatParam ("dust");
    p.slap = readFloatParam ("slap");
    p.decay = readFloatParam ("decay");
    p.density = readFloatParam ("density");
    p.seed = readIntParam ("seed");
    p.octave = readIntParam ("octave");
    p.kicknote = readIntParam ("kicknote");
    p.gate = readFloatParam ("gate");
    p.output = readFloatParam ("output");
    // The tempo comes from the last host tempo seen, not from a parameter.
    p.tempo = hostTempo;
    p.body = readIntParam ("body");
    p.exciter = readIntParam ("exciter");
    p.tail = readFloatParam ("tail");
    // The 0..1 floor value is passed on already converted to Hz.
    p.floor = floorHertz (readFloatParam ("floor"));
    p.voices = readIntParam ("voices");
    p.thump = readFloatParam ("thump");
    p.wander = readFloatParam ("wander");
    return p;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OmbrekProcessor();
}
