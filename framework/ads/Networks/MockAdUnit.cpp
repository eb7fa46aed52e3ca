/*
 * Imitates ad units on a MockCanvas without any ad service. A full-screen unit subscribes to the
 * canvas when shown; the canvas event then picks the end state, and Close unsubscribes, hides the
 * canvas and calls Release, which makes the unit Loaded again after a second. An anchored unit
 * instead stays subscribed from construction to destruction. Each use of the canvas tests the
 * reference first, so without a canvas the states still change but nothing is drawn.
 */
#include "framework/ads/Networks/MockAdUnit.h"

#include "framework/core/Loop.h"

namespace Tarvo::Ads::Networks {

using Units::AdUnitState;
using Handler = Platform::Delegate<void()>;

void MockAdUnit::Release() {
    // The state is left alone here, so Closed, Clicked or Error stays readable until the reload
    // ends.
    Loop::StartRoutine(Load(this, _alive));
}

Platform::Routine MockAdUnit::Load(MockAdUnit* unit, std::shared_ptr<bool> alive) {
    co_await Platform::WaitForSecondsRealtime{1.0};
    // The unit may be gone after the wait. The routine shares ownership of the flag, so it can
    // read that first and touch the unit only if it is set.
    if (*alive) {
        unit->_state = AdUnitState::Loaded;
    }
}

MockAnchoredAdUnit::MockAnchoredAdUnit(Platform::Ref<MockBehaviour::MockCanvas> canvas)
    : MockAdUnit(std::move(canvas)) {
    if (auto* c = Canvas.Get()) {
        c->EventAnchoredClicked.Add(Handler::Bind<&MockAnchoredAdUnit::OnEventAnchoredClicked>(this));
    }
}

MockAnchoredAdUnit::~MockAnchoredAdUnit() {
    if (auto* c = Canvas.Get()) {
        c->EventAnchoredClicked.Remove(Handler::Bind<&MockAnchoredAdUnit::OnEventAnchoredClicked>(this));
    }
}

void MockAnchoredAdUnit::Show() {
    if (auto* c = Canvas.Get()) {
        c->ShowAnchored(_anchor);
    }
    _state = AdUnitState::Displayed;
}

void MockAnchoredAdUnit::Hide() {
    if (auto* c = Canvas.Get()) {
        c->HideAnchored();
    }
    _state = AdUnitState::Closed;
}

void MockAnchoredAdUnit::OnEventAnchoredClicked() {
    // No reload starts here, unlike in a full-screen unit's Close; the state stays Clicked until
    // another call changes it.
    _state = AdUnitState::Clicked;
    if (auto* c = Canvas.Get()) {
        c->HideAnchored();
    }
}

MockFullscreen::~MockFullscreen() {
    Unsubscribe();
}

void MockFullscreen::Show() {
    // Being subscribed only while on show keeps idle units on the same canvas from reacting to its
    // events. The flag stops a repeated Show from adding the handlers twice.
    if (auto* c = Canvas.Get(); c != nullptr && !_subscribed) {
        c->EventSuccess.Add(Handler::Bind<&MockFullscreen::OnSuccess>(this));
        c->EventFailed.Add(Handler::Bind<&MockFullscreen::OnFailed>(this));
        c->EventCanceled.Add(Handler::Bind<&MockFullscreen::OnCanceled>(this));
        c->EventFullscreenClicked.Add(Handler::Bind<&MockFullscreen::OnClicked>(this));
        _subscribed = true;
    }
    _state = AdUnitState::Displayed;
}

void MockFullscreen::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    if (auto* c = Canvas.Get()) {
        c->EventSuccess.Remove(Handler::Bind<&MockFullscreen::OnSuccess>(this));
        c->EventFailed.Remove(Handler::Bind<&MockFullscreen::OnFailed>(this));
        c->EventCanceled.Remove(Handler::Bind<&MockFullscreen::OnCanceled>(this));
        c->EventFullscreenClicked.Remove(Handler::Bind<&MockFullscreen::OnClicked>(this));
    }
}

void MockFullscreen::OnClicked() {
    _state = AdUnitState::Clicked;
    Close();
}

void MockFullscreen::OnFailed() {
    _error = "Send failed";
    _state = AdUnitState::Error;
    Close();
}

void MockFullscreen::OnSuccess() {
    _state = AdUnitState::Closed;
    Close();
}

void MockFullscreen::OnCanceled() {
    _state = AdUnitState::Closed;
    Close();
}

// Callers set the end state first, since Close does not choose one.
void MockFullscreen::Close() {
    Unsubscribe();
    if (auto* c = Canvas.Get()) {
        c->HideFullscreen();
    }
    Release();
}

void MockInterstitial::Show() {
    MockFullscreen::Show();
    if (auto* c = Canvas.Get()) {
        c->ShowInterstitial();
    }
}

void MockRewardedVideo::Show() {
    MockFullscreen::Show();
    // Reset before the canvas shows the video, so only this show's success can set it; cancel,
    // failure and click leave it false.
    _isEarned = false;
    if (auto* c = Canvas.Get()) {
        c->ShowRewardedVideo();
    }
}

void MockRewardedVideo::OnSuccess() {
    _isEarned = true;
    _state = AdUnitState::Closed;
    Close();
}

} // namespace Tarvo::Ads::Networks
