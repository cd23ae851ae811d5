// 1,000 small HTTPS GETs against the fake service: through the frame-polled client (one multi handle,
// polled back to back and sleeping on its sockets in between), beside curl's easy interface in a loop.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/net/WebClient.h"
#include "engine/net/WebRequest.h"
#include "tests/support/FakeService.h"

namespace {

constexpr int kRequests = 1000;
// Borrowed from the unique_ptr in main, which sets it before the benchmarks run and keeps the
// service alive until after Shutdown. Both benchmarks dereference it without a check.
testing_support::FakeService* service = nullptr;

// Curl takes a return value smaller than the bytes offered as a write error and aborts the
// transfer, so the full size is reported. Without a callback the bodies would go to stdout.
std::size_t Discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

void FramePolledClient(benchmark::State& state) {
    engine::WebClient client;
    client.SetCaBundle(service->CaBundle().string());
    const std::string url = service->Url("/test/small");
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            auto request = engine::WebRequest::Get(url);
            request->Send(client);
            // One request is in flight at a time. The second IsDone check skips the wait when this
            // Poll has just finished the request; otherwise each GET could add up to 5 ms of idle
            // time, or 5 s over the 1,000.
            while (!request->IsDone()) {
                client.Poll();
                if (!request->IsDone()) client.WaitForActivity(std::chrono::milliseconds(5));
            }
            if (request->ResponseCode() != 200) throw std::runtime_error("frame-polled GET failed");
        }
    }
    // The counter is multiplied by the iterations and divided by the time: 4 iterations in 2 s
    // give 2,000 requests per second. UseRealTime makes that wall time, so the sleeps on the
    // sockets count.
    state.counters["requests_per_second"] =
        benchmark::Counter(kRequests, benchmark::Counter::kIsIterationInvariantRate);
}

void CurlEasyLoop(benchmark::State& state) {
    // The one handle serves all the GETs, so curl can keep the connection open and spare later
    // requests a new TLS handshake.
    CURL* easy = curl_easy_init();
    const std::string url = service->Url("/test/small");
    const std::string bundle = service->CaBundle().string();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CAINFO, bundle.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            if (curl_easy_perform(easy) != CURLE_OK) throw std::runtime_error("easy GET failed");
        }
    }
    curl_easy_cleanup(easy);
    state.counters["requests_per_second"] =
        benchmark::Counter(kRequests, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(FramePolledClient)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CurlEasyLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Curl's global setup comes before the service and the clients exist, so that nothing is using
    // curl while it runs.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    auto fake = std::make_unique<testing_support::FakeService>();
    service = fake.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
