// The packet object against a bare DOM document on the same 4 KB packet: our
// parse, defaults and serialise beside the DOM library's own parse and
// serialise, alternating turns in one run. The counter "ours_over_dom" is the
// time ratio (aim: at most 3).
#include "addon_xmp.h"

#include <benchmark/benchmark.h>

#include <QDomDocument>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A packet of about 4 KB: the defaults, a few values of each shape and as
// many keywords as fill it up.
QByteArray MakePacket()
{
    CXmpAddon packet;
    double exposure = 0.5;
    packet.crsExposure(true, exposure);
    int rating = 3;
    packet.xmpRating(true, rating);
    xmpRational time{1, 125};
    packet.exifExposureTime(true, time);
    QString title = QStringLiteral("Benchmark");
    packet.dcTitle(true, title, QStringLiteral("x-default"));
    QList<int> iso{100};
    packet.exifISOSpeedRatings(true, iso);
    packet.checkAndSetDefaults();
    QList<QString> keywords;
    QByteArray bytes = packet.serializeToBuffer(true);
    while (bytes.size() < 4096) {
        keywords << QStringLiteral("keyword %1").arg(keywords.size());
        packet.dcSubject(true, keywords);
        bytes = packet.serializeToBuffer(true);
    }
    return bytes;
}

void XmpPacketAgainstDom(benchmark::State& state)
{
    const QByteArray packetBytes = MakePacket();
    double oursTime = 0, domTime = 0;
    double oursBest = 1e9, domBest = 1e9;
    bool oursFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const auto start = Clock::now();
            QByteArray out;
            if (oursFirst == (turn == 0)) {
                CXmpAddon packet;
                if (!packet.parseFromBuffer(packetBytes))
                    state.SkipWithError("packet did not parse");
                packet.checkAndSetDefaults();
                out = packet.serializeToBuffer(true);
                const double took = Seconds(start);
                oursTime += took;
                oursBest = std::min(oursBest, took);
            } else {
                QDomDocument document;
                if (!document.setContent(packetBytes, false))
                    state.SkipWithError("DOM parse failed");
                out = document.toString(1).toUtf8();
                const double took = Seconds(start);
                domTime += took;
                domBest = std::min(domBest, took);
            }
            benchmark::DoNotOptimize(out.data());
        }
        oursFirst = !oursFirst;
    }
    state.counters["packet_bytes"] = packetBytes.size();
    state.counters["ours_over_dom"] = oursTime / domTime;
    // The best turn of each: on a loaded machine the mean carries the others' load.
    state.counters["best_ours_over_dom"] = oursBest / domBest;
}

} // namespace

BENCHMARK(XmpPacketAgainstDom)->Unit(benchmark::kMicrosecond)->Iterations(300);
