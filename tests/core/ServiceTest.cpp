/*
 * Checks how `Service<T>` finds or makes the one object it hands out: by constructing the class
 * itself, from a bound implementation, from a factory or from a ready instance. A binding has to
 * come before the first read, because once an object exists any further binding throws. The tests
 * follow object addresses, a construction counter and the instantiation event to show that nothing
 * is made twice, and compare exception texts to pin each way of failing.
 */
#include "framework/core/Service.h"

#include <gtest/gtest.h>

using namespace Tarvo;

namespace CoreTests {
namespace {

class IAudio {
public:
    virtual ~IAudio() = default;
    virtual int Volume() const = 0;
};

class GameAudio : public IAudio {
public:
    GameAudio() { ++made; }
    int Volume() const override { return 7; }
    // Counts constructions over the whole process, so a test that relies on it has to set it back
    // to zero first.
    static inline int made = 0;
};

class Counter {
public:
    int value = 0;
};

class Abstract {
public:
    virtual ~Abstract() = default;
    virtual void Run() = 0;
};

// Without a default constructor the service can't build this class by itself. Asking for it still
// compiles and fails at run time, just as it does for an abstract class.
class NeedsArgument {
public:
    explicit NeedsArgument(int) {}
};

// Gives the text of the exception that the call throws. If nothing is thrown, "no failure" comes
// back, which differs from every expected message, so a missing exception fails the comparison
// too.
template <class F> std::string MessageOf(F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no failure";
}

TEST(ServiceTest, AnUnboundConcreteClassIsConstructedOnceAndReportedOnce) {
    int instantiated = 0;
    Service<Counter>::EventInstantiated().Add({&instantiated, [&instantiated] { ++instantiated; }});
    EXPECT_FALSE(Service<Counter>::IsRegistered());
    Counter& first = Service<Counter>::Instance();
    first.value = 3;
    EXPECT_EQ(&Service<Counter>::Instance(), &first);
    EXPECT_EQ(Service<Counter>::Instance().value, 3);
    EXPECT_EQ(instantiated, 1);
    EXPECT_TRUE(Service<Counter>::IsInstantiated());
}

TEST(ServiceTest, AnImplementationBindingSharesOneInstanceWhicheverIsReadFirst) {
    for (bool interfaceFirst : {true, false}) {
        // The second pass needs services without bindings or instances, because binding to an
        // already instantiated service throws. The plain static counter is set back separately.
        Platform::Statics::ResetAll();
        GameAudio::made = 0;
        Service<IAudio>::Bind<GameAudio>();
        EXPECT_TRUE(Service<IAudio>::IsRegistered());
        EXPECT_FALSE(Service<IAudio>::IsInstantiated());
        IAudio* viaInterface = nullptr;
        GameAudio* viaClass = nullptr;
        if (interfaceFirst) {
            viaInterface = &Service<IAudio>::Instance();
            viaClass = &Service<GameAudio>::Instance();
        } else {
            viaClass = &Service<GameAudio>::Instance();
            viaInterface = &Service<IAudio>::Instance();
        }
        // The class pointer is converted to the interface first, so that the addresses of the same
        // base part are compared.
        EXPECT_EQ(viaInterface, static_cast<IAudio*>(viaClass));
        EXPECT_EQ(GameAudio::made, 1);
    }
}

TEST(ServiceTest, AFactoryIsCalledOnceAndALaterFactoryReplacesAnEarlierOne) {
    int events = 0;
    Service<Counter>::EventInstantiated().Add({&events, [&events] { ++events; }});
    Service<Counter>::Bind([] {
        auto c = std::make_shared<Counter>();
        c->value = 1;
        return c;
    });
    Service<Counter>::Bind([] {
        auto c = std::make_shared<Counter>();
        c->value = 2;
        return c;
    });
    // No object has been read yet: the two events come from the two `Bind` calls, and the first
    // read below raises the third. A handler of this event can't take it as proof that an instance
    // exists.
    EXPECT_EQ(events, 2) << "binding a factory raises the event when it has handlers";
    EXPECT_EQ(Service<Counter>::Instance().value, 2);
    EXPECT_EQ(events, 3);
}

TEST(ServiceTest, EveryMisuseFailsWithItsMessageAndChangesNothing) {
    auto instance = std::make_shared<Counter>();
    Service<Counter>::Bind(instance);
    EXPECT_TRUE(Service<Counter>::IsInstantiated()) << "binding an instance instantiates at once";
    EXPECT_EQ(&Service<Counter>::Instance(), instance.get());

    // The same text is expected for binding an instance and for binding a factory, since both are
    // refused for the same reason.
    const std::string bindMessage = "Binding not possible. The Counter service is already instantiated.";
    EXPECT_THROW(Service<Counter>::Bind(std::make_shared<Counter>()), InvalidOperationError);
    EXPECT_EQ(MessageOf([] { Service<Counter>::Bind(std::make_shared<Counter>()); }), bindMessage);
    EXPECT_EQ(MessageOf([] { Service<Counter>::Bind([] { return std::make_shared<Counter>(); }); }),
              bindMessage);
    EXPECT_THROW(Service<Counter>::Instantiate(), InvalidOperationError);
    EXPECT_EQ(MessageOf([] { Service<Counter>::Instantiate(); }),
              "The Counter service is already instantiated.");
    EXPECT_EQ(&Service<Counter>::Instance(), instance.get());

    EXPECT_THROW((void)Service<IAudio>::Instance(), NotImplementedError);
    EXPECT_EQ(MessageOf([] { (void)Service<IAudio>::Instance(); }), "Service IAudio not implemented");
    EXPECT_EQ(MessageOf([] { Service<Abstract>::Instantiate(); }), "Service Abstract not implemented");
    EXPECT_EQ(MessageOf([] { Service<NeedsArgument>::Instantiate(); }),
              "Service NeedsArgument not implemented");
    EXPECT_FALSE(Service<IAudio>::IsRegistered()) << "the service stays unbound";
    // The failed reads above must leave nothing behind, otherwise this late binding would be
    // refused as well.
    Service<IAudio>::Bind<GameAudio>();
    EXPECT_EQ(Service<IAudio>::Instance().Volume(), 7);
}

TEST(ServiceTest, AFactoryThatGivesNothingFailsInsteadOfLeavingAnEmptyService) {
    // Binding succeeds because the factory is not called yet; the empty pointer is noticed at the
    // first read, which throws and leaves the service not instantiated.
    Service<Counter>::Bind([] { return std::shared_ptr<Counter>(); });
    EXPECT_THROW((void)Service<Counter>::Instance(), InvalidOperationError);
    EXPECT_FALSE(Service<Counter>::IsInstantiated());
}

} // namespace
} // namespace CoreTests
