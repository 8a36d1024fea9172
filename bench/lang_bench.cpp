// Interpreter speed, headless, in one run:
// - the counting loop DOWHILE N < X / LET N = ADD N 1 / LOOP beside the same loop in lua5.4
//   (while n < x do n = n + 1 end), both timed in processor seconds, and their ratio;
// - an arithmetic loop with expressions (LET S = (S * 3 + N / 7) MOD 1000) beside the
//   same loop in lua5.4, and their ratio;
// - a walk over a 1,000,000-event chain with SETNEXTEVENT and an IF on Type, in events a second,
//   the same walk with FOREACHEVENT ... NEXTEVENT, and the walk reading Milliseconds of every
//   note over 1000 tempo changes, and one raising Databyte1 of every note;
// - a loop of two LETs and DOWHILE, as before, in instructions a second;
// - a loop over a 16-element array with Name@index operands, in passes a second;
// - a loop that CALLs a SUB without parameters, and one that CALLs a SUB with two parameters
//   and takes its RETURN value beside the same function call in lua5.4, in calls a second.
//   lang_bench [LOOP_PASSES]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>

#include "base/clock.h"
#include "chains/chain_store.h"
#include "headless_host.h"
#include "lang/interpreter/interpreter.h"
#include "midi/midi_sender.h"

namespace {

constexpr int kRepeats = 3;  // each figure is the best of this many runs
constexpr int kWalkEvents = 1'000'000;
constexpr double kWalkTarget = 20e6;

using elq::bench::HeadlessHost;

double ProcessorSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Best processor time of kRepeats runs of Main; negative when the program does not compile or
// a run fails.
double TimeMain(elq::ChainStore& store, const std::string& main) {
    HeadlessHost host;
    elq::lang::Interpreter interpreter(store, host);
    elq::lang::SectionTexts texts;
    texts[0] = main;
    if (!interpreter.CompileProgram(texts).ok()) return -1;
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < kRepeats; ++i) {
        const double start = ProcessorSeconds();
        interpreter.Run();
        best = std::min(best, ProcessorSeconds() - start);
        if (interpreter.LastRunError()) return -1;
    }
    return best;
}

// Best processor time of kRepeats passes of Lua's loop, timed by lua5.4 itself; negative when
// lua5.4 cannot be run. The loop runs while n < x and must count n up itself.
double TimeLua(int64_t passes, const std::string& loop = "while n < x do n = n + 1 end") {
    const std::string script = "local x = " + std::to_string(passes) +
                               " local best = math.huge"
                               " for r = 1, " +
                               std::to_string(kRepeats) +
                               " do local t = os.clock() local n = 0 local s = 0 " + loop +
                               " best = math.min(best, os.clock() - t) end"
                               " print(string.format('%.6f', best))";
    FILE* lua = popen(("lua5.4 -e \"" + script + "\" 2>/dev/null").c_str(), "r");
    if (lua == nullptr) return -1;
    double seconds = -1;
    if (std::fscanf(lua, "%lf", &seconds) != 1) seconds = -1;
    if (pclose(lua) != 0) return -1;
    return seconds;
}

void CountingLoop(int64_t passes) {
    elq::ChainStore store;
    const double elq = TimeMain(
        store, "DECLARE N NUMERIC\r\nDECLARE X NUMERIC\r\nLET X = " + std::to_string(passes) +
                   "\r\nDOWHILE N < X\r\nLET N = ADD N 1\r\nLOOP\r\n");
    if (elq < 0) {
        std::printf("counting loop: the program failed\n");
        return;
    }
    std::printf("counting loop, %lld passes: elq %.3f s (%.1f M passes/s)\n",
                static_cast<long long>(passes), elq, static_cast<double>(passes) / elq / 1e6);
    const double lua = TimeLua(passes);
    if (lua < 0) {
        std::printf("counting loop: lua5.4 is absent or failed; comparison skipped\n");
        return;
    }
    std::printf(
        "counting loop, %lld passes: lua5.4 %.3f s; elq speed / lua speed = %.2f (target "
        ">= 1)\n",
        static_cast<long long>(passes), lua, lua / elq);
}

