// The tool commands hold two properties over seeded changes to a copy of the sources, checked on the
// program itself (ToolOracle.h): a run that exits 0 wrote what the game reads back without a
// refusal, one that exits otherwise left each output set whole, old or new, and no temporary file.
// CI runs a few trials of each command with a fixed seed; GORB_TOOL_ORACLE="<seed>:<count>" runs
// that many trials of the seed (changes that take minutes included), and "<seed>:<count>:<first>"
// starts at a trial: a failure names its seed and trial, and "<seed>:1:<trial>" runs it again. Each
// test first runs the command on the base tree as it is, without a fault.
#include "ToolOracle.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace
{

constexpr uint64_t CI_SEED = 97;
constexpr int CI_TRIALS = 5;

struct Plan
{
    uint64_t mSeed = CI_SEED;
    int mCount = CI_TRIALS;
    int mFirst = 0;
    bool mSlow = false;
};

Plan PlanAsked()
{
    Plan plan;
    const char* asked = getenv("GORB_TOOL_ORACLE");
    if (asked == nullptr || *asked == 0)
        return plan;
    unsigned long long seed = 0;
    int count = 0;
    int first = 0;
    int read = sscanf(asked, "%llu:%d:%d", &seed, &count, &first);
    EXPECT_GE(read, 2) << "GORB_TOOL_ORACLE is \"<seed>:<count>[:<first>]\", not \"" << asked << "\"";
    if (read < 2)
        return plan;
    return Plan{seed, count, read == 3 ? first : 0, true};
}

// The output's end, where a run says why it stopped.
std::string Tail(const std::string& output)
{
    constexpr size_t kTail = 3000;
    return output.size() > kTail ? "..." + output.substr(output.size() - kTail) : output;
}

class ToolOracleTest : public testing::TestWithParam<ToolOracleCommand>
{
};

TEST_P(ToolOracleTest, ARunExitsZeroWithWhatReadsBackOrLeavesEveryOutputSetWhole)
{
    const ToolOracleCommand& command = GetParam();
    if (command.mDisplay && getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    ScratchFolder scratch("tooloracle");
    ToolOracle oracle(command, scratch.Path());
    std::string why;
    ASSERT_TRUE(oracle.Ready(&why)) << why;
    Plan plan = PlanAsked();
    // First the base tree as it is, without a fault: a program that refuses everything fails it.
    std::vector<ToolOracleTrial> trials = {ToolOracleUntouchedTrial(command)};
    for (int index = plan.mFirst; index < plan.mFirst + plan.mCount; index++)
        trials.push_back(ToolOracleMakeTrial(command, oracle.Targets(), plan.mSeed, index, plan.mSlow));
    for (const ToolOracleTrial& trial : trials)
    {
        ToolOracleOutcome outcome;
        outcome.mTrial = trial;
        try
        {
            outcome = oracle.Run(trial);
        }
        catch (const std::exception& error)
        {
            // The harness's own failure, on a tree the trial made: the trial is named all the same.
            ADD_FAILURE() << "the harness failed: " << error.what() << "\n" << outcome.Report();
            continue;
        }
        printf("tool oracle: %s seed %llu trial %d: exit %d, %d s, %zu findings; %s; fault: %s\n", command.mLabel,
               (unsigned long long)plan.mSeed, trial.mIndex, outcome.mExitCode, (int)outcome.mSeconds,
               outcome.mFindings.size(), trial.mChange.mText.c_str(), trial.mFault.Text().c_str());
        fflush(stdout);
        EXPECT_TRUE(outcome.mFindings.empty()) << outcome.Report() << Tail(outcome.mOutput);
    }
}

INSTANTIATE_TEST_SUITE_P(ToolOracle, ToolOracleTest, testing::ValuesIn(ToolOracleCommands()),
                         [](const testing::TestParamInfo<ToolOracleCommand>& info) {
                             return std::string(info.param.mLabel);
                         });

} // namespace
