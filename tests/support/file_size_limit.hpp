#pragma once

// Makes the disk look full to this process, so that tests can see what a save does
// when a write is refused half-way.

#include <csignal>

#include <sys/resource.h>

namespace orvanth::test {

/// Files of this process cannot grow past @p bytes while it lives, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previous_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previous_handler);
    }

    bool active = false;

private:
    rlimit previous{};
    void (*previous_handler)(int) = nullptr;
};

} // namespace orvanth::test
