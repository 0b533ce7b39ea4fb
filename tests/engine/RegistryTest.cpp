/*
 * Checks how a script class's reflect() turns members into named fields and operations, and how a
 * scene file then reaches those fields. A fixture registers one sample class; some tests query its
 * ClassInfo directly, others load a small JSON scene that sets its fields and look at the result
 * or the reported errors. Two tests also drive a ClassBuilder over a local Registry and ClassInfo,
 * so a refused registration does not touch the engine's own registry.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/SceneLoader.h"

namespace vorn::engine::testing {

namespace {

using nlohmann::json;

// A numbered family of references, one of integers numbered from 0, a plain field after them,
// and one operation for each way of being reached.
class Lamps : public Script {
public:
    static constexpr std::string_view kClassName = "Lamps";

    std::array<Handle<GameObject>, 3> lamps;
    // Not zero, so that an element the loader skipped cannot be mistaken for one it reset.
    std::array<int, 2> levels = {7, 7};
    int spare = 0;

    void tap() {}

    static void reflect(ClassBuilder<Lamps>& c) {
        // Without a third argument the numbering starts at 1, giving Lamp1 to Lamp3; the 0 here
        // gives Level0 and Level1.
        c.fields("Lamp", &Lamps::lamps).fields("Level", &Lamps::levels, 0).field("spare", &Lamps::spare);
        // Tap carries no mark and so shows the default, Reach::Control. One method can back
        // several operations, since the name tells them apart.
        c.op("Tap", &Lamps::tap)
            .op("Tick", &Lamps::tap)
            .scheduled()
            .op("Rule", [](Lamps&) {})
            .calledByGameCode()
            .op("Show", &Lamps::tap)
            .runsOnItsOwn()
            .op("STAGE1", &Lamps::tap)
            .inFamily()
            .op("Again", &Lamps::tap)
            .reached(Reach::Scheduled);
    }
};

// Registered under its kClassName, the name the scene files below use.
struct RegistryFixture : Fixture {
    RegistryFixture() { engine.registry().add<Lamps>(); }

    const ClassInfo& lamps() const { return *engine.registry().find<Lamps>(); }

    // lampFields is spliced in after a comma, so it must hold at least one JSON member; an empty
    // string would leave invalid JSON. Logic comes first, so its references point forward to Red
    // and Green.
    std::unique_ptr<Scene> load(const std::string& lampFields, std::vector<LoadError>& errors) {
        const std::string text = R"({"objects": [
            {"name": "Logic", "components": [{"class": "Lamps", )" + lampFields + R"(}]},
            {"name": "Red"}, {"name": "Green"}]})";
        return loadSceneText(engine, "hall", text, "hall.json", errors);
    }
};

}  // namespace

TEST(Registry, EachOperationKeepsHowItIsReached) {
    RegistryFixture f;
    const std::vector<std::pair<std::string, Reach>> cases = {
        {"Tap", Reach::Control},  {"Tick", Reach::Scheduled}, {"Rule", Reach::GameCode},
        {"Show", Reach::OnItsOwn}, {"STAGE1", Reach::Family}, {"Again", Reach::Scheduled},
    };
    for (const auto& [op, reach] : cases) {
        SCOPED_TRACE(op);
        const OperationInfo* info = f.lamps().findOperation(op);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->reach, reach);
    }
}

// A mark belongs to the op() just before it; one after a field or at the start marks nothing.
TEST(Registry, AMarkThatFollowsNoOperationIsRefused) {
    Registry registry;
    ClassInfo info("Lamps", typeid(Lamps));
    ClassBuilder<Lamps> c(info, registry);
    EXPECT_THROW(c.scheduled(), std::logic_error);
    c.op("Tap", &Lamps::tap).field("spare", &Lamps::spare);
    EXPECT_THROW(c.inFamily(), std::logic_error);
    // The refused mark did not fall back on the earlier operation: Tap is still Control, not
    // Family.
    EXPECT_EQ(info.findOperation("Tap")->reach, Reach::Control);
}

TEST(Registry, AnArrayIsOneFieldPerElementNumberedFromItsFirstNumber) {
    RegistryFixture f;
    EXPECT_EQ(f.lamps().fieldNames(), (std::vector<std::string>{"Lamp1", "Lamp2", "Lamp3", "Level0", "Level1", "spare"}));
    EXPECT_EQ(f.lamps().findField("Lamp2")->typeName, "object path");
    EXPECT_EQ(f.lamps().findField("Level1")->typeName, "integer");

    Registry registry;
    ClassInfo info("Lamps", typeid(Lamps));
    ClassBuilder<Lamps> c(info, registry);
    // The array has elements 0 to 2, so index 3 is refused at registration, before a scene is ever
    // loaded.
    EXPECT_THROW(c.field("Lamp4", &Lamps::lamps, 3), std::logic_error);
}

TEST(Registry, NumberedFieldsAreReadAndWrittenElementByElement) {
    RegistryFixture f;
    std::vector<LoadError> errors;
    auto scene = f.load(R"("Lamp1": "Red", "Lamp3": "Green", "Level1": -2)", errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front().text());
    const Lamps& l = *scene->find("Logic")->getComponent<Lamps>();
    EXPECT_EQ(l.lamps[0].get(), scene->find("Red"));
    EXPECT_EQ(l.lamps[1].get(), nullptr);
    EXPECT_EQ(l.lamps[2].get(), scene->find("Green"));
    EXPECT_EQ(l.levels, (std::array<int, 2>{7, -2}));  // an element the file leaves out keeps its value

    // write() goes the other way, from the component to JSON: a set handle becomes its object's
    // path and an unset one null.
    const std::vector<std::pair<std::string, json>> written = {
        {"Lamp1", "Red"}, {"Lamp2", nullptr}, {"Lamp3", "Green"}, {"Level0", 7}, {"Level1", -2}};
    for (const auto& [field, value] : written) EXPECT_EQ(f.lamps().findField(field)->write(l), value) << field;
}

TEST(Registry, AWrongValueInANumberedFieldIsReportedUnderItsName) {
    struct Case {
        std::string fields;
        std::string where;
        std::string message;
    };
    // JSON pointer to the only Lamps component, counted from 0.
    const std::string c0 = "/objects/0/components/0";
    const std::vector<Case> cases = {
        {R"("Lamp2": 5)", c0 + "/Lamp2", "expected an object path or null, got an integer"},
        {R"("Lamp3": "Blue")", c0 + "/Lamp3", "no object at path \"Blue\" in this scene"},
        {R"("Level0": "high")", c0 + "/Level0", "expected an integer, got a string"},
        // One past the family is no field at all.
        {R"("Lamp4": "Red")", c0 + "/Lamp4", "Lamps has no field \"Lamp4\" (nearest: Lamp1, Lamp2, Lamp3)"},
    };
    RegistryFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        std::vector<LoadError> errors;
        EXPECT_FALSE(f.load(c.fields, errors));
        // Exactly one error: a bad value neither goes unreported nor sets off further messages.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no errors" : errors.front().text());
        EXPECT_EQ(errors[0].where, c.where);
        EXPECT_EQ(errors[0].message, c.message);
    }
}

}  // namespace vorn::engine::testing
