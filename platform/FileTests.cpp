#include "platform/FileTests.hpp"

#include <sys/stat.h>
#include <unistd.h>

bool PathExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsLink(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool ModifiedTime(const std::string& path, long long& nanoseconds) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    nanoseconds = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
}

bool MayWriteInto(const std::string& folder) {
    return ::access(folder.c_str(), W_OK) == 0;
}
