// Engine cost at 48 kHz in 512-sample blocks: idle, a typical program, the worst case with
// ten voices and every stage running, and the bare arithmetic floor of that worst case.
// Each reports audio seconds rendered per CPU second ("rtf"); the run ends with a summary.

#include "KnockEngine.h"
#include "VectorMath.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocksPerIteration = 94; // about one second of audio
constexpr int samplesPerIteration = blockSize * blocksPerIteration;

// The processor renders with flush-to-zero and denormals-are-zero set; so does the bench.
void enableFlushToZero()
{
#if defined(__SSE__) || defined(_M_X64)
    _mm_setcsr(_mm_getcsr() | 0x8040);
#endif
}

void setRate(benchmark::State& state)
{
    state.counters["rtf"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * samplesPerIteration / sampleRate, benchmark::Counter::kIsRate);
}

// The first factory program's sound settings on the engine's defaults.
EngineParams typicalParams()
{
    EngineParams p;
    p.mapx = 0.08f;
    p.mapy = 0.12f;
    p.hammer = 0.3f;
    p.hardness = 0.55f;
    p.snap = 0.15f;
    p.scale = 2;
    p.drift = 0.05f;
    p.lr = 0.1f;
    p.material = 0.25f;
    p.dust = 0.25f;
    p.slap = 0.15f;
    p.decay = 0.14f;
    p.density = 1.0f;
    p.seed = 4471;
    p.octave = 1;
    p.gate = 0.45f;
    return p;
}

// A map point where every weight is above 0 (comb, swell, FM and dust all sound), long decay
// and tail so the FM click and thump keep running, thump and snap on, a noisy bouncing exciter.
EngineParams worstParams()
{
    EngineParams p;
    p.mapx = 0.5f;
    p.mapy = 0.7f;
    p.hammer = 1.0f;
    p.hardness = 1.0f;
    p.snap = 1.0f;
    p.drift = 1.0f;
    p.lr = 1.0f;
    p.material = 0.9f;
    p.dust = 1.0f;
    p.decay = 1.0f;
    p.tail = 1.0f;
    p.thump = 1.0f;
    p.voices = 6;
    return p;
}

void BM_Idle(benchmark::State& state)
{
    enableFlushToZero();
    auto engine = std::make_unique<KnockEngine>();
    engine->setParams(typicalParams());
    engine->prepare(sampleRate);
    std::vector<float> left(blockSize), right(blockSize);
    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerIteration; ++b)
        {
            engine->setParams(typicalParams());
            engine->render(left.data(), right.data(), blockSize, nullptr, nullptr);
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    setRate(state);
}

void BM_Typical(benchmark::State& state)
{
    enableFlushToZero();
    auto engine = std::make_unique<KnockEngine>();
    const EngineParams p = typicalParams();
    engine->setParams(p);
    engine->prepare(sampleRate);
    std::vector<float> left(blockSize), right(blockSize);
    constexpr int noteSpacing = 6000; // 8 note-ons per second
    long long position = 0;
    long long nextNote = 0;
    int noteIndex = 0;
    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerIteration; ++b)
        {
            engine->setParams(p);
            int done = 0;
            while (nextNote < position + blockSize)
            {
                const int offset = static_cast<int>(nextNote - position);
                engine->render(left.data() + done, right.data() + done, offset - done, nullptr, nullptr);
                done = offset;
                engine->noteOn(48 + (noteIndex * 5) % 24, 0.8f);
                ++noteIndex;
                nextNote += noteSpacing;
            }
            engine->render(left.data() + done, right.data() + done, blockSize - done, nullptr, nullptr);
            position += blockSize;
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    setRate(state);
}

