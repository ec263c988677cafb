// Runs one save for the fault tests: save_name <config path> <name>. Every box goes to standard
// output as one line "box: <caption> | <text> | <kind>"; the exit status is 0 when the save
// succeeded, 1 when it failed, 2 on bad arguments.
#include "common/uCommon.hpp"
#include "ui/Reports.hpp"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: save_name <config path> <name>\n");
        return 2;
    }
    SetMessagePresenter([](const std::string& caption, const std::string& text, TMsgKind kind,
                           const TStringList& buttons) {
        const char* k = kind == TMsgKind::Error     ? "error"
                        : kind == TMsgKind::Warning ? "warning"
                                                    : "information";
        std::printf("box: %s | %s | %s\n", caption.c_str(), text.c_str(), k);
        std::fflush(stdout);
        return static_cast<int>(buttons.size()) - 1; // every question is declined
    });
    return SaveNameAsking(argv[1], argv[2]).Ok() ? 0 : 1;
}
