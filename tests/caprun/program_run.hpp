#pragma once

// Runs the built caprun (or any shell command) in a scratch folder and
// collects its exit status and output; probes media files with ffprobe.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace caprun_test {

struct Result
{
    int status = -1;
    int signal = 0;
    std::string out;
    std::string err;
};

inline std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream buffer;
    buffer << file.rdbuf();
    return buffer.str();
}

inline void write_file(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline bool have_program(const std::string& name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

/// A scratch folder removed with the object.
class Scratch
{
public:
    Scratch()
    {
        char pattern[] = "/tmp/caprun_test_XXXXXX";
        path = mkdtemp(pattern);
    }
    ~Scratch() { std::system(("rm -rf '" + path + "'").c_str()); }

    std::string file(const std::string& name) const { return path + "/" + name; }

    /// Runs `command` with /bin/sh in the folder; standard input is empty unless the command redirects it.
    Result shell(const std::string& command) const
    {
        const std::string out = file(".out"), err = file(".err");
        const std::string line = "cd '" + path + "' && ( " + command + " ) </dev/null >'" + out + "' 2>'" + err + "'";
        const int raw = std::system(line.c_str());
        Result result;
        if ( WIFEXITED(raw) )
        {
            result.status = WEXITSTATUS(raw);
            // The shell reports a child killed by a signal as 128 + the signal.
            if ( result.status > 128 )
                result.signal = result.status - 128;
        }
        result.out = read_file(out);
        result.err = read_file(err);
        return result;
    }

    /// Runs caprun with `arguments` (shell words), and `environment` before it.
    Result caprun(const std::string& arguments, const std::string& environment = "") const
    {
        return shell((environment.empty() ? std::string() : "export " + environment + "; ") + program() + " "
                     + arguments);
    }

    /// caprun with the test environment, killed should it hang: a broken stop must fail, not stall.
    static std::string program() { return "timeout --foreground -s KILL 60 env " + bare_program(); }

    /// caprun with the test environment, as the shell's own child.
    static std::string bare_program()
    {
        return "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} "
               "SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} " CAPRUN_PROGRAM;
    }

    /// Makes a small media file with the ffmpeg command line; `inputs` are its lavfi sources and codecs.
    bool make_media(const std::string& name, const std::string& inputs) const
    {
        return shell("ffmpeg -v error -y " + inputs + " '" + name + "'").status == 0;
    }

    /// ffprobe's view of the first stream of `kind` ("v" or "a"): key=value pairs.
    std::map<std::string, std::string> probe(const std::string& name, const std::string& kind = "v") const
    {
        Result r = shell("ffprobe -v error -count_frames -select_streams " + kind
                         + " -show_entries stream=codec_name,width,height,r_frame_rate,nb_read_frames"
                           " -of default=noprint_wrappers=1 '" + name + "'");
        std::map<std::string, std::string> fields;
        std::istringstream lines(r.out);
        for ( std::string line; std::getline(lines, line); )
        {
            const auto equals = line.find('=');
            if ( equals != std::string::npos && !fields.count(line.substr(0, equals)) )
                fields[line.substr(0, equals)] = line.substr(equals + 1);
        }
        return fields;
    }

    std::string path;
};

} // namespace caprun_test
