// The API routes of the fake service, the file store's upload route and the seeded data.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/render/ImageCodec.h"
#include "tests/support/FakeService.h"

namespace testing_support {
namespace {

using nlohmann::json;

// A 1x1 PNG for the preview images.
const std::string kPreviewPng(
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\rIDATx\x9c"
    "c\xf8\xcf\xc0\xf0\x1f\0\x05\0\x01\xff\x89\x99=\x1d\0\0\0\0IEND\xae" "B`\x82",
    69);

// The generator is shared by all calls and has no lock of its own; the account and upload code
// calls it with mutex_ held, or from Seed before the server thread starts. Since 16 divides the
// generator's range evenly, each digit is equally likely.
std::string RandomHex(std::size_t length) {
    static std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += kHex[generator() % 16];
    return text;
}

// dump() throws on text that isn't UTF-8, so titles and names taken from a request have to be
// UTF-8 to be sent back.
void Reply(httplib::Response& response, const json& body, int status = 200) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

// The status goes out twice, as the HTTP status and as text in "data": a 403 carries "data":"403".
void ReplyError(httplib::Response& response, int status, const std::string& code, const std::string& message) {
    Reply(response, {{"code", code}, {"message", message}, {"data", std::to_string(status)}}, status);
}

// Both login and registration answer with this. The token is the one that Authorised expects after
// "Bearer " in later requests.
json UserInfoOf(const FakeService::Account& account) {
    return {{"token", account.token},
            {"user_email", account.email},
            {"user_nicename", account.niceName},
            {"user_display_name", account.displayName},
            {"user_id", account.id}};
}

bool LikedBy(const FakeService::Scan& scan, int accountId) {
    return std::find(scan.likedBy.begin(), scan.likedBy.end(), accountId) != scan.likedBy.end();
}

// Pages count from 1. Text that stoi can't read or that doesn't fit an int throws and gives page
// 1, and zero or a negative number is raised to 1, which Page relies on.
int PageOf(const ReceivedRequest& received) {
    try {
        return std::max(1, std::stoi(received.QueryValue("paged")));
    } catch (const std::exception&) {
        return 1;
    }
}

// Needs a page of 1 or more, as page - 1 is made unsigned. With 25 items and 10 per page, page 3
// covers 20 up to 25 and gives five items, while page 4 would start at 30 and gives an empty list.
template <typename Item>
std::vector<Item> Page(const std::vector<Item>& items, int page, std::size_t pageSize) {
    std::size_t first = static_cast<std::size_t>(page - 1) * pageSize;
    if (first >= items.size()) return {};
    std::size_t last = std::min(items.size(), first + pageSize);
    return {items.begin() + static_cast<std::ptrdiff_t>(first), items.begin() + static_cast<std::ptrdiff_t>(last)};
}

// For the answers that carry a yes or no as text; the is_liked fields use the numbers 1 and 0
// instead.
std::string Flag(bool value) { return value ? "1" : "0"; }

}  // namespace

// Called by the constructor before the server thread exists, which is why it can use
// AddAccountLocked without holding the lock.
void FakeService::Seed() {
    Account& testerAccount = AddAccountLocked("tester", "tester-password", "tester@example.com");
    testerAccount.displayName = "Test User";
    // A copy, because adding the next account may move the accounts_ storage and leave the
    // reference dangling.
    const Account tester = testerAccount;
    Account& dancerAccount = AddAccountLocked("dancer", "dancer-password", "dancer@example.com");
    dancerAccount.displayName = "Dancer";
    const Account dancer = dancerAccount;
    const char* statuses[] = {"completed", "processing", "failed", "need_pay_upload"};
    // Ids 1001 to 1012 mix the four statuses with public (even i) and discovered (every third).
    // Only i = 0 is completed, public and discovered at once, so of these just scan 1001 shows in
    // the explore feed.
    for (int i = 0; i < 12; ++i) {
        scans_.push_back({1001 + i, tester.id, "My scan " + std::to_string(i + 1), "", statuses[i % 4], i % 2 == 0,
                          i % 3 == 0, 10 * i, {}});
    }
    // Ids 1101 to 1125 all show in the explore feed, which with 1001 makes 26 scans: pages of 10,
    // 10 and 6. The views run 0, 37, 74, 10 and so on, so sorting by views gives another order
    // than sorting by id. The tester likes every fifth, five in all, for the favourites filter.
    for (int i = 0; i < 25; ++i) {
        scans_.push_back({1101 + i, dancer.id, "Dance " + std::to_string(i + 1), "A dance", "completed", true, true,
                          (i * 37) % 101, i % 5 == 0 ? std::vector<int>{tester.id} : std::vector<int>{}});
    }
    for (const Scan& scan : scans_) files_["/images/" + std::to_string(scan.id) + ".png"] = {kPreviewPng, "image/png"};
    // Every scan's clip, until SetScanMedia gives a real one.
    scanClip_ = StoredContent{"; FBX 7.4.0 project file\n", "application/octet-stream"};
}

// A size of 0 would make every page empty, so it is raised to 1.
void FakeService::SetPageSize(std::size_t size) {
    std::lock_guard lock(mutex_);
    pageSize_ = std::max<std::size_t>(1, size);
}

// The colour depends on the id alone, so a test can work out the expected picture again. Each
// channel lies between 60 and 249 and fits a byte; id 5001 gives 63, 87, 241. None of the factors
// shares a divisor with 190, so 190 ids in a row all differ in colour.
std::string FakeService::PreviewOf(int id) {
    engine::Image image(64, 36);
    const glm::u8vec4 colour{static_cast<std::uint8_t>(60 + (id * 53) % 190), static_cast<std::uint8_t>(60 + (id * 97) % 190),
                             static_cast<std::uint8_t>(60 + (id * 31) % 190), 255};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) image.SetPixel(x, y, colour);
    const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(image);
    return {png.begin(), png.end()};
}

