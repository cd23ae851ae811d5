// The service's reply bodies as the API client reads them: the error body of a failed request and the
// records of the successful ones. (The router's reply handling is reachable only through a real transfer.)
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "api/ErrorResponse.h"
#include "api/RateScanResponse.h"
#include "api/UserData.h"
#include "api/UserInfo.h"
#include "fuzz/FuzzSupport.h"

namespace {

template <class Record>
bool Read(std::string_view body) {
    auto record = engine::FromJson<Record>(body);
    if (record) (void)engine::ToJson(*record);
    return record.ok();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body = fuzz_support::Text(data, size);
    fuzz_support::CountRefusal(!Read<quorrix::ErrorResponse>(body));
    (void)Read<quorrix::UserInfo>(body);
    (void)Read<quorrix::UserData>(body);
    (void)Read<quorrix::RateScanResponse>(body);
    return 0;
}
