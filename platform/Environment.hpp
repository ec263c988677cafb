// What this process was started with: its environment and its user. The floors above take these
// values as arguments where tests give their own.
#pragma once

#include <string>
#include <sys/types.h>

// The value of the environment variable name; empty when it is not set.
std::string EnvironmentValue(const char* name);

// The real user id this process runs as.
uid_t CurrentUserId();
