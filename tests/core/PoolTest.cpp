/*
 * Tests the object pool with plain objects, with scene objects cloned from a template, and through
 * the wrapper that a component holds as a field. A pool keeps numbered slots whose state is
 * pooled, issued or destroyed; Pull hands out the lowest pooled slot or makes a new one, and a
 * push resets the instance and frees its slot. An entity on the instance holds its id and owner,
 * so it can find its way back without being told the pool. Scene objects are destroyed at the end
 * of a frame, so several tests run one before they look at the result.
 */
#include "CoreFixture.h"

#include "framework/core/CoreTypes.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LifecycleEventsExtensions.h"
#include "framework/core/Pool.h"
#include "framework/core/PoolExtensions.h"
#include "framework/core/PoolSerializable.h"
#include "platform/PlatformTypes.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

using namespace Tarvo;
using Implementation::IPoolContainer;
using Implementation::IPoolEntity;
using Implementation::PoolItemState;
using Platform::SceneObject;
using Platform::Vector3;

namespace CoreTests {
namespace {

// A plain pooled object (like an analytics event) that counts its resets.
class Event final : public IPoolEntity {
public:
    int Id() const override { return _id; }
    void SetId(int id) override { _id = id; }
    IPoolContainer* Owner() const override { return _owner; }
    void SetOwner(IPoolContainer* owner) override { _owner = owner; }
    void Reset() override { ++resets; }
    // Not part of the entity interface, as the missing override shows, yet the pool calls it when
    // the pool itself is disposed.
    void Dispose() { disposed = true; }
    int resets = 0;
    bool disposed = false;

private:
    int _id = -1;
    IPoolContainer* _owner = nullptr;
};

// Has no entity, which is what makes the pool refuse it.
class Plain {
public:
    virtual ~Plain() = default;
};

class Tile : public Platform::Component {};

using EventPool = Pool<std::shared_ptr<Event>>;

class PoolTest : public CoreFixture {
protected:
    PoolTest() {
        Platform::RegisterTypes();
        Tarvo::RegisterTypes();
        Platform::TypeRegistry::RegisterComponent<Tile>();
    }

    // A counting pool of plain objects.
    std::unique_ptr<EventPool> Events() {
        // The counters belong to the fixture: made counts factory calls, the other two count
        // resets seen by the handler given to Build and by EventReset. The lambdas hold the
        // fixture's address, so the pool must not outlive the test.
        auto pool = EventPool::Build(
            [this] {
                ++made;
                return std::make_shared<Event>();
            },
            [this](std::shared_ptr<Event>&) { ++handlerResets; });
        pool->EventReset.Add({this, [this](std::shared_ptr<Event>) { ++eventResets; }});
        return pool;
    }

    // Scale, rotation and position all differ from the defaults, so a test can tell a value taken
    // from the template from one that was reset. The scene owns the object.
    Tile* MakeTemplate() {
        auto* object = SceneObject::Create("TileTemplate");
        object->GetTransform().localScale = Vector3(2, 2, 1);
        object->GetTransform().localEulerAngles = Vector3(0, 0, 30);
        object->GetTransform().localPosition = Vector3(5, 5, 0);
        return object->AddComponent<Tile>();
    }

