/*
 * Builds the list of known digests once, on the first call, and gives every caller the same
 * read-only list.
 */
#include "scan_samples.h"

namespace devserver {

const std::vector<KnownSample>& knownSamples() {
    static const std::vector<KnownSample> samples{
        {"275a021bbfb6489e54d471899f7db9d1663fc695ec2fe2a2c4538aabf651fd0f", "EICAR-Test-File", "text"},
        {"a8b3c5b1a4f5c53b2deae774f3a2ed9c26bbcb000cdecab21793ab3dd5b77de5", "Pelmora-Dev-Sample", "text"},
    };
    return samples;
}

} // namespace devserver