// Keeps all ten slots sounding. An ended slot is struck anew at the next block boundary, and the
// fade that the voice cap (at most six) starts is undone, so all ten sound at full level.
// With cycle set, a voice is also ended and struck anew once it is 60 ms old (the end of its
// swell window; slots staggered by 256 samples so the strikes spread out): in that time its
// contact, noise, pitch drop, thump, FM click, comb, dust and swell all run, whereas a voice left
// to ring loses its FM click, dust and swell long before it ends. Without cycle each voice rings
// until it ends by itself (quiet or three seconds old) and is then struck anew: the worst case
// taken literally, a new strike as each voice ends.
void keepTenVoices(KnockEngine& engine, int& noteIndex, bool cycle)
{
    for (int s = 0; s < KnockEngine::voiceCount; ++s)
    {
        Voice& slot = engine.voiceSlots[s];
        if (slot.active && !(cycle && slot.age >= 2880 + 256 * s))
            continue;
        slot.active = 0;
        engine.strike(40 + (noteIndex * 7) % 36, 1.0f);
        ++noteIndex;
        for (Voice& v : engine.voiceSlots)
        {
            v.releasing = 0;
            v.releaseGain = 1.0f;
            v.releaseStep = 0.0f;
        }
    }
}

void runTenVoices(benchmark::State& state, bool cycle)
{
    enableFlushToZero();
    auto engine = std::make_unique<KnockEngine>();
    const EngineParams p = worstParams();
    engine->setParams(p);
    engine->prepare(sampleRate);
    std::vector<float> left(blockSize), right(blockSize);
    int noteIndex = 0;
    long long voiceBlocks = 0;
    long long blocks = 0;
    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerIteration; ++b)
        {
            engine->setParams(p);
            keepTenVoices(*engine, noteIndex, cycle);
            engine->render(left.data(), right.data(), blockSize, nullptr, nullptr);
            for (const Voice& v : engine->voiceSlots)
                voiceBlocks += v.active ? 1 : 0;
            ++blocks;
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    setRate(state);
    state.counters["voicesAtBlockEnd"] = static_cast<double>(voiceBlocks) / static_cast<double>(blocks);
    state.counters["strikesPerSec"] =
        static_cast<double>(noteIndex) / (static_cast<double>(blocks) * blockSize / sampleRate);
}

// (c) The harsh reading: every stage of every voice running all the time.
void BM_WorstCase(benchmark::State& state)
{
    runTenVoices(state, true);
}

// (c') The literal reading: the same ten voices and settings, each struck anew as it ends.
void BM_WorstCaseAsWorded(benchmark::State& state)
{
    runTenVoices(state, false);
}

// The arithmetic the worst case cannot avoid: 10 voices x 2 channels x 6 two-pole resonators
// and three sines per voice (thump and the FM pair), nothing else, as a plain sample-by-sample
// loop with the scalar sine. The engine takes its sines several lanes at a time, so it can come
// out ahead of this floor.
void BM_BareFloor(benchmark::State& state)
{
    enableFlushToZero();
    constexpr int resonators = 120;
    constexpr int sines = 30;
    float y1[resonators] = {}, y2[resonators] = {}, b1[resonators], b2[resonators], gain[resonators];
    for (int i = 0; i < resonators; ++i)
    {
        const float w = (200.0f + 37.0f * static_cast<float>(i)) * 6.2831855f / 48000.0f;
        const float r = 0.9995f;
        b1[i] = std::cos(w) * 2.0f * r;
        b2[i] = r * r;
        gain[i] = std::sin(w) * 0.1f;
    }
    float phase[sines] = {}, inc[sines];
    for (int i = 0; i < sines; ++i)
        inc[i] = (100.0f + 53.0f * static_cast<float>(i)) * 6.2831855f / 48000.0f;

    std::vector<float> left(blockSize), right(blockSize);
    long long n = 0;
    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerIteration; ++b)
        {
            for (int s = 0; s < blockSize; ++s, ++n)
            {
                const float x = (n % 24000 == 0) ? 1.0f : 0.0f;
                float sumL = 0.0f, sumR = 0.0f;
                for (int v = 0; v < 10; ++v)
                {
                    float l = 0.0f, r = 0.0f;
                    for (int m = 0; m < 6; ++m)
                    {
                        const int i = v * 12 + m;
                        const float y = (y1[i] * b1[i] + x * gain[i]) - b2[i] * y2[i];
                        y2[i] = y1[i];
                        y1[i] = y;
                        l += y;
                    }
                    for (int m = 6; m < 12; ++m)
                    {
                        const int i = v * 12 + m;
                        const float y = (y1[i] * b1[i] + x * gain[i]) - b2[i] * y2[i];
                        y2[i] = y1[i];
                        y1[i] = y;
                        r += y;
                    }
                    float* ph = phase + v * 3;
                    const float* in = inc + v * 3;
                    for (int k = 0; k < 3; ++k)
                    {
                        ph[k] += in[k];
                        if (ph[k] > 6.2831855f)
                            ph[k] -= 6.2831855f;
                    }
                    const float t = std::sin(ph[0]);
                    const float fm = std::sin(std::sin(ph[1]) * 2.0f + ph[2]);
                    sumL += l + t + fm;
                    sumR += r + t + fm;
                }
                left[static_cast<size_t>(s)] = sumL;
                right[static_cast<size_t>(s)] = sumR;
            }
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        benchmark::ClobberMemory();
    }
    setRate(state);
}