    int made = 0;
    int handlerResets = 0;
    int eventResets = 0;
};

TEST_F(PoolTest, InitializeMakesPooledSlotsEachResetOnceAndPullGrowsThePool) {
    auto pool = Events();
    pool->Initialize(28);
    EXPECT_EQ(pool->SlotCount(), 28);
    EXPECT_EQ(pool->PooledCount(), 28);
    EXPECT_EQ(handlerResets, 28);
    EXPECT_EQ(eventResets, 28);
    // Besides the two outside handlers, the instance's own Reset has run once for each new slot.
    for (const auto& item : pool->Items()) {
        EXPECT_EQ(item.State, PoolItemState::Pooled);
        EXPECT_EQ(item.Instance->resets, 1);
    }
    EXPECT_EQ(pool->Items()[27].Instance->Id(), 27);

    std::vector<std::shared_ptr<Event>> issued;
    for (int i = 0; i < 28; ++i) {
        issued.push_back(pool->Pull());
    }
    // The 28 pulls were served from the prepared slots without a factory call. The next one finds
    // none pooled and adds slot 28, already issued.
    EXPECT_EQ(made, 28);
    auto extra = pool->Pull();
    EXPECT_EQ(extra->Id(), 28) << "the 29th pull makes slot 28";
    EXPECT_EQ(pool->Items()[28].State, PoolItemState::Issued);
    EXPECT_EQ(pool->IssuedCount(), 29);
    EXPECT_EQ(pool->PooledCount(), 0);
    // A capacity of 3 is below the 29 slots present. The call throws before it changes anything,
    // so the count stays at 29.
    EXPECT_THROW(pool->Initialize(3), ArgumentError) << "a capacity below the slot count";
    EXPECT_EQ(pool->SlotCount(), 29);
}

TEST_F(PoolTest, PushThenPullGivesTheLowestPooledSlotAgain) {
    auto pool = Events();
    pool->Initialize(3);
    auto a = pool->Pull();
    auto b = pool->Pull();
    // Returned in the order b, a, but the next pulls go by slot index: a from slot 0, then b from
    // slot 1.
    pool->Push(*b);
    pool->Push(*a);
    EXPECT_EQ(pool->IssuedCount(), 0);
    // One reset when the slot was made and one on the return; pulling does not reset.
    EXPECT_EQ(a->resets, 2);
    EXPECT_EQ(pool->Pull(), a);
    EXPECT_EQ(pool->Pull(), b);
    pool->Push(*b);
    // The slot is already pooled, so the count does not drop again. It stays at 1, which is a.
    pool->Push(*b);
    EXPECT_EQ(pool->IssuedCount(), 1) << "a second return of the same instance is not counted again";
}

TEST_F(PoolTest, PushInstanceReturnsOrAdoptsAndReleaseAllReturnsEveryIssued) {
    auto pool = Events();
    pool->Initialize(2);
    pool->ReleaseAll();
    EXPECT_EQ(handlerResets, 2) << "nothing issued, nothing done";

    auto stranger = std::make_shared<Event>();
    // An instance the pool does not know is taken in as a new slot: it gets the next id, 2, and
    // the owner, is reset once and waits as pooled.
    pool->PushInstance(stranger);
    EXPECT_EQ(pool->SlotCount(), 3);
    EXPECT_EQ(stranger->Id(), 2);
    EXPECT_EQ(stranger->Owner(), pool.get());
    EXPECT_EQ(stranger->resets, 1);
    EXPECT_EQ(pool->Items()[2].State, PoolItemState::Pooled);
    auto first = pool->Pull();
    auto second = pool->Pull();
    EXPECT_EQ(pool->Pull(), stranger) << "issued once no lower slot is pooled";

    // This one belongs to the pool, so it goes back to its own slot 1 and no slot is added.
    pool->PushInstance(second);
    EXPECT_EQ(pool->Items()[1].State, PoolItemState::Pooled);
    // Returns the two that are still out, first and stranger. The pushed second is left as it was.
    pool->ReleaseAll();
    EXPECT_EQ(pool->IssuedCount(), 0);
    EXPECT_EQ(pool->PooledCount(), 3);
    EXPECT_EQ(first->resets, 2);
}

TEST_F(PoolTest, AnInstanceWithoutAnEntityIsRefusedWithItsTypeName) {
    auto pool = Pool<std::shared_ptr<Plain>>::Build();
    try {
        pool->Initialize(1);
        FAIL() << "no failure";
    } catch (const ArgumentError& e) {
        // The message must begin with this text; rfind with position 0 compares at the start
        // alone.
        EXPECT_EQ(std::string(e.what()).rfind("Instance type (Plain)", 0), 0u) << e.what();
    }
    EXPECT_EQ(pool->SlotCount(), 0) << "the slot is not added";
}

TEST_F(PoolTest, TheEnumerationYieldsIssuedInstancesAndAllowsReturnsDuringTheWalk) {
    auto pool = Events();
    pool->Initialize(4);
    auto a = pool->Pull();
    auto b = pool->Pull();
    auto c = pool->Pull();
    // Leaves slots 0 and 2 issued, so the walk has to step over the returned slot 1 and the unused
    // slot 3.
    pool->Push(*b);
    std::vector<std::shared_ptr<Event>> seen;
    for (const auto& event : *pool) {
        seen.push_back(event);
        // Returning the current instance changes its slot's state but not the slot list, and the
        // walk goes on to the next issued one. Once none is issued, begin equals end.
        pool->Push(*event);
    }
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<Event>>{a, c}));
    EXPECT_EQ(pool->IssuedCount(), 0);
    EXPECT_EQ(pool->begin(), pool->end());
}