// The same arithmetic-heavy loop in ELQ, with expressions, and in Lua.
void ExpressionLoop(int64_t passes) {
    elq::ChainStore store;
    const double elq = TimeMain(store,
                                "DECLARE N NUMERIC\r\nDECLARE X NUMERIC\r\nDECLARE S NUMERIC\r\n"
                                "LET X = " +
                                    std::to_string(passes) +
                                    "\r\nDOWHILE N < X\r\n"
                                    "LET S = (S * 3 + N / 7) MOD 1000\r\n"
                                    "LET N = N + 1\r\nLOOP\r\n");
    if (elq < 0) {
        std::printf("expression loop: the program failed\n");
        return;
    }
    std::printf("expression loop, %lld passes: elq %.3f s (%.1f M passes/s)\n",
                static_cast<long long>(passes), elq, static_cast<double>(passes) / elq / 1e6);
    const double lua = TimeLua(passes, "while n < x do s = (s * 3 + n // 7) % 1000 n = n + 1 end");
    if (lua < 0) {
        std::printf("expression loop: lua5.4 is absent or failed; comparison skipped\n");
        return;
    }
    std::printf(
        "expression loop, %lld passes: lua5.4 %.3f s; elq speed / lua speed = %.2f (target "
        ">= 1)\n",
        static_cast<long long>(passes), lua, lua / elq);
}

// Notes, controllers and program changes in time order on 16 channels.
void FillChain(elq::ChainStore& store, int events) {
    const std::string empty;
    static constexpr int kStatuses[] = {144, 128, 176, 144, 128, 192};
    for (int i = 0; i < events; ++i) {
        const int status = kStatuses[i % 6] + i % 16;
        store.InsertAfter(1, store.Last(1), i * 5, status, 60 + i % 24, 100, empty, 0, 1 + i % 4,
                          false);
    }
}

void ChainWalk(const char* name, const char* program) {
    elq::ChainStore store;
    FillChain(store, kWalkEvents);
    const double seconds = TimeMain(store, program);
    if (seconds < 0) {
        std::printf("%s: the program failed\n", name);
        return;
    }
    const double rate = kWalkEvents / seconds;
    std::printf("%s, %d events: %.3f s, %.1f M events/s; / target %.0f M = %.2f\n", name,
                kWalkEvents, seconds, rate / 1e6, kWalkTarget / 1e6, rate / kWalkTarget);
}

// The walk of ChainWalk with a tempo change every 1000 events, reading every note's clock time
// (one tempo map for the whole walk) or raising every key.
void ClockWalk() {
    elq::ChainStore store;
    const std::string empty;
    static constexpr int kStatuses[] = {144, 128, 176, 144, 128, 192};
    for (int i = 0; i < kWalkEvents; ++i) {
        if (i % 1000 == 0)
            store.InsertAfter(1, store.Last(1), i * 5, elq::kMetaTempo, 100 + i / 1000 % 50, 0,
                              empty, 0, 1, false);
        const int status = kStatuses[i % 6] + i % 16;
        store.InsertAfter(1, store.Last(1), i * 5, status, 60 + i % 24, 100, empty, 0, 1 + i % 4,
                          false);
    }
    const struct {
        const char* name;
        const char* line;
    } walks[] = {{"Milliseconds", "LET Last = Milliseconds"},
                 {"Databyte1 + 2", "LET Databyte1 = Databyte1 + 2"}};
    for (const auto& walk : walks) {
        const double seconds = TimeMain(store, std::string("DECLARE Last NUMERIC\r\n"
                                                           "SETEVENT 1\r\n"
                                                           "SETNEXTEVENT\r\n"
                                                           "DOWHILE Type <> 0\r\n"
                                                           "IF Type = 1\r\n") +
                                                   walk.line +
                                                   "\r\nENDIF\r\n"
                                                   "SETNEXTEVENT\r\n"
                                                   "LOOP\r\n");
        if (seconds < 0) {
            std::printf("chain walk with %s: the program failed\n", walk.name);
            continue;
        }
        std::printf("chain walk with %s, %d events: %.3f s, %.1f M events/s\n", walk.name,
                    kWalkEvents, seconds, kWalkEvents / seconds / 1e6);
    }
}

