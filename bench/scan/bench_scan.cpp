// Filter questions, scam-rule analysis and single-core SHA-256 throughput.
#include "scan/bloom.h"
#include "scan/filter_writer.h"
#include "scan/scam_rules.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <QByteArray>
#include <QRandomGenerator>
#include <vector>

namespace {

// Benchmarks three in-memory jobs: Bloom filter lookups, scam-rule analysis of texts of different
// shapes, and SHA-256 through OpenSSL. Each case builds its input before the timed loop, so only
// the call under test is measured, and reports items or bytes so that the library can print a
// rate. The random hashes come from a fixed seed, so runs on the same build ask the same
// questions.
QString randomHex(QRandomGenerator& rng) {
    static const char digits[] = "0123456789abcdef";
    // 64 hex digits spell 32 bytes, the length of a SHA-256 digest.
    QString out(64, u'0');
    for (auto& c : out)
        c = QChar(digits[rng.bounded(16)]);
    return out;
}

void BM_FilterQuestion(benchmark::State& state) {
    QRandomGenerator rng(7);
    scan::FilterWriter writer({7, 1u << 20, 1});
    for (int i = 0; i < 10000; ++i)
        writer.add(*scan::hexToBytes(std::string_view(randomHex(rng).toStdString())));
    const scan::Bloom bloom = scan::Bloom::parse(QByteArray::fromStdString(writer.bytes()));
    std::vector<QString> questions;
    // Drawn from the same generator after the 10,000 stored hashes, so these are new values and
    // the lookups are practically all for absent entries.
    for (int i = 0; i < 4096; ++i)
        questions.push_back(randomHex(rng));
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index, 4095 being followed by 0. It works because 4096 is a power of
        // two, so the mask and the number of questions must change together. DoNotOptimize keeps
        // the compiler from dropping a call whose result is not used.
        benchmark::DoNotOptimize(bloom.mightContainHex(questions[i++ & 4095]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FilterQuestion);

QString email10k() {
    QString text =
        QStringLiteral("Dear customer,\n\nWe noticed unusual activity on your account. Please review the "
                       "details at https://example.com/account/review?id=12345 and contact us at "
                       "help@example.org if this was not you. Your parcel is on its way.\n");
    QString out;
    while (out.size() < 10 * 1024)
        out += text;
    // Cuts to exactly 10,240 characters, which can leave the last copy of the text broken off in
    // mid-sentence.
    return out.left(10 * 1024);
}

// Long runs that the link pattern must consider at every position: labels, dots and hyphens with
// no closing two-letter label, then almost-links broken at the end.
QString adversarial1m() {
    QString out;
    out.reserve(1 << 20);
    // One piece is 72 characters, so the result ends within 64 characters below the 1,048,576 mark
    // or is cut to it. The callers therefore count bytes by the real size of the text.
    while (out.size() < (1 << 20) - 64)
        out += QStringLiteral("a.a-a.1.b.c.d.e-f.g.h.i.j.k.l.m.n.o.p.q.r.s.t.u.v.w.x.y.z.0.1.2.3.4.5.6 ");
    return out.left(1 << 20);
}

void BM_AnalyseEmail10KB(benchmark::State& state) {
    const QString text = email10k();
    for (auto _ : state)
        benchmark::DoNotOptimize(ScamRules::analyse(text).score());
    // Counts characters; as the text is ASCII, that equals its size in UTF-8, while the QString
    // itself takes two bytes for each.
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_AnalyseEmail10KB)->Unit(benchmark::kMicrosecond);

void BM_AnalyseAdversarial1MB(benchmark::State& state) {
    const QString text = adversarial1m();
    for (auto _ : state)
        benchmark::DoNotOptimize(ScamRules::analyse(text).score());
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_AnalyseAdversarial1MB)->Unit(benchmark::kMillisecond);

void BM_AnalyseNoSpace1MB(benchmark::State& state) {
    // A single run of 1,048,576 letters with no space to split it, then a dot and a one-letter
    // label.
    const QString text = QString(1 << 20, u'a') + QStringLiteral(".b");
    for (auto _ : state)
        benchmark::DoNotOptimize(ScamRules::analyse(text).score());
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_AnalyseNoSpace1MB)->Unit(benchmark::kMillisecond);

// 1 MB of distinct links ("a0.com a1.com …"): every link is new to the duplicate test.
void BM_AnalyseDistinctLinks1MB(benchmark::State& state) {
    QString text;
    text.reserve(1 << 20);
    for (int i = 0; text.size() < (1 << 20) - 16; ++i)
        text += QStringLiteral("a%1.com ").arg(i);
    // Lives outside the loop because the last count is reported as a counter, which shows beside
    // the time how many links were found.
    qsizetype links = 0;
    for (auto _ : state)
        links = ScamRules::analyse(text).urls().size();
    state.counters["links"] = double(links);
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_AnalyseDistinctLinks1MB)->Unit(benchmark::kMillisecond);

void BM_Sha256SingleCore(benchmark::State& state) {
    // At 64 MiB a pass, setting up and finishing the digest weigh next to nothing against the
    // hashing.
    const QByteArray data(64 << 20, 'x');
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    for (auto _ : state)
        EVP_Digest(data.constData(), size_t(data.size()), digest, &size, EVP_sha256(), nullptr);
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_Sha256SingleCore)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