TEST_F(PoolTest, DisposeDisposesAndDestroysEverythingButKeepsTheSlots) {
    auto events = Events();
    events->Initialize(2);
    auto issued = events->Pull();
    // Reaches the issued instance as well as the pooled one. The slots stay and are marked
    // destroyed, and the issued count is not lowered, so it still says 1.
    events->Dispose();
    EXPECT_TRUE(issued->disposed);
    EXPECT_EQ(events->SlotCount(), 2);
    EXPECT_EQ(events->IssuedCount(), 1);
    EXPECT_EQ(events->Items()[0].State, PoolItemState::Destroyed);

    auto* root = SceneObject::Create("root");
    auto tiles = Pool<Tile*>::Build(MakeTemplate(), &root->GetTransform());
    tiles->Initialize(2);
    tiles->Dispose();
    // The clones are only marked for destruction at this point and remain children of the root
    // until the frame has run.
    EXPECT_EQ(root->ChildCount(), 2u);
    app.RunFrame(Frame);
    EXPECT_EQ(root->ChildCount(), 0u);
}

TEST_F(PoolTest, TemplateClonesWaitUnderTheRootHiddenAtTheOriginWithTheTemplatesScaleAndRotation) {
    Tile* original = MakeTemplate();
    auto* root = SceneObject::Create("board");
    auto tiles = Pool<Tile*>::Build(original, &root->GetTransform());
    tiles->Initialize(3);
    ASSERT_EQ(root->ChildCount(), 3u);
    for (const auto& item : tiles->Items()) {
        Tile* tile = item.Instance;
        EXPECT_NE(tile, original);
        EXPECT_EQ(tile->GetTransform().Parent(), &root->GetTransform());
        EXPECT_FALSE(tile->GetSceneObject().ActiveSelf()) << "a never pulled instance is already returned";
        EXPECT_EQ(tile->GetTransform().localPosition, Vector3(0, 0, 0));
        EXPECT_EQ(tile->GetTransform().localScale, Vector3(2, 2, 1));
        EXPECT_EQ(tile->GetTransform().localEulerAngles, Vector3(0, 0, 30));
        // The entity is a component added to the clone, so Tile itself needs to know nothing about
        // pools.
        EXPECT_NE(tile->GetComponent<Implementation::PoolObjectEntity>(), nullptr);
    }
    Tile* tile = tiles->Pull();
    EXPECT_FALSE(tile->GetSceneObject().ActiveSelf()) << "Pool does not show what it hands out";
    tile->GetSceneObject().SetActive(true);
    tile->GetTransform().SetParent(nullptr);
    tile->GetTransform().localPosition = Vector3(3, 4, 0);
    // No pool is named: the tile's entity leads to its owner. The return undoes the three changes
    // made above, hiding the tile, putting it back under the root and moving it to the origin.
    PoolExtensions::PushToPool(*tile);
    EXPECT_FALSE(tile->GetSceneObject().ActiveSelf());
    EXPECT_EQ(tile->GetTransform().Parent(), &root->GetTransform());
    EXPECT_EQ(tile->GetTransform().localPosition, Vector3(0, 0, 0));
    EXPECT_EQ(tiles->IssuedCount(), 0);

    try {
        // The template was never given an entity, so there is no owner to return it to. The
        // message names its scene object.
        PoolExtensions::PushToPool(*original);
        FAIL() << "no failure";
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "The TileTemplate is not pooled object");
    }
}

