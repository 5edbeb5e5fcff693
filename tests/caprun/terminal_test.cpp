// Transport keys typed into a real terminal: tmux runs caprun in a pane,
// send-keys types and capture-pane reads the help box and the position line.

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "program_run.hpp"

using caprun_test::Scratch;

namespace {

// Time for the program to read a key and print its new position before the screen is read.
constexpr auto settle = std::chrono::milliseconds(400);
constexpr auto wait_step = std::chrono::milliseconds(100);
// With wait_step this allows wait_for about ten seconds, plus the time the tmux calls take.
constexpr int wait_steps = 100;

/// One tmux session running a command, torn down with the object.
class Terminal
{
public:
    // The command is placed inside double quotes, so the outer shell expands a plain $ before tmux
    // sees it; what the pane's shell must expand is written \$. The scratch folder is kept by
    // reference and must outlive this object, so tests declare it first.
    Terminal(const Scratch& scratch, const std::string& command) : scratch(scratch)
    {
        // The process id keeps test programs running side by side apart, the counter the terminals
        // within one program.
        name = "caprun_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        // The pane's shell reports the status and the terminal modes once caprun has ended.
        scratch.shell("tmux new-session -d -s " + name + " -x 100 -y 40 \"" + command
                      + "; echo EXIT=\\$?; stty -a > stty.txt; sleep 60\"");
    }

    // Also ends a program still running after a failed assertion, and the sleep that holds the
    // pane open.
    ~Terminal() { scratch.shell("tmux kill-session -t " + name); }

    // Captures only the visible 40 lines; text that has scrolled off is not found.
    std::string screen() const { return scratch.shell("tmux capture-pane -p -t " + name).out; }

    // With -l tmux types the text letter by letter, so "Enter" would come out as five letters;
    // key_name() is for named keys. The text stands in single quotes and must not contain one.
    void keys(const std::string& keys) const
    {
        scratch.shell("tmux send-keys -t " + name + " -l '" + keys + "'");
        std::this_thread::sleep_for(settle);
    }

    void key_name(const std::string& key) const
    {
        scratch.shell("tmux send-keys -t " + name + " " + key);
        std::this_thread::sleep_for(settle);
    }

    // Polls rather than sleeping for a fixed time, so a fast machine goes on at once and a slow
    // one gets its full allowance.
    bool wait_for(const std::string& text) const
    {
        for ( int i = 0; i < wait_steps; ++i )
        {
            if ( screen().find(text) != std::string::npos )
                return true;
            std::this_thread::sleep_for(wait_step);
        }
        return false;
    }

    /// The position once it shows `expected`, or the last one seen when it never does.
    int position_when(int expected) const
    {
        // Tries 25 more times, about 2.5 seconds. Returning the last reading lets the caller's
        // EXPECT_EQ show where the graph really stood.
        int seen = position();
        for ( int i = 0; i < wait_steps / 4 && seen != expected; ++i )
        {
            std::this_thread::sleep_for(wait_step);
            seen = position();
        }
        return seen;
    }

    /// The position once two readings a moment apart agree.
    int stable_position() const
    {
        int seen = position();
        for ( int i = 0; i < wait_steps / 4; ++i )
        {
            // A graph playing at 25 frames a second moves about five frames in these 200 ms, so
            // equal readings mean it stands still. After 25 rounds the latest reading is returned
            // even if it still moves.
            std::this_thread::sleep_for(2 * wait_step);
            const int now = position();
            if ( now == seen )
                break;
            seen = now;
        }
        return seen;
    }

    int position() const
    {
        static const std::regex line("Current Position: +(-?[0-9]+)");
        // Held in a variable because the regex iterators point into it.
        const std::string text = screen();
        // Several reports may be on the screen and the last one counts. Without one the result is
        // -1000, a position no test expects.
        int last = -1000;
        for ( auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it )
            last = std::stoi((*it)[1]);
        return last;
    }

private:
    const Scratch& scratch;
    std::string name;
    static inline int counter = 0;
};

/// Whether `stty -a` output shows `mode` switched on.
bool mode_on(const std::string& modes, const std::string& mode)
{
    // stty marks a mode that is off with a leading minus, so the name must follow white space or
    // the start: "-echo" and "echoe" do not count as "echo".
    return std::regex_search(modes, std::regex("(^|\\s)" + mode + "(\\s|$)"));
}

bool have_tmux()
{
    return caprun_test::have_program("tmux");
}

// The bare form leaves out the timeout wrapper, for a test that must signal caprun's own process.
std::string caprun_line(const std::string& arguments, bool bare = false)
{
    return (bare ? Scratch::bare_program() : Scratch::program()) + " " + arguments;
}

} // namespace

