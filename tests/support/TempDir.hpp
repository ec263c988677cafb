// A fresh folder under $TMPDIR (or /tmp) for one test, removed with everything in it on
// destruction.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

class TTempDir {
  public:
    TTempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/marlix-test-XXXXXX";
        if (char* made = ::mkdtemp(tmpl.data()))
            path_ = made;
    }
    ~TTempDir() {
        if (path_.empty())
            return;
        std::error_code ec;
        // Tests may take write permission away; give it back so removal reaches everything.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        for (auto it = std::filesystem::recursive_directory_iterator(
                 path_, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(path_, ec);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    // The folder, without a trailing "/"; empty if it could not be made.
    const std::string& Path() const { return path_; }
    // Path() + "/" + rel.
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

    // Writes bytes to Path()/rel (binary, replacing), making parent folders; returns the full path.
    std::string Write(const std::string& rel, const std::string& bytes) const {
        const std::string full = *this / rel;
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ec);
        std::ofstream(full, std::ios::binary | std::ios::trunc) << bytes;
        return full;
    }

    // The whole content of a file as bytes; empty if it cannot be read.
    static std::string Read(const std::string& full) {
        std::ifstream in(full, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::string path_;
};
