// A run over blocks of points on several threads must leave exactly what evaluating every point in
// order, one at a time, leaves: the grid bit for bit, the holes, the z range, and in the engine the
// variables and the error state.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "plot/line_sampler.h"
#include "plot/sampling.h"
#include "tests/engine/dyn_describe.h"
#include "tests/engine/forced_vector_kind.h"
#include "tests/engine/random_expressions.h"
#include "tests/plot/test_grids.h"

namespace {

constexpr int kManyThreads = 7;

// Every point in sampling order, through Value one point at a time.
GridResult OnePointAtATime(CExpression& engine, const GridSettings& s) {
    GridResult g;
    g.settings = s;
    const PointVariables vars(engine);
    for (int i = 1; i <= s.xLines; ++i) {
        for (int j = 1; j <= s.yLines; ++j) {
            std::optional<double> z = EvaluatePoint(engine, vars, (i - 1) * s.xSpacing + s.xMin,
                                                    (j - 1) * s.ySpacing + s.yMin);
            if (z && s.logScale)
                z = *z > 0 ? std::optional(std::log(*z) / std::log(10.0)) : std::nullopt;
            g.isHole.push_back(z ? 0 : 1);
            g.gridValues.push_back(z ? *z : std::nan(""));
            if (z) TrackValue(g.gridValues.back(), g.zMin, g.zMax);
        }
    }
    return g;
}

// The text of everything a run leaves, bits of every number included.
std::string StateOf(const GridResult& g, CExpression& engine) {
    std::string state = std::to_string(std::bit_cast<uint64_t>(g.zMin)) + " " +
                        std::to_string(std::bit_cast<uint64_t>(g.zMax)) + " error " +
                        std::to_string(engine.ErrorCode()) + engine.ErrorDescription();
    for (int k = 1; k <= engine.VariablesCount(); ++k) {
        state += " " + Describe(engine.Variable(DynValue(k), false)->Value);
    }
    uint64_t sum = 0;
    for (size_t k = 0; k < g.gridValues.size(); ++k) {
        const uint64_t bits = g.isHole[k] ? 1 : std::bit_cast<uint64_t>(g.gridValues[k]);
        sum = sum * 1000003 + bits;
    }
    return state + " grid " + std::to_string(sum) + " holes " + std::to_string(g.isHole.size());
}

// An engine set up alike for every run: the text compiled, the settings and the other variables.
struct RunSetup {
    std::string text;
    bool raise = true;
    DynValue defaultValue;
    bool leftInError = false;  // a failed evaluation of the text left before the run

    void Apply(CExpression& engine) const {
        engine.RaiseErrors = raise;
        engine.DefaultValue = defaultValue;
        engine.SetExpression(text);
        if (leftInError) LeaveInError(engine);
        if (auto s = engine.Variable(DynValue("s"), false)) s->Value = DynValue(0.75f);
        if (auto t = engine.Variable(DynValue("t"), false)) t->Value = DynValue("2.5");
        if (auto n = engine.Variable(DynValue("n"), false)) n->Value = DynValue(int16_t{3});
    }

