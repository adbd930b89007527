// korvex-ddf: compiles the readable GM_TOOLS sources into the program's
// reference, definition, information and settings files, lists the systems of
// the master files and dumps any of the files back to source.
#include <cstring>
#include <iostream>

#include "gm_tools.h"

namespace {

int usage() {
    std::cerr << "usage: korvex-ddf build SRC_DIR OUT_DIR\n"
                 "       korvex-ddf compile FILE.sys OUT\n"
                 "       korvex-ddf dump FILE [DIR]\n"
                 "       korvex-ddf list [--tools DIR]\n";
    return 2;
}

int finish(const std::string& error) {
    if (error.empty()) return 0;
    std::cerr << "korvex-ddf: " << error << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string command = argv[1];
    try {
        if (command == "build" && argc == 4) return finish(ddf::build_tools(argv[2], argv[3]));
        if (command == "compile" && argc == 4) return finish(ddf::compile_one(argv[2], argv[3]));
        if (command == "dump" && (argc == 3 || argc == 4)) {
            std::filesystem::path dir = argc == 4 ? argv[3] : "";
            return finish(ddf::dump_file(argv[2], argc == 4 ? &dir : nullptr, std::cout));
        }
        if (command == "list" && argc == 2) return finish(ddf::list_tools("GM_TOOLS", std::cout));
        if (command == "list" && argc == 4 && std::strcmp(argv[2], "--tools") == 0)
            return finish(ddf::list_tools(argv[3], std::cout));
    } catch (const std::exception& e) {
        return finish(e.what());
    }
    return usage();
}
