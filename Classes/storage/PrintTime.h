// Timing traces: a line with the milliseconds of a monotonic clock and a text.
#pragma once

#include <string>

// Logs "\n<milliseconds>: <text>".
void printTime(const std::string& text);
