#include "WinSignal.h"

#include "support/ChildCheck.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <vector>

namespace
{

void sOtherHandler(int)
{
}

const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// While caught, a stop signal only notes itself, the first one staying; one the process was started
// ignoring stays ignored. Each case runs in a child, whose signal actions are its own.
TEST(WinSignal, TheCatchNotesTheFirstStopSignalAndLeavesAnIgnoredOneIgnored)
{
    struct Case
    {
        const char* mLabel;
        void (*mBefore)(int);     // the stop signals' action before the catch
        std::vector<int> mSent;
        int mNoted;
    } cases[] = {
        {"SIGINT", SIG_DFL, {SIGINT}, SIGINT},
        {"SIGTERM", SIG_DFL, {SIGTERM}, SIGTERM},
        {"SIGHUP, the terminal closed", SIG_DFL, {SIGHUP}, SIGHUP},
        {"SIGQUIT, Ctrl+\\", SIG_DFL, {SIGQUIT}, SIGQUIT},
        {"SIGTERM, then SIGINT", SIG_DFL, {SIGTERM, SIGINT}, SIGTERM},
        {"SIGHUP, then SIGTERM", SIG_DFL, {SIGHUP, SIGTERM}, SIGHUP},
        {"over another handler", sOtherHandler, {SIGINT}, SIGINT},
        {"SIGQUIT, then SIGINT", SIG_DFL, {SIGQUIT, SIGINT}, SIGQUIT},
        {"started ignoring them", SIG_IGN, {SIGINT, SIGTERM, SIGHUP, SIGQUIT}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        ChildCheckResult result = ChildCheckRun([] { return true; }, [&] {
            for (int signal : kStopSignals)
            {
                struct sigaction before = {};
                before.sa_handler = c.mBefore;
                sigaction(signal, &before, nullptr);
            }
            PlatformCatchStopSignals();
            for (int signal : c.mSent)
                raise(signal);
            int noted = PlatformStopSignal();
            bool ignoredKept = true;
            for (int signal : kStopSignals)
            {
                struct sigaction after = {};
                sigaction(signal, nullptr, &after);
                ignoredKept = ignoredKept && (after.sa_handler == SIG_IGN) == (c.mBefore == SIG_IGN);
            }
            fprintf(stderr, "noted %d, ignored as before %d\n", noted, ignoredKept);
            return noted == c.mNoted && ignoredKept;
        });
        EXPECT_EQ(result, CHILD_CHECK_PASSED);
    }
}

// A step of the cases below: a stop signal raised, or one of these.
constexpr int STEP_ASK_CLOSE = 0;       // PlatformStopSignalAsksClose, its answer noted
constexpr int STEP_CLOSE_WINDOW = -1;   // PlatformStopSignalsCloseWindow

// A run that opens the game's or the editor's window asks its close once for each stop signal, the
// signals that came together once, those before it knew its kind included; and no work of it stops
// on one. A tool run asks no close.
TEST(WinSignal, AWindowsRunAsksACloseForEachStopSignalAndNoWorkStopsOnOne)
{
    struct Case
    {
        const char* mLabel;
        std::vector<int> mSteps;
        std::vector<bool> mAnswers;   // of the close asks, in order
        int mStopSignal;              // PlatformStopSignal at the end
    } cases[] = {
        {"one signal", {STEP_CLOSE_WINDOW, SIGINT, STEP_ASK_CLOSE, STEP_ASK_CLOSE}, {true, false}, 0},
        {"a signal in the start-up", {SIGHUP, STEP_CLOSE_WINDOW, STEP_ASK_CLOSE, STEP_ASK_CLOSE}, {true, false}, 0},
        {"two together, then one",
         {STEP_CLOSE_WINDOW, SIGTERM, SIGHUP, STEP_ASK_CLOSE, STEP_ASK_CLOSE, SIGINT, STEP_ASK_CLOSE},
         {true, false, true},
         0},
        {"none", {STEP_CLOSE_WINDOW, STEP_ASK_CLOSE}, {false}, 0},
        {"a tool run", {SIGTERM, STEP_ASK_CLOSE}, {false}, SIGTERM},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        ChildCheckResult result = ChildCheckRun([] { return true; }, [&] {
            PlatformCatchStopSignals();
            std::vector<bool> answers;
            for (int step : c.mSteps)
            {
                if (step == STEP_CLOSE_WINDOW)
                    PlatformStopSignalsCloseWindow();
                else if (step == STEP_ASK_CLOSE)
                    answers.push_back(PlatformStopSignalAsksClose());
                else
                    raise(step);
            }
            int stopSignal = PlatformStopSignal();
            fprintf(stderr, "%zu close asks answered, stop signal %d\n", answers.size(), stopSignal);
            return answers == c.mAnswers && stopSignal == c.mStopSignal;
        });
        EXPECT_EQ(result, CHILD_CHECK_PASSED);
    }
}

} // namespace