// An unknown owner name leaves the owner id at 0, which no account has, since account ids start at
// 7; the explore feed then shows an empty user name. The ids are returned in rising order, so the
// newest scan is the last.
std::vector<int> FakeService::AddFeedScans(const std::string& ownerName, int count, const std::string& status) {
    std::lock_guard lock(mutex_);
    int ownerId = 0;
    for (const Account& account : accounts_)
        if (account.username == ownerName) ownerId = account.id;
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) {
        const int id = nextFeedScan_++;
        // Public and discovered, so with the status "completed" the scan appears in the explore
        // feed; any other status keeps it out.
        scans_.push_back({id, ownerId, "Feed scan " + std::to_string(id), "", status, true, true, id % 97, {}});
        files_["/images/" + std::to_string(id) + ".png"] = {PreviewOf(id), "image/png"};
        ids.push_back(id);
    }
    return ids;
}

FakeService::Account FakeService::AddAccount(const std::string& username, const std::string& password,
                                             const std::string& email) {
    std::lock_guard lock(mutex_);
    return AddAccountLocked(username, password, email);
}

// Ids follow from the number of accounts: the first gets 7, the second 8. They stay unique only as
// long as accounts are not removed. The username also serves as display name and nice name.
// Duplicate names are not checked here, and the returned reference holds only until the next
// account is added.
FakeService::Account& FakeService::AddAccountLocked(const std::string& username, const std::string& password,
                                                    const std::string& email) {
    Account account{static_cast<int>(accounts_.size()) + 7, username, password, email, username, username,
                    "fake." + RandomHex(32)};
    accounts_.push_back(std::move(account));
    return accounts_.back();
}

// Returns a copy, which stays usable after the lock is released and more accounts are added;
// changes to it don't reach the service.
std::optional<FakeService::Account> FakeService::FindAccount(const std::string& username) const {
    std::lock_guard lock(mutex_);
    for (const Account& account : accounts_) {
        if (account.username == username) return account;
    }
    return std::nullopt;
}

std::vector<FakeService::Scan> FakeService::Scans() const {
    std::lock_guard lock(mutex_);
    return scans_;
}

// On failure the 403 is already written, so a caller only has to return. The pointer leads into
// accounts_ and must not be kept past the lock or past adding an account.
const FakeService::Account* FakeService::Authorised(const ReceivedRequest& received,
                                                    httplib::Response& response) const {
    std::string header = received.Header("authorization");
    for (const Account& account : accounts_) {
        if (header == "Bearer " + account.token) return &account;
    }
    ReplyError(response, 403, "jwt_auth_invalid_token", "Expired token");
    return nullptr;
}

