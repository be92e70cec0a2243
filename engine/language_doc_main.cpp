// zephyl_language_doc [FILE]: writes the language reference, docs/LANGUAGE.md, to FILE or to
// standard output. The target language-doc runs it over the file in the source tree.
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/language_reference.h"

int main(int argc, char** argv) {
    const std::string text = LanguageReferenceMarkdown();
    if (argc < 2) return std::fputs(text.c_str(), stdout) >= 0 ? 0 : 1;
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (file) return 0;
    std::fprintf(stderr, "zephyl_language_doc: cannot write %s\n", argv[1]);
    return 1;
}
