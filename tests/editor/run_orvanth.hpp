#pragma once

// Runs the built editor as a user would: a child process with arguments and a
// chosen environment, its output collected.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace orvanth::test {

struct ProgramRun
{
    std::string out;
    std::string err;
    int status = -1; // exit status, or -1 when the program did not exit normally
    int signal = 0;  // the signal that ended it, if one did
};

/// The program to run: this build's, or the one ORVANTH_PROGRAM names (the test command
/// points it at the release build, which is the program users run).
inline const char* program_path()
{
    const char* program = std::getenv("ORVANTH_PROGRAM");
    return program && *program ? program : ORVANTH_EXECUTABLE;
}

inline std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// A user's run with no display, no session bus and every data folder inside @p folder;
/// @p platform empty leaves QT_QPA_PLATFORM unset.
inline std::map<std::string, std::string> headless_environment(const std::string& folder,
                                                               const std::string& platform = "offscreen")
{
    return {
        {"QT_QPA_PLATFORM", platform},
        {"DISPLAY", ""},
        {"WAYLAND_DISPLAY", ""},
        {"DBUS_SESSION_BUS_ADDRESS", ""},
        {"HOME", folder},
        {"XDG_DATA_HOME", folder + "/data"},
        {"XDG_CONFIG_HOME", folder + "/config"},
        {"XDG_RUNTIME_DIR", folder + "/runtime"},
    };
}

inline std::string stdout_path(const std::string& scratch) { return scratch + "/.stdout"; }
inline std::string stderr_path(const std::string& scratch) { return scratch + "/.stderr"; }

/// Starts the program in @p scratch, its output going to files there (see finish_orvanth());
/// `environment` entries with an empty value are removed from the child's environment.
/// A @p wrapper command ("setpriv ...", "sh -c 'ulimit ...; exec \"$@\"' sh") runs it.
inline pid_t start_orvanth(const std::vector<std::string>& args, const std::string& scratch,
                           const std::map<std::string, std::string>& environment,
                           const std::vector<std::string>& wrapper = {})
{
    const std::string out_path = stdout_path(scratch);
    const std::string err_path = stderr_path(scratch);
    const char* program = program_path();
    pid_t pid = fork();
    if ( pid == 0 )
    {
        for ( const auto& [name, value] : environment )
        {
            if ( value.empty() )
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        if ( chdir(scratch.c_str()) != 0 )
            _exit(127);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        for ( const std::string& w : wrapper )
            argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(const_cast<char*>(program));
        for ( const std::string& a : args )
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

/// Waits for a program start_orvanth() started and collects its output.
inline ProgramRun finish_orvanth(pid_t pid, const std::string& scratch)
{
    ProgramRun result;
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.out = read_file(stdout_path(scratch));
    result.err = read_file(stderr_path(scratch));
    std::remove(stdout_path(scratch).c_str());
    std::remove(stderr_path(scratch).c_str());
    return result;
}

inline ProgramRun run_orvanth(const std::vector<std::string>& args, const std::string& scratch,
                              const std::map<std::string, std::string>& environment,
                              const std::vector<std::string>& wrapper = {})
{
    return finish_orvanth(start_orvanth(args, scratch, environment, wrapper), scratch);
}

} // namespace orvanth::test