// Ids are compared as text, so an empty or malformed id simply finds no scan and nothing has to be
// parsed. The caller holds mutex_, and the pointer is good until scans_ is changed.
FakeService::Scan* FakeService::FindScan(const std::string& id) {
    auto found = std::find_if(scans_.begin(), scans_.end(),
                              [&](const Scan& scan) { return std::to_string(scan.id) == id; });
    return found == scans_.end() ? nullptr : &*found;
}

// Fills routes_ with handlers keyed by method and full path. The local helpers wrap a handler's
// body in the checks it needs: authorised adds the account, and onScan adds the scan on top of
// that. Since Handle runs routes under the lock, a body works on the members directly and must use
// the variants that don't lock, such as AddAccountLocked.
void FakeService::AddApiRoutes() {
    auto api = [this](const std::string& method, const std::string& path, Route route) {
        routes_[{method, std::string(kApiPath) + path}] = std::move(route);
    };
    // Routes run with mutex_ held.
    auto authorised = [this](auto body) {
        // The body is captured by value because the handler lives on in routes_ after this
        // function's locals are gone.
        return [this, body](const ReceivedRequest& received, httplib::Response& response) {
            if (const Account* account = Authorised(received, response)) body(*account, received, response);
        };
    };
    // The token is checked before the scan is looked up, so a request without a valid token gets
    // 403 even for a scan that doesn't exist. idField is kept as a bare pointer, so it must be a
    // string literal or something else that lives as long as the route.
    auto onScan = [this, authorised](const char* idField, auto body) {
        return authorised([this, idField, body](const Account& account, const ReceivedRequest& received,
                                                httplib::Response& response) {
            Scan* scan = FindScan(received.Field(idField));
            if (scan == nullptr) return ReplyError(response, 404, "scan_not_found", "The scan does not exist.");
            body(account, *scan, received, response);
        });
    };
    auto done = [](httplib::Response& response) { Reply(response, {{"success", true}}); };

    // Needs no token. The link is built when the request comes, not when the route is added,
    // because port_ is not known until the constructor has bound the socket.
    api("GET", "v2/", [this](const ReceivedRequest&, httplib::Response& response) {
        Reply(response, {{"namespace", "qrxapi/v2"}, {"url", Url(std::string(kApiPath) + "v2")}});
    });

    // The "username" field may hold the username or the email. An unknown name and a wrong
    // password get the same answer.
    api("POST", "v2/token", [this](const ReceivedRequest& received, httplib::Response& response) {
        for (const Account& account : accounts_) {
            bool named = received.Field("username") == account.username || received.Field("username") == account.email;
            if (named && received.Field("password") == account.password) return Reply(response, UserInfoOf(account));
        }
        ReplyError(response, 403, "[jwt_auth] incorrect_password",
                   "The username or password you entered is incorrect.");
    });

    api("POST", "v1/register", [this](const ReceivedRequest& received, httplib::Response& response) {
        // The fields are checked in this order and the error names the first one that is empty:
        // with both email and password missing, it names the email.
        for (const char* field : {"username", "email", "password"}) {
            if (received.Field(field).empty()) {
                return ReplyError(response, 400, "rest_missing_callback_param",
                                  std::string("Missing parameter(s): ") + field);
            }
        }
        // Only the username has to be new; the email is not compared.
        for (const Account& account : accounts_) {
            if (account.username == received.Field("username")) {
                return ReplyError(response, 400, "existing_user_login", "Sorry, that username already exists!");
            }
        }
        Reply(response, UserInfoOf(AddAccountLocked(received.Field("username"), received.Field("password"),
                                                    received.Field("email"))));
    });

    // The "email" field may hold the email or the username. Only the answer depends on it: nothing
    // is sent and the password stays as it is.
    api("POST", "v1/resetpassword", [this](const ReceivedRequest& received, httplib::Response& response) {
        for (const Account& account : accounts_) {
            if (received.Field("email") == account.email || received.Field("email") == account.username) {
                return Reply(response, {{"message", "Password reset link has been sent to your registered email."}});
            }
        }
        ReplyError(response, 404, "invalid_email", "There is no account with that username or email address.");
    });

    api("GET", "v4/explore/", authorised([this](const Account& account, const ReceivedRequest& received,
                                                httplib::Response& response) {
        // Filters, sorts, then cuts out one page, in that order, so that page numbers count the
        // filtered list. The scans are copied, which leaves the order of scans_ alone.
        std::vector<Scan> listed;
        for (const Scan& scan : scans_) {
            if (!scan.isPublic || !scan.isDiscovered || scan.status != "completed") continue;
            // With "fav=1" only the scans liked by the asking account remain.
            if (received.QueryValue("fav") == "1" && !LikedBy(scan, account.id)) continue;
            listed.push_back(scan);
        }
        bool byViews = received.QueryValue("most") == "views";
        // Highest id first, or most views first. The sort is stable, so scans with equal views,
        // such as 1001 and 1101 with 0 each, keep their order from scans_ and don't change places
        // between pages.
        std::stable_sort(listed.begin(), listed.end(), [byViews](const Scan& a, const Scan& b) {
            return byViews ? a.views > b.views : a.id > b.id;
        });
        json page = json::array();
        for (const Scan& scan : Page(listed, PageOf(received), pageSize_)) {
            std::string owner;
            for (const Account& each : accounts_) {
                if (each.id == scan.ownerId) owner = each.displayName;
            }
            // Here views and likes are sent as text, but scan_id and is_liked as numbers; a
            // client's parser has to cope with both.
            page.push_back({{"scan_id", scan.id},
                            {"preview_img", Url("/images/" + std::to_string(scan.id) + ".png")},
                            {"title", scan.title},
                            {"user_name", owner},
                            {"views", std::to_string(scan.views)},
                            {"is_liked", LikedBy(scan, account.id) ? 1 : 0},
                            {"likes", std::to_string(scan.likedBy.size())}});
        }
        Reply(response, page);
    }));

    api("GET", "v4/user/previews", authorised([this](const Account& account, const ReceivedRequest& received,
                                                     httplib::Response& response) {
        std::vector<Scan> listed;
        for (const Scan& scan : scans_) {
            // The wanted statuses are query names of their own: "completed=1&failed=1" lists the
            // scans with either status. Without any such flag the list is empty. Private scans are
            // included, as the list is the account's own.
            if (scan.ownerId == account.id && received.QueryValue(scan.status) == "1") listed.push_back(scan);
        }
        std::sort(listed.begin(), listed.end(), [](const Scan& a, const Scan& b) { return a.id > b.id; });
        json page = json::array();
        for (const Scan& scan : Page(listed, PageOf(received), pageSize_)) {
            std::string id = std::to_string(scan.id);
            // The same id goes out in two forms, as the text "n1001" in nid and as the number 1001
            // in postID.
            page.push_back({{"nid", "n" + id},
                            {"title", scan.title},
                            {"date", "5 Mar 2024 3:07 pm"},
                            {"views", std::to_string(scan.views)},
                            {"likes", std::to_string(scan.likedBy.size())},
                            {"is_liked", LikedBy(scan, account.id) ? 1 : 0},
                            {"preview_img", Url("/images/" + id + ".png")},
                            {"postID", scan.id},
                            {"quorrix_url", Url("/scan/" + id + "/")},
                            {"status", scan.status}});
        }
        Reply(response, page);
    }));

    api("POST", "v2/downloadfile/", onScan("scan_id", [this](const Account&, Scan& scan, const ReceivedRequest&,
                                                            httplib::Response& response) {
        // Answers with a link, not the file. A GET of that link gives a file stored under that
        // path or else the clip that ScanMediaAt finds.
        std::string id = std::to_string(scan.id);
        Reply(response, {{"text", Url("/files/" + id + ".fbx")}, {"title", id + ".fbx"}});
    }));

    api("POST", "v2/deletescan/", onScan("scan_id", [this, done](const Account& account, Scan& scan,
                                                                const ReceivedRequest&, httplib::Response& response) {
        if (scan.ownerId != account.id) {
            return ReplyError(response, 403, "not_owner", "You can only delete your own scans.");
        }
        // Copied first, because scan is a reference into scans_ and erasing moves the elements it
        // refers to. For the same reason scan must not be used after the erase.
        int id = scan.id;
        std::erase_if(scans_, [id](const Scan& each) { return each.id == id; });
        done(response);
    }));

    api("GET", "v2/getviewersettings/", authorised([this](const Account& account, const ReceivedRequest& received,
                                                          httplib::Response& response) {
        // The id comes from the query here and not from a form field, so onScan doesn't fit and
        // the lookup is repeated.
        Scan* scan = FindScan(received.QueryValue("scan_id"));
        if (scan == nullptr) return ReplyError(response, 404, "scan_not_found", "The scan does not exist.");
        std::string id = std::to_string(scan->id);
        std::string page = Url("/scan/" + id + "/");
        // The links, counts, flags and texts follow the scan; the date, video size, frame values,
        // versions and related scans are the same for every scan. The related ids 1101 and 1102
        // are among the seeded scans.
        Reply(response, {{"video_url", Url("/files/" + id + ".mp4")},
                         {"fbx_url", Url("/files/" + id + ".fbx")},
                         {"views", std::to_string(scan->views)},
                         {"likes", std::to_string(scan->likedBy.size())},
                         {"is_author", Flag(scan->ownerId == account.id)},
                         {"is_public", Flag(scan->isPublic)},
                         {"is_discovered", Flag(scan->isDiscovered)},
                         {"title", scan->title},
                         {"description", scan->description},
                         {"url", page},
                         {"email_url", "mailto:?body=" + page},
                         {"date", "5 Mar 2024 3:07 pm"},
                         {"fps", "30"},
                         {"videowidth", "1280"},
                         {"videoheight", "720"},
                         {"framecount", "300"},
                         {"ai_version", "3.0.0"},
                         {"latest_ai_version", "3.1.0"},
                         {"related_scans", json::array({1101, 1102})},
                         {"is_liked", LikedBy(*scan, account.id) ? 1 : 0},
                         {"scan_id", scan->id}});
    }));

    // The id is in "scene_id" here, unlike the neighbouring routes. Each call flips the like, so
    // an account is in likedBy at most once, and is_scan_liked tells the state after the flip: on
    // a scan without likes the first call answers "1" for all three fields, and a second call by
    // the same account answers "0".
    api("POST", "v1/ratescan/", onScan("scene_id", [](const Account& account, Scan& scan, const ReceivedRequest&,
                                                      httplib::Response& response) {
        bool liked = LikedBy(scan, account.id);
        if (liked) {
            std::erase(scan.likedBy, account.id);
        } else {
            scan.likedBy.push_back(account.id);
        }
        std::string count = std::to_string(scan.likedBy.size());
        Reply(response, {{"likes_count", count}, {"scan_likes", count}, {"is_scan_liked", Flag(!liked)}});
    }));

    // Sets the value that was sent: "1" makes the scan public, and anything else, a missing field
    // included, makes it private.
    api("POST", "v2/accessupdate/", onScan("scan_id", [done](const Account&, Scan& scan,
                                                            const ReceivedRequest& received,
                                                            httplib::Response& response) {
        scan.isPublic = received.Field("public") == "1";
        done(response);
    }));

    // Flips the flag without reading a value, so sending the request twice brings back the first
    // state.
    api("POST", "v2/exploreupdate/", onScan("scan_id", [done](const Account&, Scan& scan, const ReceivedRequest&,
                                                             httplib::Response& response) {
        scan.isDiscovered = !scan.isDiscovered;
        done(response);
    }));

    // The new text comes in the field "text" and replaces the description whole; an empty text
    // clears it.
    api("POST", "v2/scanexerpt/", onScan("scan_id", [done](const Account&, Scan& scan, const ReceivedRequest& received,
                                                          httplib::Response& response) {
        scan.description = received.Field("text");
        done(response);
    }));

    api("POST", "v2/renamescan/", onScan("scan_id", [done](const Account&, Scan& scan, const ReceivedRequest& received,
                                                          httplib::Response& response) {
        scan.title = received.Field("title");
        done(response);
    }));

    // Only the token and the full name depend on the account, and this token is a label such as
    // "account-7", not the login token. The fixed times agree with the percentages: 4:30 left of
    // 5:00 is 30 seconds used, which is 10 percent, as is one minute of ten.
    api("GET", "v2/getuserdata", authorised([](const Account& account, const ReceivedRequest&,
                                               httplib::Response& response) {
        Reply(response, {{"token", "account-" + std::to_string(account.id)},
                         {"fullname", account.displayName},
                         {"user_plan_name", "Free"},
                         {"active_period", "Lifetime"},
                         {"remaining_upload", "00:04:30"},
                         {"available_upload", "00:05:00"},
                         {"uploads_percent", 10},
                         {"remaining_download", "00:09:00"},
                         {"available_download", "00:10:00"},
                         {"downloads_percent", 10},
                         {"addons", json::array()},
                         {"twitter_ouath_token", ""},
                         {"twitter_ouath_token_secret", ""}});
    }));

    api("POST", "v1/notificationtoken", authorised([this, done](const Account& account, const ReceivedRequest& received,
                                                                httplib::Response& response) {
        const std::string token = received.Field("token");
        if (token.empty()) return ReplyError(response, 400, "missing_token", "The token is empty.");
        // A device belongs to the account that registered it last.
        std::erase_if(pushTokens_, [&token](const auto& entry) { return entry.second == token; });
        // An account has one token at a time, so a new one replaces the old. If the tester
        // registers a token and the dancer then sends the same one, only the dancer's entry is
        // left.
        pushTokens_[account.username] = token;
        done(response);
    }));

    api("GET", "v3/notificationslist", authorised([this](const Account& account, const ReceivedRequest&,
                                                         httplib::Response& response) {
        json list = json::array();
        // Two fixed entries for every account, whoever asks; 1001 and 1005 are seeded scans with
        // the status "completed".
        for (int id : {1001, 1005}) {
            std::string scan = std::to_string(id);
            list.push_back({{"nid", "n" + scan},
                            {"msg_title", "Your scan is ready"},
                            {"body", "My scan finished processing."},
                            {"title", "My scan"},
                            {"date", "2024-03-05 15:07:00"},
                            {"type_v3", "preview_is_ready"},
                            {"quorrix_url", Url("/scan/" + scan + "/")},
                            {"scan_id", scan},
                            {"preview_title", "My scan"},
                            {"preview_img", Url("/images/" + scan + ".png")},
                            {"preview_img_orig", Url("/images/" + scan + ".png")}});
        }
        // Pushes kept for this account follow the fixed entries in the order they are held. The
        // lookup adds an empty list for an account that has none.
        for (const auto& pushed : pushed_[account.username]) list.push_back(pushed);
        Reply(response, list);
    }));

    api("POST", "v1/createscene", authorised([this, done](const Account& account, const ReceivedRequest& received,
                                                          httplib::Response& response) {
        // With exceptions turned off, text that isn't JSON gives a discarded value, which is not
        // an object and so ends in the 400 below instead of a throw.
        json record = json::parse(received.Field("fs"), nullptr, false);
        if (!record.is_object() || !record.contains("url")) {
            return ReplyError(response, 400, "invalid_fs", "The upload record is not valid.");
        }
        // Newer than every scan held, as the service's own ids are.
        int id = 1;
        // One above the highest id held: with only the seeded scans, up to 1125, the new one is
        // 1126. If no scans are left it is 1.
        for (const Scan& scan : scans_) id = std::max(id, scan.id + 1);
        // The flag is the word "True" here, where accessupdate takes "1". The scan starts as
        // processing and not discovered, so it stays out of the explore feed until both have
        // changed.
        scans_.push_back({id, account.id, record.value("filename", "Upload"), "", "processing",
                          received.Field("public") == "True", false, 0, {}});
        QueueScanPushes(account.username, scans_.back().id);
        done(response);
    }));
}