    // As a readout of the window leaves it: the text evaluated where it fails, through the first
    // of these values (bound by position) that fails it. Compiling again would clear the error.
    static void LeaveInError(CExpression& engine) {
        const std::vector<DynValue> failing[] = {{DynValue(0.0), DynValue(0.0)},
                                                 {DynValue(2.0), DynValue(2.0)},
                                                 {DynValue("abc"), DynValue("abc")}};
        for (const std::vector<DynValue>& values : failing) {
            if (engine.ErrorCode() == 0) engine.Value(values);
        }
    }
};

// Whether the setup left its engine in error before the run.
bool ExpectSameAsOnePointAtATime(const RunSetup& setup, const GridSettings& s) {
    CExpression reference;
    setup.Apply(reference);
    const bool inError = reference.ErrorCode() != 0;
    if (inError && !setup.leftInError) return false;  // not compiled
    const GridResult expected = OnePointAtATime(reference, s);
    const std::string expectedState = StateOf(expected, reference);
    for (const int threads : {1, kManyThreads}) {
        CExpression engine;
        setup.Apply(engine);
        SamplingControl control;
        control.threads = threads;
        const GridResult g = SampleGrid(engine, s, control);
        EXPECT_EQ(g.isHole, expected.isHole) << setup.text << " threads " << threads;
        if (g.isHole != expected.isHole) break;
        EXPECT_EQ(StateOf(g, engine), expectedState)
            << setup.text << " threads " << threads << " raise " << setup.raise;
    }
    return inError;
}

TEST(SamplingThreads, RandomExpressionsGiveWhatOnePointAtATimeGives) {
    ExpressionMaker maker(31, {"s", "t", "n", "'4'", "7", "x*y"}, true);
    std::mt19937_64 random(8);
    std::uniform_real_distribution<double> start(-3, 3), step(0.01, 0.4);
    const DynValue defaults[] = {DynValue(), DynValue(7.5), DynValue("text")};
    for (int n = 0; n < 150; ++n) {
        RunSetup setup;
        setup.text = maker.Make(3);
        setup.raise = n % 2 == 0;
        setup.defaultValue = defaults[n % 3];
        const int16_t yLines = n % 4 == 0 ? 300 : static_cast<int16_t>(1 + n % 40);
        GridSettings s = Grid(static_cast<int16_t>(1 + n % 9), yLines, start(random), step(random),
                              start(random), step(random), n % 5 == 0);
        ExpectSameAsOnePointAtATime(setup, s);
    }
}

// Whatever vector kind runs the library functions, at 1 and at many threads.
TEST(SamplingThreads, EveryVectorKindGivesWhatOnePointAtATimeGives) {
    for (VectorKind kind : AvailableVectorKinds()) {
        SCOPED_TRACE(std::string(VectorKindName(kind)));
        ForcedVectorKind forced(kind);
        ExpressionMaker maker(32, {"s", "x*y"}, true);
        std::mt19937_64 random(9);
        std::uniform_real_distribution<double> start(-3, 3), step(0.01, 0.4);
        for (int n = 0; n < 30; ++n) {
            RunSetup setup;
            setup.text = n % 3 == 0 ? "SIN(x) * COS(y) + ATN(x*y) + EXP(-x*x) + LOG(y*y + 1) + x^y"
                                    : maker.Make(3);
            setup.raise = n % 2 == 0;
            GridSettings s =
                Grid(static_cast<int16_t>(1 + n % 9), static_cast<int16_t>(1 + n * 7 % 61),
                     start(random), step(random), start(random), step(random), false);
            ExpectSameAsOnePointAtATime(setup, s);
        }
    }
}

TEST(SamplingThreads, ThePredefinedKindsOfResultGiveWhatOnePointAtATimeGives) {
    const char* const texts[] = {
        "Sin(x^2 + Y^2) / (x^2 + Y^2)",  // a hole at the origin
        "ACOS(X*Y)",                     // holes where |x y| > 1
        "x > y",                         // Booleans
        "x \\ 1 + y MOD 2",              // integers
        "IIF(x > 0, 'abc', x)",          // text that is no number: holes
        "IIF(x > 0, '12', x) & ''",      // text that is a number
        "s * x + y",                     // a single-precision variable
        "y",
        "LOG(x) + y * 1.0e300 * 1.0e10",  // failing steps, kept apart by the error mode
    };
    const GridSettings s = Grid(31, 270, -2, 0.13, -1.5, 0.011);
    int leftInError = 0;
    for (const char* text : texts) {
        for (const bool raise : {true, false}) {
            for (const bool inError : {false, true}) {
                RunSetup setup{text, raise, raise ? DynValue() : DynValue(-1.25), inError};
                leftInError += ExpectSameAsOnePointAtATime(setup, s);
                ExpectSameAsOnePointAtATime(setup, Grid(1, 1, 0.5, 1, 0.25, 1));
            }
        }
    }
    // Every text but "x > y" and "y" fails somewhere with RaiseErrors; without it only the domain
    // errors of the first two and the last set the error state.
    EXPECT_EQ(leftInError, 7 + 3);
}

// On one thread without onWait the calling thread samples, and reports each line itself.
TEST(SamplingThreads, LinesAreReportedInOrderOncePerLine) {
    struct Case {
        int threads;
        bool withWait;
    };
    for (const Case c : {Case{kManyThreads, true}, Case{1, true}, Case{1, false}}) {
        SCOPED_TRACE("threads " + std::to_string(c.threads) + (c.withWait ? " waits" : ""));
        CExpression engine;
        engine.SetExpression("SIN(x) * y");
        std::vector<int> percents;
        SamplingControl control;
        control.threads = c.threads;
        const std::thread::id caller = std::this_thread::get_id();
        bool otherThread = false;
        control.onXLine = [&](int percent) {
            percents.push_back(percent);
            otherThread |= std::this_thread::get_id() != caller;
        };
        if (c.withWait)
            control.onWait = [&] { otherThread |= std::this_thread::get_id() != caller; };
        SampleGrid(engine, Grid(200, 50, 0, 1), control);
        ASSERT_EQ(percents.size(), 200u);
        for (int line = 1; line <= 200; ++line)
            EXPECT_EQ(percents[line - 1], ProgressPercent(line, 200));
        EXPECT_FALSE(otherThread);
    }
}

// Where the lines are sampled shows in the thread that hands them on: a run on one thread samples
// on the calling thread, unless the caller has to be called while it waits (a slow point would
// keep it from onWait); many threads sample on kept ones.
TEST(SamplingThreads, OneThreadSamplesOnTheCallingThreadUnlessItIsToBeCalledMeanwhile) {
    struct Case {
        int threads;
        bool withWait;
        bool sampledHere;
    };
    for (const Case c :
         {Case{1, false, true}, Case{1, true, false}, Case{kManyThreads, false, false}}) {
        SCOPED_TRACE("threads " + std::to_string(c.threads) + (c.withWait ? " waits" : ""));
        CExpression engine;
        engine.SetExpression("x * y");
        SamplingControl control;
        control.threads = c.threads;
        if (c.withWait) control.onWait = [] {};
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<int> here{0}, elsewhere{0};
        control.onSampledLines = [&](const GridResult&, int, int) {
            ++(std::this_thread::get_id() == caller ? here : elsewhere);
        };
        SampleGrid(engine, Grid(64, 64, 0, 1), control);
        EXPECT_EQ(here.load() > 0, c.sampledHere);
        EXPECT_EQ(elsewhere.load() > 0, !c.sampledHere);
    }
}

// A point of a long text takes long enough that the waiting thread must have been told meanwhile.
TEST(SamplingThreads, WaitIsCalledWhileASlowPointRuns) {
    for (const int threads : {1, 2}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        CExpression engine;
        engine.SetExpression("LEN(SPACE(16000000) & x)");
        int waits = 0;
        SamplingControl control;
        control.threads = threads;
        control.onWait = [&] { ++waits; };
        const auto start = std::chrono::steady_clock::now();
        const GridResult g = SampleGrid(engine, Grid(2, 4, 0, 1), control);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_FALSE(g.stopped);
        EXPECT_EQ(g.gridValues[0], 16000001);
        if (took > std::chrono::milliseconds(150)) {
            EXPECT_GE(waits, 1);
        }
    }
}

TEST(SamplingThreads, AStopStartsNoNewPoint) {
    CExpression engine;
    engine.SetExpression("LEN(SPACE(1000000) & x)");
    std::atomic<bool> stop{false};
    SamplingControl control;
    control.threads = 3;
    control.stop = &stop;
    int lines = 0;
    control.onXLine = [&](int) {
        if (++lines == 2) stop = true;
    };
    control.onWait = [&] { stop = true; };
    const GridResult g = SampleGrid(engine, Grid(400, 400, 0, 1), control);
    EXPECT_TRUE(g.stopped);
    size_t sampled = 0;
    for (size_t k = 0; k < g.isHole.size(); ++k) sampled += g.gridValues[k] == 1000001 ? 1 : 0;
    EXPECT_LT(sampled, g.isHole.size());
    EXPECT_EQ(engine.ErrorCode(), 0);

    stop = true;  // set before the run: nothing is sampled
    const GridResult none = SampleGrid(engine, Grid(4, 4, 0, 1), control);
    EXPECT_TRUE(none.stopped);
}

// Stopped within a line, the run leaves in the engine the coordinate of the last point written:
// every point up to it holds its value, and the one after it was never written (its storage holds
// whatever the memory held, never that point's value).
TEST(SamplingThreads, AStoppedLinesLastPointIsTheLastOneWritten) {
    CExpression engine;
    engine.SetExpression("LEN(SPACE(1000000) & y) * 0 + y");  // slow, point by point: y
    std::atomic<bool> stop{false};
    SamplingControl control;
    control.threads = 1;
    control.stop = &stop;
    control.onWait = [&] { stop = true; };
    const GridResult g = SampleGrid(engine, Grid(1, 32767, 0, 1, 0, 1), control);
    ASSERT_TRUE(g.stopped);
    const long last = static_cast<long>(engine.Variable(DynValue("y"), false)->Value.AsDouble());
    ASSERT_GE(last, 0);
    ASSERT_LT(last, 32766);
    for (long k = 0; k <= last; ++k) {
        ASSERT_FALSE(g.isHole[k]) << k;
        ASSERT_EQ(g.gridValues[k], k);
    }
    EXPECT_NE(g.gridValues[last + 1], last + 1);
}

TEST(SamplingThreads, ACallbackThatThrowsEndsTheRunWithItsError) {
    for (const int threads : {1, kManyThreads}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        CExpression engine;
        engine.SetExpression("SIN(x) * y");
        SamplingControl control;
        control.threads = threads;
        int reports = 0;
        control.onXLine = [&](int percent) {
            ++reports;
            if (percent >= 10) throw std::runtime_error("caption");
        };
        EXPECT_THROW(SampleGrid(engine, Grid(300, 300, 0, 1), control), std::runtime_error);
        // The run ends at the failing report: no line is reported after it.
        EXPECT_EQ(reports, 29);
    }
}

TEST(DefaultSamplingThreads, ReadsACountFromTheEnvironmentAndReturnsAnyOtherTextToReport) {
    const char* const previous = std::getenv("ZEPHYL_THREADS");
    const std::string kept = previous ? previous : "";
    struct Case {
        const char* text;
        int expected;  // 0: every core, the text refused
    };
    const Case cases[] = {{"1", 1},  {"3", 3},    {" 12 ", 12},    {"1024", 1024}, {"0", 0},
                          {"-1", 0}, {"-2", 0},   {"2.5", 0},      {"abc", 0},     {"x", 0},
                          {"", 0},   {"1025", 0}, {"3 threads", 0}};
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (const Case& c : cases) {
        setenv("ZEPHYL_THREADS", c.text, 1);
        const SamplingThreadsChoice choice = ChooseSamplingThreads();
        EXPECT_EQ(choice.threads, c.expected == 0 ? cores : c.expected) << c.text;
        EXPECT_EQ(DefaultSamplingThreads(), choice.threads) << c.text;
        if (c.expected == 0) {
            EXPECT_EQ(choice.refusedSetting, c.text);
        } else {
            EXPECT_FALSE(choice.refusedSetting) << c.text;
        }
    }
    unsetenv("ZEPHYL_THREADS");
    EXPECT_EQ(ChooseSamplingThreads().threads, cores);
    EXPECT_FALSE(ChooseSamplingThreads().refusedSetting);  // unset is no fault
    if (previous) setenv("ZEPHYL_THREADS", kept.c_str(), 1);
}

TEST(SamplingThreadsFor, SmallGridsUseFewerThreadsUnlessToldANumber) {
    const int cores = DefaultSamplingThreads();
    struct Case {
        int16_t xLines, yLines;
        int expected;  // 0: the default
    } const cases[] = {{100, 100, 1},
                       {1, 1, 1},
                       {128, 256, std::min(cores, 2)},
                       {1000, 1000, 0},
                       {3, 30000, std::min(cores, 3)},
                       {0, 0, 1}};
    SamplingControl control;
    for (const Case& c : cases) {
        EXPECT_EQ(SamplingThreadsFor(control, c.xLines, c.yLines),
                  c.expected == 0 ? std::min(cores, 61) : c.expected)
            << c.xLines << " x " << c.yLines;
    }
    control.threads = 7;
    EXPECT_EQ(SamplingThreadsFor(control, 100, 100), 7);
    EXPECT_EQ(SamplingThreadsFor(control, 3, 100), 3);
}

TEST(SamplingThreads, RunsOneAfterAnotherReuseTheirThreads) {
    CExpression engine;
    engine.SetExpression("SIN(x) * y");
    SamplingControl control;
    control.threads = 4;
    const GridSettings s = Grid(40, 40, -1, 0.05, -1, 0.05, false);
    const std::string first = StateOf(SampleGrid(engine, s, control), engine);
    // The pool holds what the busiest run so far needed, and no run needs more than its four.
    const int kept = std::max(KeptSamplingThreads(), 4);
    EXPECT_GE(KeptSamplingThreads(), 1);
    for (int run = 0; run < 20; ++run) {
        EXPECT_EQ(StateOf(SampleGrid(engine, s, control), engine), first);
    }
    EXPECT_LE(KeptSamplingThreads(), kept);
}

}  // namespace