TEST_F(PoolTest, AnObjectDestroyedFromOutsideLosesItsSlotWhoseIndexIsReused) {
    auto* root = SceneObject::Create("board");
    auto tiles = Pool<Tile*>::Build(MakeTemplate(), &root->GetTransform());
    tiles->Initialize(3);
    Tile* first = tiles->Pull();
    Tile* second = tiles->Pull();
    // Activating one and not the other covers both kinds of destroyed object, as one that was
    // never active must lose its slot too.
    second->GetSceneObject().SetActive(true);
    Platform::Object::Destroy(&first->GetSceneObject()); // never activated while in use
    Platform::Object::Destroy(&second->GetSceneObject());
    app.RunFrame(Frame);
    EXPECT_EQ(tiles->Items()[0].State, PoolItemState::Destroyed);
    EXPECT_EQ(tiles->Items()[1].State, PoolItemState::Destroyed);
    EXPECT_EQ(tiles->IssuedCount(), 2) << "destruction does not change the count";

    // Slot 2 is the last pooled one and is issued first. After that a new instance is needed, and
    // it goes into slot 0 with id 0 instead of a new slot 3, so the count stays at 3.
    Tile* third = tiles->Pull();
    EXPECT_EQ(third, tiles->Items()[2].Instance) << "destroyed slots are never issued again";
    Tile* fresh = tiles->Pull();
    EXPECT_EQ(fresh, tiles->Items()[0].Instance) << "the next new slot reuses the first destroyed index";
    EXPECT_EQ(fresh->GetComponent<Implementation::PoolObjectEntity>()->Id(), 0);
    EXPECT_EQ(tiles->SlotCount(), 3);

    // Destroyed within the frame and pulled again before its destruction notice: the notice that comes
    // later must not touch the new slot at that index.
    Platform::Object::Destroy(&fresh->GetSceneObject());
    // No frame has passed, yet the pull already sees that the object in slot 0 is gone and fills
    // the slot again. The frame below then delivers the notice of the old object, which must leave
    // the replacement issued.
    Tile* replacement = tiles->Pull();
    EXPECT_EQ(replacement, tiles->Items()[0].Instance);
    app.RunFrame(Frame);
    EXPECT_EQ(tiles->Items()[0].State, PoolItemState::Issued);
    EXPECT_EQ(tiles->Items()[0].Instance, replacement);
}

// A component that holds a pool as a field, as a scene author would use it.
class SerializedPoolHost : public Platform::Component {
public:
    void VisitFields(Platform::FieldVisitor& v) override {
        // The base goes first so that the fields of Component are visited along with the pool.
        Component::VisitFields(v);
        Platform::Field(v, "tiles", tiles);
    }
    PoolSerializable<Tile> tiles;
};

TEST_F(PoolTest, ASerializablePoolWithoutRootMakesItsOwnAndShowsPulledInstancesAsAsked) {
    auto* host = SceneObject::Create("host")->AddComponent<SerializedPoolHost>();
    host->tiles.templateComponent = MakeTemplate();
    // Pull works without a call to Initialize and without a root: the pool makes a root object
    // named after the component type in the active scene and puts the clone under it.
    Tile* shown = host->tiles.Pull();
    SceneObject* made = Platform::SceneManager::ActiveScene().FindInDescendants("pool_root_for_Tile");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(host->tiles.Root(), &made->GetTransform());
    EXPECT_EQ(shown->GetTransform().Parent(), &made->GetTransform());
    EXPECT_TRUE(shown->GetSceneObject().ActiveSelf());

    // The option is read at each pull, so changing it affects the next instance and not the one
    // already shown.
    host->tiles.activateOnPull = false;
    Tile* hidden = host->tiles.Pull();
    EXPECT_FALSE(hidden->GetSceneObject().ActiveSelf());

    host->tiles.DestroyRoot();
    EXPECT_EQ(host->tiles.Root(), nullptr);
}

