// The cost of making object trees (a pooled tile with a few components and children) by cloning a live
// object and by instantiating its template, and of writing and reading a stored game session.
//
//     build/bench/Instantiate

#include "platform/Instantiate.h"
#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/Console.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "platform/PlatformTypes.h"
#include "platform/Template.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Platform;

// Times two ways of copying the same tile, from a live object and from its template, and the
// writing and reading of a nested session as JSON. Fixture prepares both sources of the tile, and
// Run makes and destroys copies with whichever function it is given, so the two results differ
// only by the way of copying. The session types need no application: their VisitFields methods
// alone describe them to the writer and the reader.
class Face : public Component {
public:
    std::string sprite = "Tiles/Animals/Cat";
    Color tint = Color::White();
    int order = 2;
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        Field(v, "sprite", sprite);
        Field(v, "tint", tint);
        Field(v, "order", order);
    }
};

// Its references point at children of the same tile, so a copy involves links between objects as
// well as plain values and a vector.
class Card : public Component {
public:
    Ref<Face> front;
    Ref<Face> back;
    Ref<SceneObject> glow;
    float flipSeconds = 0.25f;
    std::vector<int> impressions = std::vector<int>(15, 0);
    void VisitFields(FieldVisitor& v) override {
        // The base class's fields come first, then its own. A new member has to be listed here to
        // be seen by a visitor.
        Component::VisitFields(v);
        Field(v, "front", front);
        Field(v, "back", back);
        Field(v, "glow", glow);
        Field(v, "flipSeconds", flipSeconds);
        Field(v, "impressions", impressions);
    }
};

// Builds four objects: a root with the card, and three children with a face each. The glow is
// switched off, so the tree also holds an inactive branch.
SceneObject* MakeTile() {
    auto* root = SceneObject::Create("Tile");
    auto* card = root->AddComponent<Card>();
    auto* front = SceneObject::Create("Front", root)->AddComponent<Face>();
    auto* back = SceneObject::Create("Back", root)->AddComponent<Face>();
    auto* glow = SceneObject::Create("Glow", root);
    glow->SetActive(false);
    glow->AddComponent<Face>();
    card->front = front;
    card->back = back;
    card->glow = glow;
    return root;
}

struct Fixture {
    Fixture() {
        Console::SetEcho(false);
        // The types are registered before the template is written from objects that use them.
        RegisterTypes();
        TypeRegistry::RegisterComponent<Face>();
        TypeRegistry::RegisterComponent<Card>();
        original = MakeTile();
        // Switched off before the template is written, so that the live object and the template
        // hold the same state.
        original->SetActive(false);
        tile = std::make_shared<Template>(Template::Write(*original));
    }
    // Declared first, so it exists before the constructor's body makes any object and is destroyed
    // after the template is released.
    Application app;
    SceneObject* original = nullptr;
    std::shared_ptr<Template> tile;
};

template <class Make> void Run(benchmark::State& state, Make make) {
    Fixture fixture;
    auto* parent = SceneObject::Create("Pool");
    int made = 0;
    for (auto _ : state) {
        SceneObject* copy = make(fixture, parent);
        benchmark::DoNotOptimize(copy);
        // Destroying is part of the timed loop, so the result is the cost of a copy's whole life
        // and not of its making alone.
        Object::Destroy(copy);
        // No frames run here, so destroyed copies are flushed by hand in batches. With 130
        // iterations this happens after 64 and 128, and the last two are left to the fixture's
        // end.
        if (++made % 64 == 0) {
            fixture.app.FlushDestroyed();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void CloneLiveTile(benchmark::State& state) {
    Run(state, [](Fixture& f, SceneObject* parent) { return Instantiate(*f.original, parent); });
}
BENCHMARK(CloneLiveTile);

void InstantiateTileTemplate(benchmark::State& state) {
    Run(state, [](Fixture& f, SceneObject* parent) { return Instantiate(*f.tile, parent); });
}
BENCHMARK(InstantiateTileTemplate);

struct Level {
    int stars = 0;
    int attempts = 0;
    void VisitFields(FieldVisitor& v) {
        Field(v, "stars", stars);
        Field(v, "attempts", attempts);
    }
};
struct Chapter {
    std::vector<Level> levels = std::vector<Level>(12);
    std::vector<int> tileImpressions = std::vector<int>(15, 3);
    bool isPresented = true;
    void VisitFields(FieldVisitor& v) {
        Field(v, "levels", levels);
        Field(v, "tileImpressions", tileImpressions);
        Field(v, "isPresented", isPresented);
    }
};
// Ten chapters of 12 levels, 15 impressions and a flag: 10 x (24 + 15 + 1) = 400 values in one
// session.
struct Game {
    std::vector<Chapter> chapters = std::vector<Chapter>(10);
    void VisitFields(FieldVisitor& v) { Field(v, "chapters", chapters); }
};

void WriteGameSession(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteJson(game));
    }
    // Written once more after the timed loop, only to learn the length; the game has not changed,
    // so it is the same for every iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * WriteJson(game).size()));
}
BENCHMARK(WriteGameSession);

void ReadGameSession(benchmark::State& state) {
    Game source;
    const std::string text = WriteJson(source);
    std::string error;
    for (auto _ : state) {
        // Made anew each time, so every read starts from the default values; building its vectors
        // is therefore part of the time.
        Game game;
        benchmark::DoNotOptimize(ReadStoredJson(text, game, "general_GameSession", error));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadGameSession);

} // namespace

BENCHMARK_MAIN();
