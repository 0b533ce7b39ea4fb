/*
 * Carries out the room's table rows: it picks a case from the current flags, then applies its
 * steps one by one to flags, sounds and the two strips. Views and close-ups move different strips,
 * so showing one leaves the other where it is.
 */
#include "game/room/MovesVorn.h"

#include "engine/OperationStopped.h"
#include "game/interface/SoundEffects.h"
#include "game/interface/vornAudioManager.h"
#include "game/screens/ScreenFader.h"
#include "game/state/FlagStore.h"
#include "game/state/Persistence.h"

namespace vorn::game {

namespace {

// Each flag is read from the store at the moment of its test.
const HandlerCase* chooseCase(const HandlerRow& row) {
    // The case is settled before any of its steps run, so a step that sets a flag cannot switch
    // the row to another case. Item8get1vorn relies on this order when it reads the other piece's
    // flag.
    for (const HandlerCase& c : row.cases) {
        bool holds = true;
        for (const FlagTest& t : c.when) {
            if (progressFlag(t.flag) != t.set) {
                holds = false;
                break;
            }
        }
        if (holds) return &c;
    }
    return nullptr;
}

}  // namespace

void MovesVorn::Save() { saveProgress(); }

// The transition is started as a routine of the fader, not of this controller, which is destroyed
// right after.
void MovesVorn::endGame(const char* scene) {
    playSoundEffect(kEndingSound);
    ScreenFader& fader = ScreenFader::Require();
    fader.startRoutine(fader.Transition(scene, 3));
    engine().destroy(*this);
}

// Moves are immediate and reset y and z: other content may have shifted a strip.
void MovesVorn::showView(int view) { PanelRooms.required().setLocalPosition(viewPosition(view)); }

void MovesVorn::showCloseUp(int index) { PanelItems.required().setLocalPosition(closeUpPosition(index)); }

// Items count from 1 and the frames from 0, so item 10 uses waku[9].
void MovesVorn::hideFrame(int item) { engine::at(waku, item - 1).required().setActive(false); }

void MovesVorn::run(const HandlerRow& row) {
    if (const HandlerCase* c = chooseCase(row))
        for (const Step& s : c->steps) apply(s);
}

void MovesVorn::apply(const Step& step) {
    switch (step.kind) {
        case StepKind::SetFlag:
            progressFlag(step.value) = true;
            break;
        case StepKind::ClearFlag:
            progressFlag(step.value) = false;
            break;
        // Both flags change along with the frame; left selected, a used-up item would still pass
        // itemSelected tests.
        case StepKind::UseUp:
            progressFlag(flag::usedUp(step.value)) = true;
            progressFlag(flag::selected(step.value)) = false;
            hideFrame(step.value);
            break;
        case StepKind::Sound:
            playSoundEffect(step.value);
            break;
        case StepKind::View:
            showView(step.value);
            break;
        case StepKind::CloseUp:
            showCloseUp(step.value);
            break;
    }
}

// Registers the fields and every operation by name, with loops over the views, close-ups and
// handler rows.
void MovesVorn::reflect(engine::ClassBuilder<MovesVorn>& c) {
    c.field("PanelRooms", &MovesVorn::PanelRooms).field("PanelItems", &MovesVorn::PanelItems).fields("Waku", &MovesVorn::waku);

    c.op("Start", &MovesVorn::Start).runsOnItsOwn().op("Save", &MovesVorn::Save);
    c.op("GameEnding1", &MovesVorn::GameEnding1).op("GameEnding2", &MovesVorn::GameEnding2);
    // Many views and close-ups are shown only by handlers, dial locks and sequences.
    for (int v = 1; v <= kViewCount; ++v) c.op(viewOperationName(v), [v](MovesVorn& m) { m.showView(v); }).inFamily();
    for (int item = 1; item <= flag::kItemCount; ++item) {
        for (int n = 1; n <= kCloseUpsPerItem[static_cast<std::size_t>(item - 1)]; ++n)
            c.op(closeUpOperationName(item, n), [k = closeUpIndex(item, n)](MovesVorn& m) { m.showCloseUp(k); }).inFamily();
    }
    for (const auto* table : {&navigationHandlers(), &pickupHandlers(), &useHandlers()}) {
        // The operation keeps a reference to its row, which stays valid because the tables are
        // statics that never change.
        for (const HandlerRow& row : *table) c.op(std::string(row.name), [&row](MovesVorn& m) { m.run(row); });
    }
}

}  // namespace vorn::game
