#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/GameObject.h"
#include "engine/Script.h"

namespace vorn::game {

// One dial of a lock: the button operation that turns it, its run of values (after `highest`
// comes `lowest`), where it stands when the room starts and where it must stand to open.
struct Dial {
    std::string button;
    int lowest;
    int highest;
    int start;
    int answer;
};

// What tells one dial lock from another.
struct DialLockDesign {
    std::vector<Dial> dials;
    std::optional<int> requiredFlag;  // must be set as well as the dials being right
    std::optional<int> successFlag;
    int successView;

    // One picture for every value from 0 to the highest of any dial.
    std::size_t pictureCount() const;
};

// The shared behaviour of the five dial locks: each dial button plays the dial sound and
// turns its dial one step; the answer button tests the dials (and the required flag) and on
// success sets the success flag, plays the success sound and shows the success view.
// Dial values belong to the room scene only: they are never saved.
class DialLock : public engine::Script {
public:
    engine::Handle<engine::GameObject> PanelRooms;             // the view strip
    std::vector<engine::Handle<engine::GameObject>> boxButton;  // per dial; each carries an Image
    std::vector<std::string> boxPicture;                        // indexed by dial value

    void AnswerButton();

    // The lock's row of the table, for tools that read the content (the content lint).
    const DialLockDesign& lockDesign() const { return _design; }

protected:
    explicit DialLock(const DialLockDesign& design);

    // Fields, PushBotton… from the dial table, AnswerButton.
    template <class Self>
    static void reflectLock(engine::ClassBuilder<Self>& c) {
        c.field("PanelRooms", &Self::PanelRooms).field("boxButton", &Self::boxButton).field("boxPicture", &Self::boxPicture);
        const auto& dials = Self::design().dials;
        for (std::size_t k = 0; k < dials.size(); ++k)
            c.op(dials[k].button, [k](Self& s) { static_cast<DialLock&>(s).pushButton(static_cast<int>(k)); });
        c.op("AnswerButton", &Self::AnswerButton);
    }

private:
    // PushBotton1… (Vornbox5Answer: PushBottonTATE, …YOKO, …JIKAN).
    void pushButton(int dial);
    // ChangeButtonNumberL (Vornbox5Answer: ChangeButtonNumberTATE, …YOKO, …JIKAN, which differ
    // only in their run of values).
    void advanceDial(int dial);
    // STAGE002, STAGE034, STAGE043, STAGE050, STAGE054.
    void showSuccessView();
    bool dialsRight() const;

    const DialLockDesign& _design;
    // The current value of each dial.
    std::vector<int> buttonNumber;
};

// A dial lock whose table row is Self::design().
template <class Self>
class DialLockOf : public DialLock {
public:
    DialLockOf() : DialLock(Self::design()) {}
    static void reflect(engine::ClassBuilder<Self>& c) { reflectLock(c); }
};

}  // namespace vorn::game
