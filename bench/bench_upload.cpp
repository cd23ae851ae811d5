// One 50 MB video as a multipart upload to the fake service's file store over loopback HTTPS, beside the curl
// program's `-F` upload of the same file. The app's way reads the whole file into memory and sends one request:
// once in a loop that polls the client as fast as its sockets allow, once as the app does it, through the API
// client's upload routine with the shared client polled by the frame loop at 60 frames per second. Each prints
// its megabytes per second; the ratios are the app's over curl's.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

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
testing_support::FakeService* service = nullptr;
fs::path video;
double appRate = 0, framedRate = 0, curlRate = 0;
constexpr const char* kStoreKey = "FakeFileStoreKey000001";

std::string StoreUrl() { return service->Url(std::string("/api/store/S3?key=") + kStoreKey); }

using Clock = std::chrono::steady_clock;

// Megabytes per second over the timed part of the iterations.
void Rate(benchmark::State& state, double seconds, double& rate) {
    rate = static_cast<double>(kBytes) * static_cast<double>(state.iterations()) / 1e6 / seconds;
    state.counters["MB_per_second"] = rate;
}

void AppUpload(benchmark::State& state) {
    engine::WebClient client;
    client.SetCaBundle(service->CaBundle().string());
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto bytes = engine::RegularFile::Read(video.string());
        if (!bytes) throw std::runtime_error(bytes.error());
        engine::WebForm form;
        form.AddBinaryData("fileUpload", std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()), video.filename().string(),
                           "video/mp4");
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
    Rate(state, seconds, appRate);
}

void AppUploadInFrames(benchmark::State& state) {
    engine::Runtime runtime;
    engine::WebClient::Shared().SetCaBundle(service->CaBundle().string());
    quorrix::QuorrixAPISettings settings;
    settings.domain = service->Host() + "/";
    settings.fileStoreHost = service->Host();
    settings.fileStoreKeyProduction = kStoreKey;
    quorrix::QuorrixAPIRouter router(settings);
    constexpr auto kFrame = std::chrono::microseconds(16'667);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto bytes = engine::RegularFile::Read(video.string());
        if (!bytes) throw std::runtime_error(bytes.error());
        bool done = false;
        std::string failure;
        static_cast<void>(router.SendFilestackUploadRequest(
            video.filename().string(), "video/mp4", std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()), [](float) {},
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
    Rate(state, seconds, framedRate);
}

void CurlProgramUpload(benchmark::State& state) {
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
    Rate(state, seconds, curlRate);
}

BENCHMARK(AppUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(AppUploadInFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(CurlProgramUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (curlRate > 0) {
        std::printf("upload throughput over curl -F: polled as fast as the sockets allow %.2f, "
                    "in frames at 60 fps %.2f\n",
                    appRate / curlRate, framedRate / curlRate);
    }
    return 0;
}