// Once every line is sampled, the threads hand on every block of lines, each its own first, with
// the range of the whole grid already known: every line exactly once, in blocks of whole multiples
// of the lines asked for (the last aside), and the grid left as a run without the hand-over leaves
// it.
TEST(SamplingThreads, SampledLinesAreHandedOnOnceWithTheWholeRange) {
    struct Case {
        const char* text;
        GridSettings settings;
        int together;
    };
    const std::vector<Case> cases{
        {"SIN(x * 7) * y", Grid(300, 50, -1, 0.01, -2, 0.03), 16},
        {"SQR(x - 0.5) + y", Grid(123, 40, 0, 0.01, 0, 1), 16},  // holes in the first lines
        {"x * y", Grid(37, 3, 0, 1, 0, 1, true), 5},             // log scale: holes at 0
        {"1 / (x - 2)", Grid(9, 9, 0, 1), 1},                    // one line a hole
    };
    for (const Case& c : cases) {
        for (const int threads : {1, kManyThreads}) {
            SCOPED_TRACE(std::string(c.text) + " threads " + std::to_string(threads));
            CExpression plain;
            plain.SetExpression(c.text);
            SamplingControl control;
            control.threads = threads;
            const GridResult expected = SampleGrid(plain, c.settings, control);

            std::mutex mutex;
            std::vector<int> timesHanded(static_cast<size_t>(c.settings.xLines), 0);
            std::vector<std::pair<int, int>> blocks;
            bool rangeKnown = true;
            control.linesTogether = c.together;
            control.onSampledLines = [&](const GridResult& g, int first, int last) {
                std::lock_guard lock(mutex);
                rangeKnown &= g.zMin == expected.zMin && g.zMax == expected.zMax;
                blocks.emplace_back(first, last);
                for (int line = first; line <= last; ++line) ++timesHanded[line - 1];
            };
            CExpression engine;
            engine.SetExpression(c.text);
            const GridResult g = SampleGrid(engine, c.settings, control);
            EXPECT_EQ(StateOf(g, engine), StateOf(expected, plain));
            EXPECT_TRUE(rangeKnown);
            EXPECT_EQ(std::count(timesHanded.begin(), timesHanded.end(), 1), c.settings.xLines);
            for (const auto& [first, last] : blocks) {
                if (last != c.settings.xLines) {
                    EXPECT_EQ((last - first + 1) % c.together, 0);
                }
                EXPECT_EQ((first - 1) % c.together, 0);
            }
        }
    }
}

// A stopped run hands nothing on, and ends although the threads that sampled wait for the rest.
TEST(SamplingThreads, AStoppedRunHandsNoLinesOn) {
    CExpression engine;
    engine.SetExpression("LEN(SPACE(1000000) & x)");
    std::atomic<bool> stop{false};
    SamplingControl control;
    control.threads = 3;
    control.stop = &stop;
    control.linesTogether = 16;
    int lines = 0;
    control.onXLine = [&](int) {
        if (++lines == 2) stop = true;
    };
    control.onWait = [&] { stop = true; };
    std::atomic<int> handed{0};
    control.onSampledLines = [&](const GridResult&, int, int) { ++handed; };
    const GridResult g = SampleGrid(engine, Grid(400, 400, 0, 1), control);
    EXPECT_TRUE(g.stopped);
    EXPECT_EQ(handed.load(), 0);
}
