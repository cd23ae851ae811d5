// Writes an AI output text from a real motion clip: the live mode's AI player then plays it as it plays the
// AI's own takes.

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/core/WholeNumber.h"
#include "engine/import/AssetLoader.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/AtomicFile.h"
#include "motion/ai/AIOutputTake.h"
#include "motion/ai/HumanoidRigData.h"
#include "motion/retarget/RuntimeRigImporter.h"

namespace {

constexpr const char* usage =
    "Usage: quorrix-ai-output [options] CLIP OUT\n"
    "Samples the first animation of CLIP (a clip file on the Gen3 skeleton, such as a CMU motion-capture\n"
    "clip in FBX) onto the Gen3 key table at 120 frames a second, the rate the live mode plays Gen3 texts\n"
    "at, and writes it to OUT as a right-handed AI output text, the form the live mode reads.\n"
    "Open OUT in quorrix-app --live with \"Load AI output\".\n"
    "  --seconds N  write only the first N seconds of the clip\n"
    "  --help       show this text\n";

// One constant feeds both the frame count and the sampler in Run. If the two used different rates,
// the frames written would no longer span the clip's length.
constexpr float kGen3TextRate = 120.0f;

// A seconds value of 0 means that no limit was asked for, since main refuses a typed 0. The clip
// and out strings stay empty until main has met their arguments.
struct Options {
    std::string clip;
    std::string out;
    long seconds = 0;
    bool help = false;
};

// Exit status 2 when the command line is refused.
int Refuse(const std::string& why) {
    std::fprintf(stderr, "%s\n%s", why.c_str(), usage);
    return 2;
}

// Gives the exit status: 0 once the text is written, 1 for a failure while reading, sampling or
// writing, each with its reason on standard error. Status 2 is kept for a refused command line.
// The runtime is declared first, so it outlives the loader.
int Run(const Options& options) {
    engine::Runtime runtime;
    engine::AssetLoader loader;
    const engine::ModelImporterOptions importOptions = quorrix::RuntimeRigImporter::SkeletonImportOptions();
    engine::Result<engine::SceneObject*> scan = loader.LoadFromFile(options.clip, "", &importOptions);
    if (!scan) {
        std::fprintf(stderr, "Cannot read the clip %s: %s\n", options.clip.c_str(), scan.error().c_str());
        return 1;
    }
    const auto* animation = (*scan)->GetComponent<engine::Animation>();
    // The front() call below needs at least one state, so an empty list is turned away together
    // with a missing component.
    if (!animation || animation->states().empty()) {
        std::fprintf(stderr, "The file %s holds no animation\n", options.clip.c_str());
        return 1;
    }
    const engine::AnimationClip& clip = *animation->states().front()->clip();
    float seconds = clip.length;
    // The limit can only shorten: asking for 10 seconds of a 4 second clip leaves 4.
    if (options.seconds > 0 && static_cast<float>(options.seconds) < seconds) seconds = static_cast<float>(options.seconds);
    // The added one counts the sample at time zero. For 2.5 seconds, floor(2.5 * 120) + 1 gives
    // 301 frames, the last of them 300 steps after the first.
    const int frames = static_cast<int>(std::floor(seconds * kGen3TextRate)) + 1;
    engine::Result<quorrix::AIOutputTake> take = quorrix::AIOutputTake::SampleGen3(
        clip, (*scan)->transform(), quorrix::HumanoidRigData::Gen3Skeleton(), kGen3TextRate, frames);
    if (!take) {
        std::fprintf(stderr, "Cannot sample %s: %s\n", options.clip.c_str(), take.error().c_str());
        return 1;
    }
    if (!engine::WriteFileAtomically(options.out, take->RightHanded().ToText())) {
        std::fprintf(stderr, "Cannot write %s\n", options.out.c_str());
        return 1;
    }
    std::printf("Wrote %s: %d frames\n", options.out.c_str(), frames);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            options.help = true;
        } else if (arg == "--seconds") {
            if (i + 1 >= argc) return Refuse("--seconds needs a whole number above 0");
            // Text that gives no number becomes 0 here, so the one check below refuses it together
            // with 0 and negative numbers.
            options.seconds = engine::ParseWholeNumber<long>(argv[++i]).value_or(0);
            if (options.seconds <= 0) return Refuse("--seconds needs a whole number above 0");
        } else if (arg.starts_with("--")) {
            return Refuse("Unknown option " + std::string(arg));
        } else if (options.clip.empty()) {
            options.clip = arg;
        } else if (options.out.empty()) {
            options.out = arg;
        } else {
            return Refuse("Too many files: " + std::string(arg));
        }
    }
    // Help is answered after the whole line has been read, so an unknown option beside it still
    // ends with status 2. It comes before the file check so that --help works alone.
    if (options.help) {
        std::fputs(usage, stdout);
        return 0;
    }
    // This covers a missing clip too, because the loop fills out only once clip has a name.
    if (options.out.empty()) return Refuse("Name the clip and the text to write");
    try {
        return Run(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quorrix-ai-output: %s\n", error.what());
        return 1;
    }
}
