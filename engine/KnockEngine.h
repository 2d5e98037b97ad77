#pragma once

#include "EngineParams.h"
#include "PendingHit.h"
#include "SvfSection.h"
#include "Voice.h"

#include <cstdint>
#include <memory>

// The sound engine: turns note-ons, kicks and an optional sidechain into stereo knocks.
// Runs on the processing thread only; nothing but prepare() allocates.
class KnockEngine
{
public:
    static constexpr int voiceCount = 10;
    static constexpr int queueCapacity = 64;
    static constexpr int32_t kickSaturation = 1073741824; // 2^30

    KnockEngine() = default;
    KnockEngine(const KnockEngine&) = delete;
    KnockEngine& operator=(const KnockEngine&) = delete;

    void prepare(double newSampleRate);
    void reset();
    void setParams(const EngineParams& p);

    // Overwrites n samples of both outputs. A null sidechainL means no sidechain; a null
    // sidechainR with a non-null sidechainL means a mono sidechain.
    void render(float* outL, float* outR, int n, const float* sidechainL, const float* sidechainR);

    void noteOn(int note, float velocity);
    void kick();
    void releaseAll();

    void strike(int note, float velocity);
    void reseed(int newSeed);

    // Values that depend only on the parameters, computed once per render call.
    int gateSamplesTarget() const;
    float sendTargetValue() const;
    float outputGainValue() const;
    float delayTargetValue() const;

    float sampleRate = 48000.0f;
    EngineParams params;
    Voice voiceSlots[voiceCount];
    uint32_t strikeSerial = 0;
    PendingHit queue[queueCapacity];
    int32_t queueCount = 0;
    int32_t hitCount = 0;
    int32_t samplesSinceKick = kickSaturation;
    float scFast = 0.0f;
    float scSlow = 0.0f;
    float scFastAttack = 0.0f;
    float scFastRelease = 0.0f;
    float scSlowAttack = 0.0f;
    float scSlowRelease = 0.0f;
    int32_t kickHoldoff = 0;
    uint32_t rng = 0x9E3779B9u;
    float chaos = 0.37f;
    float strikePhase = 0.0f;
    float driftWalk = 0.0f;
    SvfSection floorFilter[4];
    float floorCutoff = 350.0f;
    SvfSection echoHp[2];
    SvfSection echoLp[2];
    std::unique_ptr<float[]> echoBuffer;
    int32_t echoLength = 0;
    int32_t echoWrite = 0;
    float echoSend = 0.0f;
    float echoDelay = 1.0f;
    float echoSmooth = 0.0f;

private:
    struct VoiceSums;

    void applyFloorCutoff();
    void releaseSounding(float step);
    bool followSidechain(float left, float right);
    void walkDueHits(int gateSamples, VoiceSums& sums, int sample);
    void renderVoicesUpTo(VoiceSums& sums, int sample);
};
