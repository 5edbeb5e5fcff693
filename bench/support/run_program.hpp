#pragma once

// Runs a built program as a child process with its output discarded, for benchmarks
// that time a whole run of it.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace orvanth::bench {

/// The wait status of the run, -1 when it could not start.
inline int run_program(const char* executable, std::vector<std::string> args)
{
    std::vector<char*> argv{const_cast<char*>(executable)};
    for ( std::string& arg : args )
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    if ( posix_spawn(&pid, executable, &actions, nullptr, argv.data(), environ) == 0 )
        waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

} // namespace orvanth::bench
