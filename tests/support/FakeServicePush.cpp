// The fake service's pushes: the tokens accounts registered, the pushes a created scene queues, and the
// thread that publishes them to the broker when they are due.
#include <ctime>

#include "tests/support/FakeService.h"

namespace testing_support {
namespace {

// Seconds from a scene's creation to its two pushes: far enough apart for the first banner to have gone.
constexpr auto kUploadCompletedAfter = std::chrono::seconds(1);
// Counted from the same moment as the constant above, so the second push comes due 8 seconds after
// the first.
constexpr auto kPreviewReadyAfter = std::chrono::seconds(9);

// The text is always 19 characters plus the terminator, so the 32-byte buffer has room to spare.
std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

}  // namespace

void FakeService::SetPushBroker(std::string address, std::string user, std::string password) {
    std::lock_guard lock(mutex_);
    // A later call replaces the broker for pushes not yet sent.
    publisher_.emplace(std::move(address), std::move(user), std::move(password));
    // The sending thread starts with the first broker and is kept for later ones, since assigning
    // over a joinable std::thread terminates the program.
    if (!pushThread_.joinable()) pushThread_ = std::thread([this] { SendQueuedPushes(); });
}

std::optional<std::string> FakeService::PushTokenOf(const std::string& username) const {
    std::lock_guard lock(mutex_);
    const auto found = pushTokens_.find(username);
    if (found == pushTokens_.end()) return std::nullopt;
    return found->second;
}

// Records the push under the account even when it returns false for want of a broker or a token.
// The publisher and token are copied under the lock and used after it is released, so publishing
// does not hold up other users of mutex_.
bool FakeService::Push(const std::string& username, std::map<std::string, std::string> data) {
    std::optional<PushPublisher> publisher;
    std::optional<std::string> token;
    {
        std::lock_guard lock(mutex_);
        // emplace keeps a "date" or "nid" the caller already put in.
        data.emplace("date", UtcNow());
        data.emplace("nid", "n" + std::to_string(nextId_++));
        pushed_[username].push_back(data);
        publisher = publisher_;
        if (const auto found = pushTokens_.find(username); found != pushTokens_.end()) token = found->second;
    }
    if (!publisher || !token) return false;
    return publisher->Publish("/devices/" + *token, PushPublisher::Payload(data));
}

// Takes no lock although it touches state the sending thread shares, so the caller must hold
// mutex_. Without a broker nothing is queued, and the scan's status is not advanced from here.
void FakeService::QueueScanPushes(const std::string& username, int scanId) {
    if (!publisher_) return;
    const std::string id = std::to_string(scanId);
    const auto now = std::chrono::steady_clock::now();
    const auto push = [&](const char* type, const char* headline, const char* body) {
        return std::map<std::string, std::string>{{"type_v3", type},
                                                  {"msg_title", headline},
                                                  {"body", body},
                                                  {"scan_id", id},
                                                  {"title", "Upload " + id},
                                                  {"quorrix_url", Url("/scan/" + id + "/")},
                                                  {"preview_img", Url("/images/" + id + ".png")}};
    };
    queuedPushes_.push_back({now + kUploadCompletedAfter, username,
                             push("upload_completed", "Upload completed", "Your video is being processed."), ""});
    // The last field is the status the scan takes on when this push is sent; the empty one above
    // leaves it alone.
    queuedPushes_.push_back({now + kPreviewReadyAfter, username,
                             push("preview_is_ready", "Preview is ready", "Your scan's preview is ready."), "completed"});
    pushQueued_.notify_all();
}

void FakeService::SendQueuedPushes() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queuedPushes_.empty()) {
            // A wake-up proves nothing by itself: the loop checks stopping_ and the queue again.
            pushQueued_.wait(lock);
            continue;
        }
        // Copied, because the wait releases the lock and the queue may change meanwhile.
        const auto due = queuedPushes_.front().due;
        if (std::chrono::steady_clock::now() < due) {
            pushQueued_.wait_until(lock, due);
            continue;
        }
        QueuedPush next = std::move(queuedPushes_.front());
        queuedPushes_.erase(queuedPushes_.begin());
        // The status changes before the push goes out, so a client that reacts by asking for the
        // scan already finds it completed.
        if (Scan* scan = FindScan(next.data["scan_id"]); scan && !next.statusAfter.empty()) scan->status = next.statusAfter;
        // Push locks mutex_ itself; the entry is already out of the queue, so it cannot be sent
        // twice.
        lock.unlock();
        Push(next.username, std::move(next.data));
        lock.lock();
    }
}

}  // namespace testing_support
