/*
 * Builds the service addresses from the settings, checks the in-memory session before authorised
 * calls, and carries each request to its outcome. A request is moved into one of two coroutines,
 * which owns it, sends it, waits for it across frames and hands it to ProcessRequest, where the
 * success or the failure callback is chosen. OnEnable has to run before an address is used, so the
 * constructor calls it. The coroutines are static and hold no router, only the request and its
 * callbacks.
 */
#include "api/QuorrixAPIRouter.h"

#include <algorithm>
#include <cctype>

#include "api/PlatformNotSupportedError.h"
#include "common/RoutineHelper.h"
#include "engine/core/Log.h"
#include "engine/net/PercentEncoding.h"

namespace quorrix {
namespace {

// An empty key fails on its size. The lambda takes unsigned char because std::isalnum is undefined
// for negative values, which a plain char can hold.
bool IsFileStoreKey(const std::string& key) {
    return key.size() == 22 &&
           std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// The order of the tests decides the text: a network error wins over a body, and "Bad Gateway" is
// looked for before the JSON parse, since a gateway answers with a page of its own. A 500 with an
// empty body gives num "500" and text "Unknown error".
ErrorResponse FailureOf(const engine::WebRequest& request) {
    const std::string status = std::to_string(request.ResponseCode());
    ErrorResponse error;
    error.type = "error";
    error.num = status;
    const std::string& body = request.Text();
    if (request.IsNetworkError()) {
        error.text = "Error[" + status + "]: " + request.Error();
    } else if (body.empty()) {
        error.text = "Unknown error";
    } else if (body.find("Bad Gateway") != std::string::npos) {
        error.text = "Bad Gateway";
    } else if (auto parsed = engine::FromJson<ErrorResponse>(body)) {
        // The parsed record replaces the whole error, including the type and num set above, so
        // from here the status is whatever the body carries.
        error = *parsed;
    } else {
        error.text = "Interpretation error, please try again.";
    }
    return error;
}

}  // namespace

QuorrixAPIRouter::QuorrixAPIRouter(QuorrixAPISettings settings) : settings_(std::move(settings)) { OnEnable(); }

void QuorrixAPIRouter::OnEnable() {
    const bool test = settings_.backend == BackendSetting::Test;
    const std::string& key = test ? settings_.fileStoreKeyTest : settings_.fileStoreKeyProduction;
    // A bad key only warns, because it enters nothing but the upload address; the other requests
    // work without it.
    if (!IsFileStoreKey(key)) {
        engine::Log::Warning(std::string("The file-store key of the ") + (test ? "Test" : "Production") +
                             " backend is missing or not 22 letters and digits; uploads will be refused");
    }
    if (settings_.domain.empty()) engine::Log::Warning("The API site host (domain) is not set");
    // The key is encoded because one that failed the check above is still used here and may hold
    // characters that would break the query.
    filestackUploadURL_ = "https://" + settings_.fileStoreHost + "/api/store/S3?key=" + engine::PercentEncode(key);
    // No slash is added between the parts, so domain and apiPath must each end with one. With
    // Test, domain "host/" and the default apiPath, fullPath_ is the scheme followed by
    // "test.host/wp-json/qrxapi/".
    kelvoqPath_ = "https://" + std::string(test ? "test." : "") + settings_.domain;
    fullPath_ = kelvoqPath_ + settings_.apiPath;
}

// Looks only at whether a session is held; the token itself is not examined. The callback runs
// before this method returns.
bool QuorrixAPIRouter::ValidateLogin(const FailureCallback& onFailure) const {
    if (loggedUser_) return true;
    if (onFailure) {
        ErrorResponse expired;
        expired.text = "Authorization token expired, please try to log in again.";
        onFailure(expired);
    }
    return false;
}

// The order of the branches matters: Android compilers also define __linux__, and iOS builds also
// define __APPLE__, so the narrower test comes first in both cases.
std::string QuorrixAPIRouter::GetCurrentDevice() {
#if defined(__ANDROID__)
    return "android";
#elif defined(__APPLE__) && defined(__ENVIRONMENT_IPHONE_OS_VERSION_MIN_REQUIRED__)
    return "ios";
#elif defined(__APPLE__)
    return "desktop-macOS";
#elif defined(_WIN32)
    return "desktop-windows";
#elif defined(__linux__)
    return "desktop-linux";
#else
    throw PlatformNotSupportedError("Platform is not recognized");
#endif
}

// Turns the exception into a failure callback and an empty result, so a caller has nothing left to
// report and simply returns.
std::optional<std::string> QuorrixAPIRouter::DeviceOrFailure(const FailureCallback& onFailure) {
    try {
        return GetCurrentDevice();
    } catch (const PlatformNotSupportedError& unknown) {
        ErrorResponse error;
        error.text = unknown.what();
        if (onFailure) onFailure(error);
        return std::nullopt;
    }
}

bool QuorrixAPIRouter::Authorise(engine::WebRequest& request, const FailureCallback& onFailure) const {
    if (!ValidateLogin(onFailure)) return false;
    // The dereference relies on ValidateLogin having returned true, which it does only when
    // loggedUser_ holds a value.
    request.SetRequestHeader("Authorization", "Bearer " + loggedUser_->token);
    return true;
}

void QuorrixAPIRouter::SendAuthorised(std::unique_ptr<engine::WebRequest> request, FailureCallback onFailure,
                                      SuccessCallback onSuccess) {
    // On refusal the request is destroyed unsent, and onFailure has already been called.
    if (!Authorise(*request, onFailure)) return;
    Start(std::move(request), std::move(onFailure), std::move(onSuccess));
}

void QuorrixAPIRouter::Start(std::unique_ptr<engine::WebRequest> request, FailureCallback onFailure,
                             SuccessCallback onSuccess) {
    RoutineHelper::StartRoutine(PromiseRoutine(std::move(request), std::move(onFailure), std::move(onSuccess)));
}

// The parameters are taken by value so that they live in the coroutine frame; references would
// dangle once Start has returned and the routine is still waiting.
engine::Routine QuorrixAPIRouter::PromiseRoutine(std::unique_ptr<engine::WebRequest> request,
                                                 FailureCallback onFailure, SuccessCallback onSuccess) {
    request->Send();
    // The wait condition only observes the request through this pointer; ownership stays in the
    // frame, which outlives the wait.
    engine::WebRequest* sent = request.get();
    co_await engine::WaitUntil{[sent] { return sent->IsDone(); }};
    ProcessRequest(*request, onFailure, onSuccess);
}

// The member pointer progress selects the upload or the download share, so one loop serves both
// directions.
engine::Routine QuorrixAPIRouter::PromiseLoadingRoutine(std::unique_ptr<engine::WebRequest> request,
                                                        ProgressOf progress, ProgressCallback onProgress, FailureCallback onFailure,
                                                        SuccessCallback onSuccess) {
    request->Send();
    while (!request->IsDone()) {
        // Progress is told only while the request is unfinished. The final value may never arrive,
        // so completion must be taken from the success or failure callback.
        if (onProgress) onProgress(((*request).*progress)());
        co_await engine::NextFrame{};
    }
    ProcessRequest(*request, onFailure, onSuccess);
}

void QuorrixAPIRouter::ProcessRequest(const engine::WebRequest& request, const FailureCallback& onFailure,
                                      const SuccessCallback& onSuccess) {
    if (!request.IsHttpError() && !request.IsNetworkError()) {
        if (onSuccess) onSuccess(request);
        return;
    }
    ErrorResponse error = FailureOf(request);
    engine::Log::Warning("Request Error[" + std::to_string(request.ResponseCode()) + "]: " + request.Error() +
                         "\nText: " + request.Text());
    if (onFailure) onFailure(error);
}

// Needs no session, and ignores the body: an answer without an HTTP or network error counts as
// connected.
void QuorrixAPIRouter::SendConnectionTest(std::function<void()> isConnected, FailureCallback isDisconnected) {
    Start(engine::WebRequest::Get(fullPath_ + "v2/"), std::move(isDisconnected),
          [isConnected = std::move(isConnected)](const engine::WebRequest&) {
              if (isConnected) isConnected();
          });
}

// Takes a complete address, and sends no bearer header with it.
void QuorrixAPIRouter::DownloadRequest(const std::string& url, ProgressCallback onProgress,
                                       FailureCallback onFailure, SuccessCallback onSuccess) {
    RoutineHelper::StartRoutine(PromiseLoadingRoutine(engine::WebRequest::Get(url), &engine::WebRequest::DownloadProgress,
                                                      std::move(onProgress),
                                                      std::move(onFailure), std::move(onSuccess)));
}

void QuorrixAPIRouter::OpenSitePage(const std::string& path) const { openBrowser_(kelvoqPath_ + path); }

void QuorrixAPIRouter::OpenMyProfileURL() const { OpenSitePage(myProfileLink); }
void QuorrixAPIRouter::OpenMySubscriptionsURL() const {
    // A subscription number of 42 gives the path "my-account/view-subscription/42/".
    OpenSitePage(std::string(mySubscriptionLink) + settings_.subscriptionNumber + "/");
}
void QuorrixAPIRouter::OpenMyTransactionsURL() const { OpenSitePage(myTransactionsLink); }
void QuorrixAPIRouter::OpenPaymentMethodURL() const { OpenSitePage(paymentMethodLink); }
void QuorrixAPIRouter::OpenBillingAddressURL() const { OpenSitePage(billingAddressLink); }
void QuorrixAPIRouter::OpenLearnURL() const { OpenSitePage(learnLink); }

}  // namespace quorrix