// Several repetitions: on a shared machine the best and the median say more than one run.
BENCHMARK(BM_Idle)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Typical)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_WorstCase)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_WorstCaseAsWorded)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BareFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Collects the real-time factors of every repetition for the summary printed after the run.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            const auto it = run.counters.find("rtf");
            if (it != run.counters.end() && run.run_type == Run::RT_Iteration)
                rtf[run.run_name.function_name].push_back(it->second.value);
        }
    }

    std::map<std::string, std::vector<double>> rtf;
};

struct Factors
{
    double median = 0.0;
    double best = 0.0;
};

Factors summarise(std::vector<double> values)
{
    Factors f;
    if (values.empty())
        return f;
    std::sort(values.begin(), values.end());
    f.median = values[values.size() / 2];
    f.best = values.back();
    return f;
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto factor = [&reporter](const char* name) {
        const auto it = reporter.rtf.find(name);
        return it == reporter.rtf.end() ? Factors {} : summarise(it->second);
    };
    const Factors idle = factor("BM_Idle");
    const Factors typical = factor("BM_Typical");
    const Factors worst = factor("BM_WorstCase");
    const Factors asWorded = factor("BM_WorstCaseAsWorded");
    const Factors bare = factor("BM_BareFloor");
    std::printf("\nReal-time factors (audio seconds per CPU second) at 48 kHz, 512-sample blocks,\n"
                "median and best of the repetitions:\n");
    std::printf("  (a) idle        %8.1f x  %8.1f x\n", idle.median, idle.best);
    std::printf("  (b) typical     %8.1f x  %8.1f x   (minimum 500 x)\n", typical.median, typical.best);
    std::printf("  (c) worst case  %8.1f x  %8.1f x   (minimum 50 x; every stage of ten voices always running)\n",
                worst.median, worst.best);
    std::printf("  (c') as worded  %8.1f x  %8.1f x   (minimum 50 x; ten voices, each struck anew as it ends)\n",
                asWorded.median, asWorded.best);
    std::printf("  (d) bare floor  %8.1f x  %8.1f x\n", bare.median, bare.best);
    std::printf("  sines: %s\n", vectormath::usesLibmvec
                                      ? (vectormath::hasAvx2() ? "libmvec, eight lanes (AVX2)" : "libmvec, four lanes (SSE2)")
                                      : "scalar maths library");
    if (worst.median > 0.0 && bare.median > 0.0)
        std::printf("  (c)/(d) in CPU time per audio second: %.2f (median), %.2f (best)\n", bare.median / worst.median,
                    bare.best / worst.best);
    return 0;
}
