/*
 * Wraps getenv and getuid; an unset variable reads like an empty one.
 */
#include "platform/Environment.hpp"

#include <cstdlib>
#include <unistd.h>

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

uid_t CurrentUserId() {
    return ::getuid();
}
