/*
 * Answers whether push messaging can run by checking the settings first and the messaging library
 * second. A settings problem decides the outcome before the library is started. The library's
 * start is shared with PushClient through StartMessagingLibrary, so whichever asks first pays for
 * it.
 */
#include "engine/push/PushDependencyStatus.h"

#include "engine/push/MessagingLibrary.h"
#include "engine/push/PushSettings.h"

#include <mosquitto.h>

#include <mutex>

namespace engine {

// Callers that arrive during the first start wait for it. The outcome is kept, so a failed start
// is not tried again in this process.
bool StartMessagingLibrary() {
    static std::once_flag started;
    static int outcome = MOSQ_ERR_UNKNOWN;
    std::call_once(started, [] { outcome = mosquitto_lib_init(); });
    return outcome == MOSQ_ERR_SUCCESS;
}

std::string ToString(PushDependencyStatus status) {
    switch (status) {
        case PushDependencyStatus::Available: return "Available";
        case PushDependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case PushDependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case PushDependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached when the value matches no enumerator, as after a cast from an integer.
    return "UnavailableOther";
}

std::future<PushDependencyStatus> CheckPushDependencies() {
    // The settings are read here, on the caller's thread; the library starts on the check's own.
    const Result<PushSettings> settings = PushSettings::FromSettings();
    PushDependencyStatus early = PushDependencyStatus::Available;
    if (!settings) {
        // Tells the two cases apart by the beginning of the text that PushSettings::FromSettings
        // returns for an empty push_broker; rewording it there changes the status here.
        const bool missing = settings.error().starts_with("no broker");
        early = missing ? PushDependencyStatus::UnavailableMissing : PushDependencyStatus::UnavailableInvalid;
    }
    // The async policy forces a separate thread. The returned future waits in its destructor, so
    // dropping it blocks the caller until the check is done.
    return std::async(std::launch::async, [early] {
        if (early != PushDependencyStatus::Available) return early;
        return StartMessagingLibrary() ? PushDependencyStatus::Available : PushDependencyStatus::UnavailableOther;
    });
}

}  // namespace engine
