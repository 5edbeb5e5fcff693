/*
 * Reads single keys from the terminal and tidies lines of text. enter_raw saves the current
 * terminal settings and sets a flag; term_exit restores them and clears it, so a second call, such
 * as the one at exit, does nothing. term_read sleeps 40 ms when no byte waits, which lets
 * get_keypress loop on it without spinning.
 */
#include "caprun/console.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int line_buffer_size = 132;
constexpr long poll_pause_ns = 40'000'000;

unsigned char mode = 0;
termios oldtty{};
bool have_oldtty = false;

void pause_poll()
{
    timespec pause{0, poll_pause_ns};
    nanosleep(&pause, nullptr);
}

void enter_raw()
{
    // When standard input is no terminal this fails and no settings are touched, then or in
    // term_exit.
    have_oldtty = tcgetattr(STDIN_FILENO, &oldtty) == 0;
    if ( have_oldtty )
    {
        termios raw = oldtty;
        // Without ISIG, Ctrl-C arrives as the byte 3 instead of raising a signal.
        raw.c_lflag &= tcflag_t(~(ICANON | ECHO | ISIG));
        // One byte is enough for read to return, with no timer.
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    mode = 1;
}

} // namespace

void term_init()
{
    enter_raw();
    std::atexit(term_exit);
}

void term_exit()
{
    if ( mode != 1 )
        return;
    if ( have_oldtty )
        tcsetattr(STDIN_FILENO, TCSANOW, &oldtty);
    mode = 0;
}

int term_read()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    // A hang-up counts as input: read then yields nothing and the result is 0, not -1, which ends
    // the wait in get_keypress.
    if ( poll(&input, 1, 0) > 0 && (input.revents & (POLLIN | POLLHUP)) )
    {
        char byte = 0;
        if ( read(STDIN_FILENO, &byte, 1) != 1 )
        {
            // A hung-up terminal stays readable: keep pacing the caller.
            byte = 0;
            pause_poll();
        }
        return static_cast<signed char>(byte);
    }
    pause_poll();
    return -1;
}

int get_keypress()
{
    // A prompt without a line feed could otherwise stay in the buffer during the wait.
    std::fflush(stdout);
    enter_raw();
    std::atexit(term_exit);
    int key;
    while ( (key = term_read()) == -1 )
    {
    }
    term_exit();
    return key;
}

void wait_for_any_key(const char* message)
{
    if ( message )
        std::printf("%s", message);
    else
        std::printf("Press any key to continue: ");
    get_keypress();
    std::puts("\n");
}

void beep()
{
    std::putchar(7);
    std::fflush(stdout);
}

char* chomp(char* text)
{
    if ( !text || !*text )
        return text;
    // The length is taken before the cut, so in "ab\r\n" the second test still finds the carriage
    // return.
    const std::size_t n = std::strlen(text);
    if ( text[n - 1] == '\n' )
        text[n - 1] = 0;
    if ( n >= 2 && text[n - 2] == '\r' )
        text[n - 2] = 0;
    return text;
}

char* trim(char* text)
{
    if ( !text )
        return nullptr;
    std::size_t lead = 0;
    while ( text[lead] && std::isspace(static_cast<unsigned char>(text[lead])) )
        ++lead;
    // The ranges overlap, hence memmove; the extra byte carries the terminator along.
    std::memmove(text, text + lead, std::strlen(text + lead) + 1);
    std::size_t n = std::strlen(text);
    while ( n > 0 && std::isspace(static_cast<unsigned char>(text[n - 1])) )
        text[--n] = 0;
    return text;
}

char* strip_quotes(char* text)
{
    if ( !text )
        return nullptr;
    // Cutting the end first matters for a lone quote: the text is then empty and the second step
    // has nothing to shift. `"my file" x` becomes `my file`.
    if ( char* last = std::strrchr(text, '"') )
        *last = 0;
    if ( text[0] == '"' )
        std::memmove(text, text + 1, std::strlen(text + 1) + 1);
    return text;
}

int* get_int(int* value, int fallback)
{
    *value = fallback;
    char line[line_buffer_size];
    if ( !std::fgets(line, sizeof line, stdin) )
        return nullptr;
    // An empty or blank line keeps the fallback, while a word that is no number gives 0 through
    // atoi.
    trim(chomp(line));
    if ( *line )
        *value = std::atoi(line);
    return value;
}
