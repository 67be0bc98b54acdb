#pragma once
// The digests the development backend knows as malware.
#include <QString>
#include <string_view>
#include <vector>

namespace devserver {

struct KnownSample {
    std::string_view sha256; // 64 lower-case hexadecimal digits
    const char* signature;
    const char* fileType;
};

// The EICAR test file, and a harmless development sample: the 31 bytes "PELMORA-DEVSERVER-TEST-MALWARE\n".
const std::vector<KnownSample>& knownSamples();

} // namespace devserver
