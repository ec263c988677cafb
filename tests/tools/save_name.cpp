// Runs one rewrite of a config file for the fault tests, as a save makes it once its questions are
// answered: save_name <config path> <name> [--create]. No start-up file is read first, so every
// system call traced is the rewrite's. Every box goes to standard output as one line
// "box: <caption> | <text> | <kind>", and every question is declined; --create saves as after Yes
// to creating a missing file. The exit status is 0 when the save succeeded, 1 when it failed, 2
// on bad arguments.
#include "common/MessageBoxes.hpp"
#include "tests/support/SaveAsking.hpp"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const bool create = argc == 4 && std::string(argv[3]) == "--create";
    if (argc != 3 && !create) {
        std::fprintf(stderr, "usage: save_name <config path> <name> [--create]\n");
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
    if (!create)
        return SaveNameAsking(argv[1], argv[2]).Ok() ? 0 : 1;
    const TSaveResult result = SaveNameToConfig(argv[1], argv[2], true);
    ReportSaveFailure(result);
    return result.Ok() ? 0 : 1;
}
