#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "api/BackendSetting.h"
#include "api/ErrorResponse.h"
#include "api/QuorrixAPISettings.h"
#include "api/UserData.h"
#include "api/UserInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"
#include "engine/os/UrlOpener.h"

namespace quorrix {

// The one client of the service's HTTP API and of the file store's upload endpoint: a shared settings
// object held by reference. It keeps the login session in memory, adds the bearer token to authorised
// requests, runs each request as a routine and ends it in exactly one of its two callbacks.
class QuorrixAPIRouter : public engine::Object {
public:
    using FailureCallback = std::function<void(const ErrorResponse&)>;
    // The response: body as Text() or Data(), valid only during the callback.
    using SuccessCallback = std::function<void(const engine::WebRequest&)>;
    using ProgressCallback = std::function<void(float)>;
    using BrowserOpener = std::function<void(const std::string& url)>;

    static constexpr const char* myProfileLink = "my-account/edit-account/";
    static constexpr const char* mySubscriptionLink = "my-account/view-subscription/";
    static constexpr const char* myTransactionsLink = "my-account/orders/";
    static constexpr const char* paymentMethodLink = "my-account/payment-methods/";
    static constexpr const char* billingAddressLink = "";
    static constexpr const char* learnLink = "learn/";

    explicit QuorrixAPIRouter(QuorrixAPISettings settings);

    // Derives the base addresses from the settings; runs when the object is made.
    void OnEnable();

    BackendSetting Backend() const { return settings_.backend; }
    const std::string& KelvoqPath() const { return kelvoqPath_; }
    const std::string& fullPath() const { return fullPath_; }
    // Carries the file-store key: never log it.
    const std::string& filestackUploadURL() const { return filestackUploadURL_; }

    const std::optional<UserInfo>& LoggedUser() const { return loggedUser_; }
    void SetLoggedUser(std::optional<UserInfo> user) { loggedUser_ = std::move(user); }
    const std::optional<UserData>& LoggedUserData() const { return loggedUserData_; }
    void SetLoggedUserData(std::optional<UserData> userData) { loggedUserData_ = std::move(userData); }

    // True with a session; otherwise onFailure gets the token-expired error at once.
    bool ValidateLogin(const FailureCallback& onFailure) const;
    // Throws PlatformNotSupportedError ("Platform is not recognized") on an unknown platform.
    static std::string GetCurrentDevice();

    void SendConnectionTest(std::function<void()> isConnected, FailureCallback isDisconnected);
    void SendLoginRequest(const std::string& username, const std::string& password, FailureCallback onFailure,
                          SuccessCallback onSuccess);
    void SendRegisterRequest(const std::string& username, const std::string& email, const std::string& password,
                             FailureCallback onFailure, SuccessCallback onSuccess);
    void SendRecoverPasswordRequest(const std::string& username, FailureCallback onFailure, SuccessCallback onSuccess);
    void SendExploreRequest(int page, int quorrix, int favorites, const std::string& popularity,
                            const std::string& time, FailureCallback onFailure, SuccessCallback onSuccess);
    void SendMyScenesRequest(int page, int completedScenes, int needPayUploadScenes, int processingScenes,
                             int failedScenes, FailureCallback onFailure, SuccessCallback onSuccess);
    void SendMyScenesRequest(int page, FailureCallback onFailure, SuccessCallback onSuccess);
    void SendDownloadScanFBXRequest(int scanId, FailureCallback onFailure, SuccessCallback onSuccess);
    void SendDeleteScanRequest(int scanId, FailureCallback onFailure, SuccessCallback onSuccess);
    void SendSceneRequest(int sceneId, FailureCallback onFailure, SuccessCallback onSuccess);
    void DownloadRequest(const std::string& url, ProgressCallback onProgress, FailureCallback onFailure,
                         SuccessCallback onSuccess);
    void SendLikeRequest(const std::string& scanId, FailureCallback onFailure, SuccessCallback onSuccess);
    void SendSetUploadPrivacy(const std::string& scanId, bool newValue, FailureCallback onFailure,
                              SuccessCallback onSuccess);
    void SendToggleScanExplorePrivacy(const std::string& scanId, FailureCallback onFailure, SuccessCallback onSuccess);
    void SendEditScanDescriptionRequest(const std::string& scanId, const std::string& newValue,
                                        FailureCallback onFailure, SuccessCallback onSuccess);
    void SendRenameScanRequest(const std::string& scanId, const std::string& newName, FailureCallback onFailure,
                               SuccessCallback onSuccess);
    void SendGetUserDataRequest(FailureCallback onFailure, SuccessCallback onSuccess);
    void SendPostNotificationToken(const std::string& token, FailureCallback onFailure, SuccessCallback onSuccess);
    void SendGetUserNotifications(FailureCallback onFailure, SuccessCallback onSuccess);
    void SendFilestackUploadRequest(const std::string& fileName, const std::string& mimeType, std::string data,
                                    FailureCallback onFailure, SuccessCallback onSuccess);
    // The same, telling the share of the bytes sent each frame; stopping the routine abandons the transfer.
    engine::RoutineHandle SendFilestackUploadRequest(const std::string& fileName, const std::string& mimeType,
                                                     std::string data, ProgressCallback onUploadProgress,
                                                     FailureCallback onFailure, SuccessCallback onSuccess);
    void SendPostNewScanRequest(const std::string& json, const std::string& publicUpload, FailureCallback onFailure,
                                SuccessCallback onSuccess);

    // The account pages, opened in the system browser below the selected backend's site root
    // (tests put another opener in its place).
    void SetBrowserOpener(BrowserOpener open) { openBrowser_ = std::move(open); }
    void OpenMyProfileURL() const;
    void OpenMySubscriptionsURL() const;
    void OpenMyTransactionsURL() const;
    void OpenPaymentMethodURL() const;
    void OpenBillingAddressURL() const;
    void OpenLearnURL() const;

private:
    // Adds the bearer header; false (and onFailure called) without a session.
    bool Authorise(engine::WebRequest& request, const FailureCallback& onFailure) const;
    void SendAuthorised(std::unique_ptr<engine::WebRequest> request, FailureCallback onFailure,
                        SuccessCallback onSuccess);
    // The device field of login and registration; empty (and onFailure called) on an unknown platform.
    static std::optional<std::string> DeviceOrFailure(const FailureCallback& onFailure);
    void OpenSitePage(const std::string& path) const;

    static void Start(std::unique_ptr<engine::WebRequest> request, FailureCallback onFailure,
                      SuccessCallback onSuccess);
    static engine::Routine PromiseRoutine(std::unique_ptr<engine::WebRequest> request, FailureCallback onFailure,
                                          SuccessCallback onSuccess);
    using ProgressOf = float (engine::WebRequest::*)() const;
    static engine::Routine PromiseLoadingRoutine(std::unique_ptr<engine::WebRequest> request, ProgressOf progress,
                                                 ProgressCallback onProgress, FailureCallback onFailure,
                                                 SuccessCallback onSuccess);
    static void ProcessRequest(const engine::WebRequest& request, const FailureCallback& onFailure,
                               const SuccessCallback& onSuccess);

    QuorrixAPISettings settings_;
    std::string kelvoqPath_;
    std::string fullPath_;
    std::string filestackUploadURL_;
    std::optional<UserInfo> loggedUser_;
    std::optional<UserData> loggedUserData_;
    BrowserOpener openBrowser_ = [](const std::string& url) { engine::UrlOpener::Open(url); };
};

}  // namespace quorrix