TEST(CaprunTerminal, KeysMoveTheRunningGraph)
{
    if ( !have_tmux() )
        GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it); skipping";
    Scratch scratch;
    Terminal terminal(scratch, caprun_line("-profile square_640x360_25 colour:red -consumer null"));
    ASSERT_TRUE(terminal.wait_for("|                0 = restart, q = quit, space = play                  |"))
        << terminal.screen();
    const std::string box = terminal.screen();
    EXPECT_NE(box.find("|1=-10| |2= -5| |3= -2| |4= -1| |5=  0| |6=  1| |7=  2| |8=  5| |9= 10|"), std::string::npos);
    ASSERT_TRUE(terminal.wait_for("Current Position:"));

    // The frame at which the pause takes hold varies from run to run, so the steps below are
    // checked relative to it.
    terminal.keys("5");
    const int paused = terminal.stable_position();
    std::this_thread::sleep_for(settle);
    EXPECT_EQ(terminal.position(), paused) << "5 pauses";

    terminal.keys("l");
    EXPECT_EQ(terminal.position_when(paused + 1), paused + 1) << "l steps forward while paused";
    terminal.keys("h");
    EXPECT_EQ(terminal.position_when(paused), paused) << "h steps back";

    terminal.keys("L");
    EXPECT_EQ(terminal.position_when(paused + 60 * 25), paused + 60 * 25) << "L goes one minute on";
    terminal.keys("H");
    EXPECT_EQ(terminal.position_when(paused), paused) << "H goes one minute back";
    // From a paused position of 30, say, a minute back would be -1470; the position must stop at
    // 0.
    terminal.keys("H");
    EXPECT_EQ(terminal.position_when(0), 0) << "H stops at the start";

    terminal.keys("x");
    terminal.key_name("Enter");
    EXPECT_EQ(terminal.position_when(0), 0) << "other keys change nothing";

    // Both keys go in one call: to frame 1500, then back to 0 and playing. After the settle time
    // about ten frames have passed, hence a range instead of an exact position.
    terminal.keys("L0");
    const int restarted = terminal.position();
    EXPECT_GE(restarted, 0);
    EXPECT_LT(restarted, 25) << "0 restarts from the beginning";

    terminal.keys("q");
    ASSERT_TRUE(terminal.wait_for("EXIT=0")) << terminal.screen();
    ASSERT_TRUE(terminal.wait_for("EXIT=0"));
    // EXIT is printed before stty runs, so its file needs a moment to be written.
    std::this_thread::sleep_for(settle);
    const std::string modes = caprun_test::read_file(scratch.file("stty.txt"));
    // These modes must be on again after the program has ended, or the user's shell would be left
    // without line editing, echo or Ctrl-C.
    EXPECT_TRUE(mode_on(modes, "icanon")) << modes;
    EXPECT_TRUE(mode_on(modes, "echo")) << modes;
    EXPECT_TRUE(mode_on(modes, "isig")) << modes;
}

TEST(CaprunTerminal, ClipKeysFollowTheSequence)
{
    if ( !have_tmux() )
        GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it); skipping";
    Scratch scratch;
    Terminal terminal(scratch, caprun_line("-profile square_640x360_25 colour:red out=99 colour:blue out=99 "
                                           "-consumer null"));
    ASSERT_TRUE(terminal.wait_for("Current Position:")) << terminal.screen();
    // Pausing first keeps the graph in the first clip, which lasts only four seconds; j must start
    // from there to land on 100.
    terminal.keys("5d");
    const std::string list = terminal.screen();
    EXPECT_NE(list.find("\n0: 0\n1: 100\n2: 200\n"), std::string::npos) << list;

    terminal.keys("j");
    EXPECT_EQ(terminal.position_when(100), 100) << "j goes to the next clip";
    // One frame past the start, to 101, so that g has a way to go back.
    terminal.keys("l");
    terminal.keys("g");
    EXPECT_EQ(terminal.position_when(100), 100) << "g goes to the start of the current clip";
    terminal.keys("k");
    EXPECT_EQ(terminal.position_when(0), 0) << "k goes to the previous clip";

    terminal.keys("Q");
    EXPECT_TRUE(terminal.wait_for("EXIT=0")) << terminal.screen();
}

TEST(CaprunTerminal, CrashSignalRestoresTheTerminal)
{
    if ( !have_tmux() )
        GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it); skipping";
    Scratch scratch;
    // exec keeps the shell's process id, which the shell writes down first.
    Terminal terminal(scratch, "sh -c 'echo PID=\\$\\$ > pid.txt; exec env "
                                   + caprun_line("-profile square_640x360_25 colour:red -consumer null", true) + "'");
    ASSERT_TRUE(terminal.wait_for("Current Position:")) << terminal.screen();
    const std::string pid = caprun_test::read_file(scratch.file("pid.txt"));
    // Also protects substr(4) below, which throws on a string shorter than four characters.
    ASSERT_EQ(pid.rfind("PID=", 0), 0u);
    scratch.shell("kill -SEGV " + pid.substr(4));
    ASSERT_TRUE(terminal.wait_for("EXIT=")) << terminal.screen();
    std::this_thread::sleep_for(settle);
    // 139 is 128 plus 11, the number of SIGSEGV: the program must still die from the signal after
    // putting the terminal back.
    EXPECT_NE(terminal.screen().find("EXIT=139"), std::string::npos) << terminal.screen();
    const std::string modes = caprun_test::read_file(scratch.file("stty.txt"));
    EXPECT_TRUE(mode_on(modes, "icanon")) << modes;
    EXPECT_TRUE(mode_on(modes, "echo")) << modes;
}