TEST_F(PoolTest, ASerializablePoolIsCopiedWithItsComponentAsAuthoredFields) {
    Platform::TypeRegistry::RegisterComponent<SerializedPoolHost>();
    auto* host = SceneObject::Create("host")->AddComponent<SerializedPoolHost>();
    // A child of the host and so inside the tree that is copied, while the template below stands
    // outside it. The two references are therefore treated differently in the copy.
    auto* root = SceneObject::Create("root", &host->GetSceneObject());
    host->tiles.root = &root->GetTransform();
    host->tiles.templateComponent = MakeTemplate();
    host->tiles.entityScale = PoolTemplateOption::Preset;
    host->tiles.activateOnPull = false;
    auto* copy = Platform::Instantiate(*host);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->tiles.Template(), host->tiles.Template()) << "a template outside the tree is kept";
    ASSERT_NE(copy->tiles.root.Get(), nullptr);
    EXPECT_EQ(&copy->tiles.root->GetSceneObject(), copy->GetSceneObject().Find("root"))
        << "remapped into the copy";
    EXPECT_EQ(copy->tiles.entityScale, PoolTemplateOption::Preset);
    EXPECT_FALSE(copy->tiles.activateOnPull);
    // The copied pool can be used on its own: its clone waits under the copy's root, not under the
    // original's.
    EXPECT_EQ(copy->tiles.Pull()->GetTransform().Parent(), copy->tiles.root.Get());
}

TEST_F(PoolTest, ASerializablePoolResetsByItsOptionsAndClearsLifecycleHandlers) {
    struct Case {
        PoolTemplateOption option;
        Vector3 scale, angles;
    };
    // One row per option, listing the scale and angles expected after the return. Ignore keeps
    // what was set during the use, Reset gives scale 1 and no rotation, and Preset takes both from
    // the template.
    for (const Case& c : {Case{PoolTemplateOption::Ignore, Vector3(7, 7, 7), Vector3(0, 45, 0)},
                          Case{PoolTemplateOption::Reset, Vector3(1, 1, 1), Vector3(0, 0, 0)},
                          Case{PoolTemplateOption::Preset, Vector3(2, 2, 1), Vector3(0, 0, 30)}}) {
        auto* parent = SceneObject::Create("parent");
        PoolSerializable<Tile> pool;
        pool.templateComponent = MakeTemplate();
        pool.entityScale = c.option;
        pool.entityRotate = c.option;
        int resets = 0;
        pool.EventReset.Add({&resets, [&resets](Tile*) { ++resets; }});
        // Makes one slot under the given parent, and its first reset already reaches EventReset;
        // the return further down is the second.
        pool.Initialize(1, &parent->GetTransform());
        EXPECT_EQ(resets, 1);
        Tile* tile = pool.Pull();
        EXPECT_EQ(tile->GetTransform().Parent(), &parent->GetTransform());
        int disabled = 0;
        LifecycleEventsExtensions::Event(*tile).Disabled.Add(
            {&disabled, [&disabled](SceneObject&) { ++disabled; }});
        // Values that match neither the defaults nor the template, so that the three options give
        // three different results.
        tile->GetTransform().localScale = Vector3(7, 7, 7);
        tile->GetTransform().localEulerAngles = Vector3(0, 45, 0);
        tile->GetTransform().SetParent(nullptr);
        // The return hides the tile, which raises Disabled once, and then clears the handlers.
        // Clearing them first would leave the count at 0.
        pool.PushInstance(tile);
        EXPECT_EQ(disabled, 1) << "the handlers still hear the return";
        EXPECT_EQ(resets, 2);
        EXPECT_EQ(tile->GetTransform().Parent(), &parent->GetTransform());
        EXPECT_EQ(tile->GetTransform().localScale, c.scale);
        EXPECT_EQ(tile->GetTransform().localEulerAngles, c.angles);
        (void)pool.Pull();
        // The second return hides the same tile again, but the handler added during the first use
        // is gone, so the count stays at 1.
        pool.ReleaseAll();
        EXPECT_EQ(disabled, 1) << "handlers added during a use do not survive the return";
    }
}

} // namespace
} // namespace CoreTests
