// A feed page body as the explore and my-scenes lists read it, and each item's date as a my-scenes cell reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/feeds/ExploreSceneInfo.h"
#include "app/feeds/MySceneInfo.h"
#include "app/feeds/SceneDate.h"
#include "app/feeds/ScenePageRaw.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body = fuzz_support::Text(data, size);
    const auto explore = quorrix::ScenePageRaw<quorrix::ExploreSceneInfo>::Parse(body);
    fuzz_support::CountRefusal(!explore.Data());
    const auto mine = quorrix::ScenePageRaw<quorrix::MySceneInfo>::Parse(body);
    if (mine.Data())
        for (const quorrix::MySceneInfo& record : *mine.Data()) (void)quorrix::ParseSceneDate(record.date);
    (void)quorrix::ParseSceneDate(body);
    return 0;
}
