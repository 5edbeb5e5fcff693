#pragma once

// Runs a program to its end and hands back what it wrote and its exit status.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orvanth::test {

struct RunResult
{
    std::string out;
    std::string err;
    int status = -1; // exit status, or -1 when the program did not exit normally
};

inline std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// `args` are the arguments after argv[0]; `argv0` is the program path as passed.
inline RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                             const std::string& cwd, const std::string& scratch)
{
    const std::string out_path = scratch + "/.stdout";
    const std::string err_path = scratch + "/.stderr";
    pid_t pid = fork();
    if ( pid == 0 )
    {
        if ( chdir(cwd.c_str()) != 0 )
            _exit(127);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for ( const std::string& a : args )
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    RunResult result;
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = slurp(out_path);
    result.err = slurp(err_path);
    std::remove(out_path.c_str());
    std::remove(err_path.c_str());
    return result;
}

// Runs a shell command line, giving its standard output and exit status.
inline RunResult run_shell(const std::string& command)
{
    RunResult result;
    std::FILE* pipe = popen(command.c_str(), "r");
    if ( !pipe )
        return result;
    char buffer[4096];
    std::size_t n;
    while ( (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0 )
        result.out.append(buffer, n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace orvanth::test
