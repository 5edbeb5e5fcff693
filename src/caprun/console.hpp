#pragma once

// Console input of caprun: a raw key mode without line buffering, echo or
// interrupt keys, a key poll that paces its caller, and small line helpers.
// The console mode is put back at exit and by the crash-signal handler.

/// Enters raw key mode and arranges for the mode to be put back at exit.
void term_init();
/// Puts back the mode that term_init found; does nothing outside raw mode.
void term_exit();
/// The waiting byte as a signed character, or -1 after a 40 ms wait when none is waiting.
int term_read();
/// Waits for one key in raw mode and returns it.
int get_keypress();
/// Prints `message` (or a default prompt) and waits for any key.
void wait_for_any_key(const char* message);
/// Rings the terminal bell.
void beep();

/// Cuts a trailing line feed, and a carriage return before the last character.
char* chomp(char* text);
/// Cuts leading and trailing white space in place.
char* trim(char* text);
/// Cuts the text at its last double quote and drops a leading one.
char* strip_quotes(char* text);
/// Reads a line from standard input into `value` (default `fallback`); null at the end of input.
int* get_int(int* value, int fallback);
