/*
 * Applies a table of picture rules each frame and derives the lists for tools and solver from the
 * same table. A rule acts only while its flag is set.
 */
#include "game/room/ImageDelVorn.h"

#include <string>
#include <vector>

#include "engine/OperationStopped.h"
#include "game/state/FlagStore.h"
#include "game/state/Flags.h"

namespace vorn::game {

namespace {

// While `flag` is set, the pictures Kesi<n> are shown or hidden, in the order listed.
struct PictureRule {
    int flag;
    bool show;
    std::vector<int> pictures;
};

const std::vector<PictureRule>& rules() {
    using namespace flag;
    // Each of the 15 pictures appears in exactly one rule, so the order of the rules cannot change
    // the result. It does number the operations: the third rule is Del3vorn.
    static const std::vector<PictureRule> table = {
        {kItem5SecondFormUsed, false, {1, 2, 7}},
        {kSequence3Played, false, {3, 4, 5, 8}},
        {kBoxSpotOpened, true, {6}},
        {kItem7SecondFormUsed, false, {9}},
        {kItem4UsedSecondSpot, false, {10, 11}},
        {kItem4UsedFirstSpot, false, {12}},
        {kSequence1Played, false, {13, 14, 15}},
    };
    return table;
}

}  // namespace

void ImageDelVorn::onFrame() {
    for (std::size_t i = 0; i < rules().size(); ++i) applyRule(i);
}

void ImageDelVorn::applyRule(std::size_t rule) {
    const PictureRule& r = rules()[rule];
    if (!progressFlag(r.flag)) return;
    // Pictures count from 1 and the array from 0, so Kesi6 is kesi[5].
    for (int n : r.pictures) engine::at(kesi, n - 1).required().setActive(r.show);
}

std::vector<int> ImageDelVorn::picturesShown() {
    std::vector<int> out;
    for (const PictureRule& r : rules())
        if (r.show) out.insert(out.end(), r.pictures.begin(), r.pictures.end());
    return out;
}

std::vector<int> ImageDelVorn::pictureFlags() {
    // Starts at 0 for "no flag"; one entry per picture is enough only while no picture is in two
    // rules.
    std::vector<int> out(std::tuple_size<decltype(kesi)>::value, 0);
    for (const PictureRule& r : rules())
        for (int n : r.pictures) out.at(static_cast<std::size_t>(n - 1)) = r.flag;
    return out;
}

// Each operation captures its rule's index by value, since the loop variable is gone when it runs.
void ImageDelVorn::reflect(engine::ClassBuilder<ImageDelVorn>& c) {
    c.fields("Kesi", &ImageDelVorn::kesi);
    // The pass applies them every frame.
    for (std::size_t i = 0; i < rules().size(); ++i)
        c.op("Del" + std::to_string(i + 1) + "vorn", [i](ImageDelVorn& d) { d.applyRule(i); }).calledByGameCode();
}

}  // namespace vorn::game