void LetAddLoop(int64_t passes) {
    elq::ChainStore store;
    const double seconds = TimeMain(
        store, "DECLARE N NUMERIC\r\nDECLARE Sum NUMERIC\r\nDOWHILE N < " + std::to_string(passes) +
                   "\r\nLET N = ADD N 1\r\nLET Sum = ADD N N 3\r\nLOOP\r\n");
    if (seconds < 0) {
        std::printf("LET loop: the program failed\n");
        return;
    }
    // DOWHILE, two LETs and LOOP per pass.
    std::printf("LET loop, %lld passes: %.3f s, %.1f M instructions/s\n",
                static_cast<long long>(passes), seconds,
                static_cast<double>(passes) * 4 / seconds / 1e6);
}

// Array reads and writes through an index variable: a plain copy, a function and an expression.
void ArrayLoop(int64_t passes) {
    elq::ChainStore store;
    const double seconds =
        TimeMain(store,
                 "DECLARE A NUMERIC 16\r\nDECLARE I NUMERIC\r\nDECLARE N NUMERIC\r\n"
                 "DECLARE S NUMERIC\r\nDOWHILE N < " +
                     std::to_string(passes) +
                     "\r\nLET N = N + 1\r\nLET I = N MOD 16 + 1\r\nLET A@I = N\r\n"
                     "LET S = ADD A@I A@1\r\nLET S = S - A@I + A@2\r\nLOOP\r\n");
    if (seconds < 0) {
        std::printf("array loop: the program failed\n");
        return;
    }
    std::printf("array loop, %lld passes: %.3f s, %.1f M passes/s\n",
                static_cast<long long>(passes), seconds,
                static_cast<double>(passes) / seconds / 1e6);
}

// A classic CALL (the SUB counts with a global), then a CALL with parameters and a result.
void CallLoops(int64_t passes) {
    elq::ChainStore store;
    const std::string count = std::to_string(passes);
    const double classic = TimeMain(store,
                                    "DECLARE N NUMERIC\r\nSUB Step\r\nLET N = N + 1\r\n"
                                    "ENDSUB\r\nDOWHILE N < " +
                                        count + "\r\nCALL Step\r\nLOOP\r\n");
    const double withValues = TimeMain(store,
                                       "DECLARE N NUMERIC\r\nSUB Add A B\r\nRETURN A + B\r\n"
                                       "ENDSUB\r\nDOWHILE N < " +
                                           count + "\r\nLET N = CALL Add N 1\r\nLOOP\r\n");
    if (classic < 0) {
        std::printf("call loop: the classic program failed\n");
    } else {
        std::printf("call loop, %lld passes: classic CALL %.3f s (%.1f M calls/s)\n",
                    static_cast<long long>(passes), classic,
                    static_cast<double>(passes) / classic / 1e6);
    }
    if (withValues < 0) {
        std::printf("call loop: the program with parameters failed\n");
        return;
    }
    std::printf("call loop, %lld passes: LET N = CALL Add N 1 %.3f s (%.1f M calls/s)\n",
                static_cast<long long>(passes), withValues,
                static_cast<double>(passes) / withValues / 1e6);
    const double lua = TimeLua(
        passes, "local function add(a, b) return a + b end while n < x do n = add(n, 1) end");
    if (lua < 0) {
        std::printf("call loop: lua5.4 is absent or failed; comparison skipped\n");
        return;
    }
    std::printf(
        "call loop, %lld passes: lua5.4 n = add(n, 1) %.3f s; elq speed / lua speed = %.2f\n",
        static_cast<long long>(passes), lua, lua / withValues);
}

}  // namespace

int main(int argc, char** argv) {
    const int64_t passes = argc > 1 ? std::stoll(argv[1]) : 100'000'000;
    CountingLoop(passes);
    ExpressionLoop(passes / 10);
    ChainWalk("chain walk",
              "DECLARE Notes NUMERIC\r\n"
              "SETEVENT 1\r\n"
              "SETNEXTEVENT\r\n"
              "DOWHILE Type <> 0\r\n"
              "IF Type = 1\r\n"
              "LET Notes = ADD Notes 1\r\n"
              "ENDIF\r\n"
              "SETNEXTEVENT\r\n"
              "LOOP\r\n");
    ChainWalk("FOREACHEVENT walk",
              "DECLARE Notes NUMERIC\r\n"
              "FOREACHEVENT\r\n"
              "IF Type = 1\r\n"
              "LET Notes = ADD Notes 1\r\n"
              "ENDIF\r\n"
              "NEXTEVENT\r\n");
    ClockWalk();
    LetAddLoop(passes / 10);
    ArrayLoop(passes / 10);
    CallLoops(passes / 10);
    return 0;
}
