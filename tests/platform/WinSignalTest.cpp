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

// While caught, a stop signal only notes itself, the first one staying; one the process was started
// ignoring stays ignored. Each case runs in a child, whose signal actions are its own.
TEST(WinSignal, TheCatchNotesTheFirstStopSignalAndLeavesAnIgnoredOneIgnored)
{
    struct Case
    {
        const char* mLabel;
        void (*mBefore)(int);     // SIGINT's and SIGTERM's action before the catch
        std::vector<int> mSent;
        int mNoted;
    } cases[] = {
        {"SIGINT", SIG_DFL, {SIGINT}, SIGINT},
        {"SIGTERM", SIG_DFL, {SIGTERM}, SIGTERM},
        {"SIGTERM, then SIGINT", SIG_DFL, {SIGTERM, SIGINT}, SIGTERM},
        {"over another handler", sOtherHandler, {SIGINT}, SIGINT},
        {"started ignoring them", SIG_IGN, {SIGINT, SIGTERM}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        ChildCheckResult result = ChildCheckRun([] { return true; }, [&] {
            for (int signal : {SIGINT, SIGTERM})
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
            for (int signal : {SIGINT, SIGTERM})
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

} // namespace
