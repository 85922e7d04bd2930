// How a failed system call is told to the user.
#pragma once

#include <string>

// "read error: <reason>" for a read that failed with errno `error`.
std::string readErrorText(int error);
