#pragma once
// A component that writes the life-cycle hooks it watches into the running test's log, and the fixture that
// holds the log and the application: the engine's hook order is asserted on these lines.

#include "platform/Application.h"
#include "platform/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace PlatformTests {

// The hooks a probe notes, as "tag.Awake", "tag.Fixed" and so on.
enum Hook : unsigned {
    Awake = 1U << 0U,
    OnEnable = 1U << 1U,
    Start = 1U << 2U,
    FixedUpdate = 1U << 3U,
    Update = 1U << 4U,
    LateUpdate = 1U << 5U,
    OnDisable = 1U << 6U,
    OnDestroy = 1U << 7U,
};

// The log of the test that runs, while its fixture exists.
inline std::vector<std::string>* g_hookLog = nullptr;

class HookProbe : public Platform::Component {
public:
    HookProbe(std::string tag, unsigned hooks) : _tag(std::move(tag)), _hooks(hooks) {}
    void Awake() override { Note(Hook::Awake, "Awake"); }
    void OnEnable() override { Note(Hook::OnEnable, "OnEnable"); }
    void Start() override { Note(Hook::Start, "Start"); }
    void FixedUpdate() override { Note(Hook::FixedUpdate, "Fixed"); }
    void Update() override { Note(Hook::Update, "Update"); }
    void LateUpdate() override { Note(Hook::LateUpdate, "LateUpdate"); }
    void OnDisable() override { Note(Hook::OnDisable, "OnDisable"); }
    void OnDestroy() override { Note(Hook::OnDestroy, "OnDestroy"); }

private:
    void Note(Hook hook, const char* what) {
        if (g_hookLog != nullptr && (_hooks & hook) != 0) {
            g_hookLog->push_back(_tag + "." + what);
        }
    }
    std::string _tag;
    unsigned _hooks;
};

class HookLogTest : public testing::Test {
protected:
    HookLogTest() { g_hookLog = &log; }
    ~HookLogTest() override { g_hookLog = nullptr; }
    std::vector<std::string> log;
    Platform::Application app;
};

} // namespace PlatformTests
