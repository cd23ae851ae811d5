// One 50 MB video as a multipart upload to the fake service's file store over loopback HTTPS, beside the curl
// program's `-F` upload of the same file. The app's way reads the whole file into memory and sends one request:
// once in a loop that polls the client as fast as its sockets allow, once as the app does it, through the API
// client's upload routine with the shared client polled by the frame loop at 60 frames per second. The three run
// in interleaved rounds, each on a fresh connection, so that a change of the machine's load hits them alike; each
// prints its megabytes per second, and the ratios (the app's over curl's in the same round) are given as medians.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>

#include "api/QuorrixAPIRouter.h"
#include "engine/core/RegularFile.h"
#include "engine/net/WebClient.h"
#include "engine/net/WebRequest.h"
#include "engine/os/ProcessLauncher.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/FakeService.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBytes = 50u * 1000u * 1000u;
constexpr int kRounds = 5;
testing_support::FakeService* service = nullptr;
fs::path video;
constexpr const char* kStoreKey = "FakeFileStoreKey000001";

// Megabytes per second of each way, by round.
struct Rates {
    std::array<double, kRounds> app{}, framed{}, curl{};
};
Rates rates;

std::string StoreUrl() { return service->Url(std::string("/api/store/S3?key=") + kStoreKey); }

using Clock = std::chrono::steady_clock;

// Megabytes per second over the timed part of the iterations, and the milliseconds an upload spent reading the
// file before its first byte went out.
void Rate(benchmark::State& state, double seconds, double& rate, double readSeconds = 0) {
    const auto iterations = static_cast<double>(state.iterations());
    rate = static_cast<double>(kBytes) * iterations / 1e6 / seconds;
    state.counters["MB_per_second"] = rate;
    if (readSeconds > 0) state.counters["read_ms"] = readSeconds * 1e3 / iterations;
}

// The whole file in memory, as the app reads it before its upload.
std::string ReadVideo(double& readSeconds) {
    const auto start = Clock::now();
    auto bytes = engine::RegularFile::ReadString(video.string());
    if (!bytes) throw std::runtime_error(bytes.error());
    readSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    return std::move(*bytes);
}

void AppUpload(benchmark::State& state, double& rate) {
    double seconds = 0, readSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine::WebClient client;
        client.SetCaBundle(service->CaBundle().string());
        engine::WebForm form;
        form.AddBinaryData("fileUpload", ReadVideo(readSeconds), video.filename().string(), "video/mp4");
        auto request = engine::WebRequest::Post(StoreUrl(), std::move(form));
        request->Send(client);
        while (!request->IsDone()) {
            client.Poll();
            if (!request->IsDone()) client.WaitForActivity(std::chrono::milliseconds(5));
        }
        if (request->ResponseCode() != 200) throw std::runtime_error("upload failed: " + request->Error());
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        service->ClearFiles();
        state.ResumeTiming();
    }
    Rate(state, seconds, rate, readSeconds);
}

void AppUploadInFrames(benchmark::State& state, double& rate) {
    engine::Runtime runtime;
    engine::WebClient::Shared().SetCaBundle(service->CaBundle().string());
    quorrix::QuorrixAPISettings settings;
    settings.domain = service->Host() + "/";
    settings.fileStoreHost = service->Host();
    settings.fileStoreKeyProduction = kStoreKey;
    quorrix::QuorrixAPIRouter router(settings);
    constexpr auto kFrame = std::chrono::microseconds(16'667);
    double seconds = 0, readSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        bool done = false;
        std::string failure;
        static_cast<void>(router.SendFilestackUploadRequest(
            video.filename().string(), "video/mp4", ReadVideo(readSeconds), [](float) {},
            [&](const quorrix::ErrorResponse& error) {
                failure = error.Text().empty() ? "no answer" : error.Text();
                done = true;
            },
            [&](const engine::WebRequest&) { done = true; }));
        auto next = Clock::now();
        while (!done) {
            runtime.RunFrame(std::chrono::duration<double>(kFrame).count());
            next += kFrame;
            std::this_thread::sleep_until(next);
        }
        if (!failure.empty()) throw std::runtime_error("upload failed: " + failure);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        service->ClearFiles();
        state.ResumeTiming();
    }
    Rate(state, seconds, rate, readSeconds);
}

void CurlProgramUpload(benchmark::State& state, double& rate) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto run = engine::ProcessLauncher::Run(
            "curl", {"--silent", "--show-error", "--fail", "--output", "/dev/null", "--cacert",
                     service->CaBundle().string(), "-F", "fileUpload=@" + video.string() + ";type=video/mp4",
                     StoreUrl()},
            fs::temp_directory_path());
        if (!run || !run->succeeded()) throw std::runtime_error("curl failed: " + (run ? run->outputTail : run.error()));
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        service->ClearFiles();
        state.ResumeTiming();
    }
    Rate(state, seconds, rate);
}

void RegisterRounds() {
    for (int round = 0; round < kRounds; ++round) {
        const std::string suffix = "/round:" + std::to_string(round + 1);
        for (auto [name, way, rate] : {std::tuple{"AppUpload", &AppUpload, &rates.app[round]},
                                       std::tuple{"AppUploadInFrames", &AppUploadInFrames, &rates.framed[round]},
                                       std::tuple{"CurlProgramUpload", &CurlProgramUpload, &rates.curl[round]}}) {
            benchmark::RegisterBenchmark((name + suffix).c_str(), way, std::ref(*rate))
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
        }
    }
}

// The median over the rounds of one way's rate over curl's in the same round, with the lowest and highest;
// nothing for a way a filter left out.
void PrintRatio(const char* way, const std::array<double, kRounds>& rate) {
    const auto measured = [](const std::array<double, kRounds>& values) {
        return std::all_of(values.begin(), values.end(), [](double value) { return value > 0; });
    };
    if (!measured(rate) || !measured(rates.curl)) return;
    std::array<double, kRounds> ratios{};
    for (int round = 0; round < kRounds; ++round) ratios[round] = rate[round] / rates.curl[round];
    std::sort(ratios.begin(), ratios.end());
    std::printf("%s over curl -F: median %.2f (%.2f to %.2f over %d rounds)\n", way, ratios[kRounds / 2], ratios.front(),
                ratios.back(), kRounds);
}

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    testing_support::TempFolder folder;
    video = folder.path() / "upload.mp4";
    {
        std::string content(kBytes, '\0');
        std::mt19937 random(7);
        for (char& c : content) c = static_cast<char>(random());
        std::ofstream(video, std::ios::binary) << content;
    }
    auto fake = std::make_unique<testing_support::FakeService>();
    service = fake.get();
    RegisterRounds();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatio("upload throughput polled as fast as the sockets allow", rates.app);
    PrintRatio("upload throughput in frames at 60 fps", rates.framed);
    return 0;
}
