// pelmora-filter-tool: writes a "PLMB" malware filter from a list of SHA-256 digests.
//   pelmora-filter-tool --hash-count K --bits M --built-at N INPUT -o OUTPUT
#include "scan/filter_writer.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {
// stoul stops quietly at the first character that is no digit, so the count of characters used is
// compared with the length: "12x" uses 2 of 3 and is refused. Text without a leading number, or
// too large a one, makes stoul itself throw, and main reports either.
unsigned long parseNumber(const std::string& flag, const std::string& text) {
    std::size_t used = 0;
    const unsigned long value = std::stoul(text, &used);
    if (used != text.size()) throw std::invalid_argument(flag + ": not a number: " + text);
    return value;
}
} // namespace

int main(int argc, char** argv) {
    try {
        scan::FilterShape shape;
        std::string input, output;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            // Takes the argument after the flag and moves the loop's own index past it, so the
            // value is not read again as an option or as the input.
            const auto value = [&] {
                if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
                return std::string(argv[++i]);
            };
            if (arg == "--hash-count")
                shape.hashCount = unsigned(parseNumber(arg, value()));
            else if (arg == "--bits")
                shape.bitCount = std::uint32_t(parseNumber(arg, value()));
            else if (arg == "--built-at")
                shape.builtAt = std::uint32_t(parseNumber(arg, value()));
            else if (arg == "-o")
                output = value();
            else
                input = arg;
        }
        if (input.empty() || output.empty())
            throw std::invalid_argument(
                "usage: pelmora-filter-tool --hash-count K --bits M --built-at N INPUT -o OUT");
        scan::FilterWriter writer(shape);
        std::ifstream in(input);
        if (!in) throw std::runtime_error("cannot read " + input);
        writer.addLines(in);
        // The whole filter is built before the output is opened, because opening truncates it:
        // input that is refused leaves an existing file as it was.
        const std::string bytes = writer.bytes();
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Also catches an output that could not be opened, since the stream stays failed from then
        // on.
        if (!out.flush()) throw std::runtime_error("cannot write " + output);
        return EXIT_SUCCESS;
    } catch (const std::exception& failure) {
        std::cerr << "pelmora-filter-tool: " << failure.what() << '\n';
        return EXIT_FAILURE;
    }
}
