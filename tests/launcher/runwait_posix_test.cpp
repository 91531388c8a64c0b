// Starting programs and waiting for them on a POSIX host: the programs are sh scripts, and quit
// requests are signals.
#include "launcher/launch_helpers.h"
#include "util/runwait.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace qs {
namespace {

// Each test gets its own temporary folder, scratch_, for its scripts and the files they write.
class ProgramStart : public ::testing::Test {
protected:
    test::TempDir scratch_;
};

TEST_F(ProgramStart, WaitsForTheEndAndReportsStartFailuresByCode) {
    const std::string script = scratch_ / "script.sh";
    test::WriteText(script, "#!/bin/sh\nexit 7\n", 0755);
    const std::string noExec = scratch_ / "plain.sh";
    test::WriteText(noExec, "#!/bin/sh\nexit 0\n", 0644);
    const std::string garbage = scratch_ / "garbage";
    test::WriteText(garbage, "not a program at all\n", 0755);
    // Both calls must give the same code for each case. The script's exit 7 still gives 0, so the
    // code only says whether the program could be started; its exit status comes back through the
    // status pointer further down.
    const struct {
        std::vector<std::string> arguments;
        int result;
    } cases[] = {
        {{script}, 0},
        {{"true"}, 0}, // found on PATH like a shell finds it
        {{scratch_ / "missing"}, 2},
        {{scratch_ / "nodir/prog"}, 3},
        {{"no-such-program-anywhere"}, 2},
        {{noExec}, 5},
        {{scratch_.path()}, 5},
        {{garbage}, 11},
        {{}, 2},
        {{""}, 2},
    };
    for (const auto& c : cases) {
        const std::string name = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(RunAndWaitArgv(c.arguments), c.result) << name;
        EXPECT_EQ(StartWithoutWaitingArgv(c.arguments), c.result) << name;
    }
    int status = -1;
    // status receives the raw wait status, which the wait macros decode to the script's exit code
    // 7.
    EXPECT_EQ(RunAndWait(script, &status), 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST_F(ProgramStart, CommandLineIsSplitBeforeTheStart) {
    const std::string record = scratch_ / "record";
    const std::string script = scratch_ / "my prog.sh";
    // The script writes each argument it gets on its own line in record. Its name holds a blank,
    // so the quoted program path must stay one argument.
    test::WriteText(
        script, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" + record + "\"\n", 0755);
    EXPECT_EQ(RunAndWait("\"" + script + "\" one \"two three\""), 0);
    EXPECT_EQ(test::ReadLines(record), (std::vector<std::string>{"one", "two three"}));
}

TEST_F(ProgramStart, ProgramStartsWithQuitSignalsUnblocked) {
    // The waiting side blocks the quit signals; the started program must not inherit that.
    const std::string script = scratch_ / "mask.sh";
    // grep succeeds only when the SigBlk line of /proc/self/status is all zeros, that is, when the
    // shell started with no signal blocked.
    test::WriteText(script, "#!/bin/sh\ngrep -q '^SigBlk:[[:space:]]*0*$' /proc/self/status\n",
                    0755);
    int status = -1;
    ASSERT_EQ(RunAndWaitArgv({script}, &status), 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(ProgramStart, QuitSignalWhileWaitingEndsTheWaitWithMinusOne) {
    for (const char* signal : {"INT", "TERM", "HUP"}) {
        const std::string script = scratch_ / "quit.sh";
        // Each script sends the signal to its parent, the waiting process, and then keeps running,
        // so the signal arrives while the wait is still going on.
        test::WriteText(script, std::string("#!/bin/sh\nkill -") + signal + " $PPID\nsleep 1\n",
                        0755);
        EXPECT_EQ(RunAndWaitArgv({script}), -1) << signal;
    }
    // The quit request was taken by the wait, not by this process.
    sigset_t pending;
    // sigpending reports signals that are blocked and not yet delivered to this process.
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGTERM));
}

TEST_F(ProgramStart, StartWithoutWaitingReturnsAtOnce) {
    const std::string done = scratch_ / "done";
    const std::string script = scratch_ / "later.sh";
    test::WriteText(script, "#!/bin/sh\nsleep 0.3\ntouch \"" + done + "\"\n", 0755);
    // The script sleeps 0.3 s before making done. Its absence right after the call shows that no
    // wait took place, and WaitForFile then shows that the program did run.
    EXPECT_EQ(StartWithoutWaiting(script), 0);
    EXPECT_FALSE(test::Exists(done));
    EXPECT_TRUE(test::WaitForFile(done));
}

} // namespace
} // namespace qs
