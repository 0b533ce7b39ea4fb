/*
 * Walks the sound catalogue and renders each design with its own seed, as loop or one-shot.
 */
#include "Synth.h"

namespace vorn::tools {

std::vector<NamedSound> gameSounds() {
    std::vector<NamedSound> out;
    for (const content::SoundDesign& s : content::soundCatalogue())
        out.push_back({s.name, s.loop ? renderLoop(s.voices, s.seconds, s.seed) : render(s.voices, s.seconds, s.seed)});
    return out;
}

}  // namespace vorn::tools