void FakeService::AddFileStoreRoute() {
    // Takes the key from the query instead of a bearer token, so no account is involved. The
    // checks run in the order key, part, size, and the first that fails decides the answer. The
    // route runs under the lock, so the key and the limit are read as they are.
    routes_[{"POST", "/api/store/S3"}] = [this](const ReceivedRequest& received, httplib::Response& response) {
        if (received.QueryValue("key") != fileStoreKey_) {
            return Reply(response, {{"error", "Invalid API key"}}, 403);
        }
        auto part = std::find_if(received.files.begin(), received.files.end(),
                                 [](const ReceivedRequest::File& file) { return file.name == "fileUpload"; });
        if (part == received.files.end()) return Reply(response, {{"error", "No file part \"fileUpload\""}}, 400);
        // A file of exactly the limit is accepted. The whole body has been read by now, so the
        // refusal comes after the upload and not during it.
        if (part->content.size() > fileStoreLimit_) return Reply(response, {{"error", "File too large"}}, 413);
        std::string handle = RandomHex(20);
        // The handle has no extension, so the path can't be taken for scan media, which needs a
        // dot. Once stored, the file is served by a plain GET of the url returned below, with the
        // content type of the upload.
        files_["/files/" + handle] = {part->content, part->contentType};
        Reply(response, {{"url", Url("/files/" + handle)},
                         {"size", part->content.size()},
                         {"type", part->contentType},
                         {"filename", part->fileName},
                         {"key", handle + "_" + part->fileName}});
    };
}

}  // namespace testing_support
