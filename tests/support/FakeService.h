#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/PushPublisher.h"
#include "tests/support/ReceivedRequest.h"
#include "tests/support/TestCertificate.h"

namespace testing_support {

// The service's stand-in: a real HTTPS server on 127.0.0.1 on a free port, with the API routes under
// "/wp-json/qrxapi/", the file store's upload route "/api/store/S3?key=", file downloads, test routes
// that inject failures, and a record of every request it received.
//
// Test routes: "/test/small" (a short text), "/test/status/<code>?body=..&type=..", "/test/notjson",
// "/test/drop" (connection closed before any answer), "/test/short" (body shorter than announced),
// "/test/delay/<ms>", "/test/held" (half of a 64 KiB body, the rest after ReleaseHeldBody()),
// "/test/received" (what was received, as JSON).
class FakeService {
public:
    static constexpr std::string_view kApiPath = "/wp-json/qrxapi/";

    struct Account {
        int id = 0;
        std::string username, password, email, displayName, niceName, token;
    };

    struct Scan {
        int id = 0;
        int ownerId = 0;
        std::string title, description, status;
        bool isPublic = true, isDiscovered = true;
        int views = 0;
        std::vector<int> likedBy;
    };

    // How the next request to one path is answered instead of its route.
    struct Injection {
        // Cut: the connection is closed once half of the request's body has come, and nothing answers.
        enum class Kind { Status, Drop, Short, Delay, Cut };
        Kind kind = Kind::Status;
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        int delayMilliseconds = 0;

        static Injection Status(int status, std::string body, std::string contentType = "application/json");
        static Injection Drop();
        static Injection Short();
        static Injection Delay(int milliseconds);
        static Injection Cut();
    };

    // On that port of 127.0.0.1, or a free one for 0.
    explicit FakeService(int port = 0);
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;
    ~FakeService();

    int Port() const { return port_; }
    // "localhost:<port>"; "test." before it reaches the same server.
    std::string Host() const;
    // "https://localhost:<port>" + path.
    std::string Url(std::string_view path) const;
    const std::filesystem::path& CaBundle() const { return certificate_.PemPath(); }

    // Seeded: the account "tester" with the password "tester-password" and scans for the feeds.
    Account AddAccount(const std::string& username, const std::string& password, const std::string& email);
    std::optional<Account> FindAccount(const std::string& username) const;
    std::vector<Scan> Scans() const;
    // Records per page of the two feeds (10 unless set).
    void SetPageSize(std::size_t size);
    // Public scans of that account with the given status, each with its own coloured 64 x 36 PNG preview at
    // "/images/<id>.png"; ids from 5001 up, highest newest.
    std::vector<int> AddFeedScans(const std::string& ownerName, int count, const std::string& status = "completed");
    // The preview PNG that AddFeedScans serves for scan `id`.
    static std::string PreviewOf(int id);
    void SetFileStoreKey(std::string key);
    // Files above it are refused with 413.
    void SetFileStoreLimit(std::size_t bytes);
    void ServeFile(std::string path, std::string content, std::string contentType);
    // What a GET of the path would be given, scan media included.
    std::optional<std::string> StoredFile(const std::string& path) const;
    // Forgets every stored and served file (long runs of big uploads).
    void ClearFiles();
    // The clip and video of every held scan that has none of its own ("/files/<id>.fbx", "/files/<id>.mp4");
    // until then a scan's clip is a few bytes of FBX header, and its video is missing.
    void SetScanMedia(std::string fbx, std::string video);

    // The next `times` requests to the path. A dropped request on a reused connection is retried once by
    // clients such as curl: drop it twice to fail it.
    void Inject(std::string path, Injection injection, int times = 1);
    void ClearInjections();
    void ReleaseHeldBody();
    std::vector<ReceivedRequest> Received() const;
    std::vector<ReceivedRequest> ReceivedAt(const std::string& path) const;
    void ClearReceived();

    // Pushes go to the broker from here on: to the token each account last registered, one connection per
    // push. A created scene queues "upload_completed", then "preview_is_ready", a few seconds apart; with the
    // second the scan has finished processing.
    void SetPushBroker(std::string address, std::string user, std::string password);
    std::optional<std::string> PushTokenOf(const std::string& username) const;
    // Publishes a push to the account's token and keeps it for the account's notifications list.
    bool Push(const std::string& username, std::map<std::string, std::string> data);

private:
    using Route = std::function<void(const ReceivedRequest&, httplib::Response&)>;
    struct StoredContent {
        std::string content;
        std::string contentType;
    };

    void Handle(const httplib::Request& request, httplib::Response& response, ReceivedRequest received);
    bool ApplyInjection(const httplib::Request& request, httplib::Response& response, const std::string& path);
    // Takes the path's next injection when it is a cut.
    bool TakeCut(const std::string& path);
    bool RunTestRoute(const httplib::Request& request, httplib::Response& response, const ReceivedRequest& received);
    bool ServeStoredFile(httplib::Response& response, const std::string& path);
    // Called with mutex_ held.
    const StoredContent* ScanMediaAt(const std::string& path) const;
    void AddApiRoutes();
    void AddFileStoreRoute();
    void Seed();
    void QueueScanPushes(const std::string& username, int scanId);
    void SendQueuedPushes();

    // Called with mutex_ held.
    const Account* Authorised(const ReceivedRequest& received, httplib::Response& response) const;
    Account& AddAccountLocked(const std::string& username, const std::string& password, const std::string& email);
    Scan* FindScan(const std::string& id);

    TestCertificate certificate_;
    httplib::SSLServer server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Route> routes_;  // (method, path)
    std::map<std::string, std::vector<Injection>> injections_;
    std::vector<ReceivedRequest> received_;
    std::vector<Account> accounts_;
    std::vector<Scan> scans_;
    std::map<std::string, StoredContent> files_;
    std::optional<StoredContent> scanClip_, scanVideo_;
    std::condition_variable heldBodyReleased_;
    bool heldBodyReleasable_ = false;
    std::string fileStoreKey_ = "FakeFileStoreKey000001";
    std::size_t fileStoreLimit_ = std::size_t{1} << 31;
    int nextId_ = 100;
    std::size_t pageSize_ = 10;
    int nextFeedScan_ = 5001;

    struct QueuedPush {
        std::chrono::steady_clock::time_point due;
        std::string username;
        std::map<std::string, std::string> data;
        // The scan's status once the push has gone; empty to leave it.
        std::string statusAfter;
    };
    std::optional<PushPublisher> publisher_;
    std::map<std::string, std::string> pushTokens_;  // username -> token
    std::map<std::string, std::vector<std::map<std::string, std::string>>> pushed_;  // username -> pushes
    std::vector<QueuedPush> queuedPushes_;
    std::condition_variable pushQueued_;
    bool stopping_ = false;
    std::thread pushThread_;
};

}  // namespace testing_support
