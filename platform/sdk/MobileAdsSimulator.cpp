/*
 * Simulates an ad service in which ads load after a delay, fill or fail by a random draw, show,
 * and grant a reward after a countdown. Each ad object registers a record under its id, and its
 * methods work on that record. FrameStep, hooked to the platform-events stage by S, finishes due
 * loads and rewards, delivers posted calls and updates the overlay. Events go through Post, which
 * looks the id up again on delivery. S makes the state if there is none, while Existing and Find
 * only look, so code that must not bring the simulator to life uses those.
 */
#include "platform/sdk/MobileAdsSimulator.h"

#include "platform/Application.h"
#include "platform/Console.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/NumberText.h"
#include "platform/Statics.h"
#include "platform/Time.h"
#include "platform/sdk/MobileAdsOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>

namespace Platform::Sdk {

namespace {

// Calls handed to the main thread. The lock is the one hand-over point for services that answer on threads
// of their own; everything past it runs on the main thread.
struct MainThreadQueue {
    // Guards the calls list only; the delivering list is touched by the main thread alone.
    std::mutex mutex;
    std::vector<std::function<void()>> calls;
    // The calls being delivered, main thread only; the two lists trade places, so both keep their room.
    std::vector<std::function<void()>> delivering;
};

MainThreadQueue& Queue() {
    static MainThreadQueue queue;
    return queue;
}

// StartLoad moves an ad to Loading, and CompleteLoads moves it on to Loaded, or back to Idle on
// failure. A full-screen ad then goes to Showing and, once closed, to Used, from which it can load
// again. A banner stays Loaded while it is on screen.
enum class Status { Idle, Loading, Loaded, Showing, Used };

struct SimulatedAd {
    std::uint64_t id = 0;
    // Not owned. It stays valid because the object's destructor removes this record, and the
    // object can be neither copied nor moved.
    AdObject* owner = nullptr;
    std::string_view format; // "banner", "interstitial" or "rewarded"
    Status status = Status::Idle;
    // Compared with Now, and meaningful only while the status is Loading.
    double loadDue = 0;
    AdPosition position = AdPosition::Bottom;
    AdSize size;
    bool hidden = false;
    double rewardEnd = 0;
    bool rewardGranted = false;
};

struct SimulatorState {
    MobileAdsSimulator::Settings settings;
    bool initialized = false;
    std::optional<RequestConfiguration> configuration;
    // The latest requests, a ring of MaxRecordedRequests: a long session keeps its recent loads, not all.
    std::vector<std::optional<RecordedRequest>> requests;
    // Counts every request, including those the ring has since overwritten; its remainder by the
    // ring's size is the next slot.
    std::uint64_t requestCount = 0;
    // What the records refer to, each text once.
    std::vector<std::unique_ptr<const std::string>> recordedUnitIds;
    // Held through pointers, so that a text keeps its address when the vector grows and the
    // records referring to it stay valid.
    std::vector<std::unique_ptr<const AdRequest>> recordedBodies;
    std::vector<SimulatedAd> ads; // by id, so in creation order
    // Starts at 1 because 0 stands for no ad. Ids are not reused, so a late call for a destroyed
    // ad cannot reach a newer one.
    std::uint64_t nextId = 1;
    // Kept here so that the posted reward event need not carry a copy; it is read on delivery.
    Reward grantedReward;
    std::uint64_t fullScreen = 0;
    std::mt19937_64 random;
    const Application* subscribedTo = nullptr;
    MobileAdsOverlay overlay;
    // What the overlay shows now, so that an unchanged screen costs nothing (not even an allocation).
    std::vector<MobileAdsOverlay::BannerView> shownBanners;
    std::vector<MobileAdsOverlay::BannerView> nextBanners;
    MobileAdsOverlay::FullScreenView shownFullScreen;
    // The screen the overlay was laid out for: banners keep their share of a resized screen and their place
    // in its safe area.
    int shownWidth = 0;
    int shownHeight = 0;
    Rect shownSafeArea;

    SimulatorState();
    // Calls still queued for the main thread refer to this state's ads: they go with it.
    ~SimulatorState() {
        std::lock_guard lock(Queue().mutex);
        Queue().calls.clear();
    }
};

ProcessWide<SimulatorState>& Holder() {
    // The queue is made first, so that at exit it outlives the state whose destructor empties it.
    (void)Queue();
    static ProcessWide<SimulatorState> state;
    return state;
}

// The simulator's state when something has used it since the last reset, else null.
SimulatorState* Existing() {
    return Holder().Find();
}

// Leaves the value as it was when the option is absent, is no number or is out of range, with an
// error line in the last two cases. With a fill rate of 1, --ads-fill 1.5 is reported and 1 stays.
void ReadOption(const Options& options, const char* name, double low, double high, double& value) {
    if (!options.Has(name)) {
        return;
    }
    double parsed = 0;
    std::string text = options.Get(name);
    if (ParseNumber(text, parsed) && parsed >= low && parsed <= high) {
        value = parsed;
        return;
    }
    std::ostringstream message;
    message << "--" << name << ": '" << text << "' is not a number from " << low << " to " << high
            << "; keeping " << value;
    Console::Error(message.str());
}

void FrameStep();
void TapBannerById(std::uint64_t id);
void CloseFullScreenByUser();

SimulatorState::SimulatorState() {
    // Room for every ad of a game and the whole ring of records, so that play does not grow them.
    ads.reserve(16);
    requests.resize(MobileAdsSimulator::MaxRecordedRequests);
    overlay.onBannerTapped = Delegate<void(std::uint64_t)>::Bind<&TapBannerById>();
    overlay.onClose = Delegate<void()>::Bind<&CloseFullScreenByUser>();
    if (Application::Exists()) {
        const Options& options = Application::Current().GetOptions();
        ReadOption(options, "ads-fill", 0.0, 1.0, settings.fillRate);
        ReadOption(options, "ads-delay", 0.0, 3600.0, settings.loadDelay);
        // A fixed seed stands in when the options give none, so the same sequence of loads draws
        // the same results in each run.
        random.seed(options.seed.value_or(0x5eedu));
    }
}

// Makes the state on first use and hooks FrameStep to the current application. Anything that
// relies on a later frame, such as a load or a posted event, needs this to have run.
SimulatorState& S() {
    SimulatorState& state = Holder().Get();
    // Delivery is bound to the application that runs the frames (a test makes a fresh one each time).
    if (Application::Exists() && state.subscribedTo != &Application::Current()) {
        state.subscribedTo = &Application::Current();
        Application::Current().Stage(FrameStage::PlatformEvents).Add(Delegate<void()>::Bind<&FrameStep>());
    }
    return state;
}

double Now() {
    return Time::RealtimeSinceStartup();
}

SimulatedAd* Find(std::uint64_t id) {
    SimulatorState* state = Existing();
    if (state == nullptr || id == 0) {
        return nullptr;
    }
    // Binary search works because ids only grow, new records go at the end and erasing keeps the
    // order. The pointer returned lasts only until an ad object is made or destroyed, as either
    // can move the records.
    auto found = std::lower_bound(state->ads.begin(), state->ads.end(), id,
                                  [](const SimulatedAd& ad, std::uint64_t key) { return ad.id < key; });
    return found != state->ads.end() && found->id == id ? &*found : nullptr;
}

const std::string& AdUnitIdOf(const SimulatedAd& ad) {
    return ad.owner->GetAdUnitId();
}

// The failures the service reports, made once: a failure posted then carries only a pointer.
const AdError& NotReadyError() {
    static const AdError error("The ad is not ready to be shown.", 4);
    return error;
}
const AdError& AlreadyShowingError() {
    static const AdError error("Another full-screen ad is already showing.", 5);
    return error;
}
const AdError& InvalidUnitError() {
    static const AdError error("Invalid ad unit id.", 1);
    return error;
}
const AdError& NoFillError() {
    static const AdError error("No fill.", 3);
    return error;
}

// Raises an event of an ad object on the main thread, unless the object is gone by then.
template <class T, class F> void Post(std::uint64_t id, F raise) {
    // The id is captured instead of the record or the object, since both may be gone before
    // delivery. T must be the owner's class or a base of it, because the cast is unchecked;
    // FullScreenAd serves interstitial and rewarded ads alike.
    MobileAds::PostToMainThread([id, raise = std::move(raise)] {
        if (SimulatedAd* ad = Find(id)) {
            raise(*static_cast<T*>(ad->owner));
        }
    });
}

// An empty ad unit id is reported as invalid; any other failure is reported as no fill.
template <class T> void PostLoadResult(const SimulatedAd& ad, std::uint64_t id, bool filled) {
    if (filled) {
        Post<T>(id, [](T& object) { object.OnAdLoaded.Raise(); });
    } else if (AdUnitIdOf(ad).empty()) {
        Post<T>(id, [](T& object) { object.OnAdFailedToLoad.Raise(InvalidUnitError()); });
    } else {
        Post<T>(id, [](T& object) { object.OnAdFailedToLoad.Raise(NoFillError()); });
    }
}

// Results are posted, not raised here, so no handler can make or destroy an ad while this loop
// walks the list.
void CompleteLoads(SimulatorState& state) {
    double now = Now();
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    for (auto& ad : state.ads) {
        const std::uint64_t id = ad.id;
        if (ad.status != Status::Loading || ad.loadDue > now) {
            continue;
        }
        // The draw runs from 0 up to but not including 1, so a rate of 0 never fills and a rate of
        // 1 always does. An empty ad unit id fails without using up a draw.
        bool filled = !AdUnitIdOf(ad).empty() && draw(state.random) < state.settings.fillRate;
        ad.status = filled ? Status::Loaded : Status::Idle;
        if (ad.format == "banner") {
            PostLoadResult<BannerView>(ad, id, filled);
        } else {
            PostLoadResult<FullScreenAd>(ad, id, filled);
        }
    }
}

// Works on the ad on screen only, so an ad closed before its time is up grants nothing. The flag
// is set before posting, which limits the reward to one per showing.
void CountDownReward(SimulatorState& state) {
    SimulatedAd* ad = Find(state.fullScreen);
    if (ad == nullptr || ad->format != "rewarded" || ad->rewardGranted || Now() < ad->rewardEnd) {
        return;
    }
    ad->rewardGranted = true;
    state.grantedReward.type = state.settings.rewardType;
    state.grantedReward.amount = state.settings.rewardAmount;
    Post<RewardedAd>(state.fullScreen, [](RewardedAd& object) {
        if (SimulatorState* current = Existing()) {
            object.OnUserEarnedReward.Raise(current->grantedReward);
        }
    });
}

void DeliverQueue() {
    auto& queue = Queue();
    auto& calls = queue.delivering;
    {
        // The lock is held for the swap alone, so a handler can post further calls without a
        // deadlock. Those land in the other list and run in the next frame.
        std::lock_guard lock(queue.mutex);
        calls.swap(queue.calls);
    }
    for (auto& call : calls) {
        Guarded(call);
    }
    calls.clear();
}

void SyncOverlay() {
    SimulatorState* state = Existing();
    if (state == nullptr || !Application::Exists()) {
        return;
    }
    auto& banners = state->nextBanners;
    banners.clear();
    for (const auto& ad : state->ads) {
        if (ad.format == "banner" && ad.status == Status::Loaded && !ad.hidden) {
            banners.push_back({ad.id, AdUnitIdOf(ad), ad.position});
        }
    }
    MobileAdsOverlay::FullScreenView fullScreen;
    if (const SimulatedAd* ad = Find(state->fullScreen)) {
        fullScreen.id = state->fullScreen;
        fullScreen.rewarded = ad->format == "rewarded";
        fullScreen.adUnitId = AdUnitIdOf(*ad);
        fullScreen.rewardGranted = ad->rewardGranted;
        // Rounded up, so 4.2 seconds left reads 5. The small deduction keeps a hair over a whole
        // number from showing one more: 5.0000001 still gives 5, and 0 gives 0.
        fullScreen.rewardSeconds = static_cast<int>(std::ceil(std::max(0.0, ad->rewardEnd - Now()) - 1e-6));
    }
    const int width = Device::ScreenWidth();
    const int height = Device::ScreenHeight();
    // The comparison reads ids, positions and reward progress but not the ad unit texts. That
    // matters because the remembered views may point to strings of ads destroyed since.
    if (banners == state->shownBanners && fullScreen == state->shownFullScreen &&
        width == state->shownWidth && height == state->shownHeight) {
        return;
    }
    state->shownWidth = width;
    state->shownHeight = height;
    state->overlay.Sync(banners, fullScreen);
    // The old list becomes the scratch list, which the next call clears and fills again without
    // giving up its room.
    std::swap(state->shownBanners, state->nextBanners);
    state->shownFullScreen = fullScreen;
}

// The order counts: loads and rewards are finished first so that their events go out in this same
// frame, and the overlay comes last so that it shows what the handlers changed.
void FrameStep() {
    if (SimulatorState* state = Existing()) {
        // An earlier application may still have this step hooked up; only the one that S last
        // subscribed to drives the simulator.
        if (state->subscribedTo != &Application::Current()) {
            return;
        }
        CompleteLoads(*state);
        CountDownReward(*state);
        // The ad covers the game, and its close is what the back key does on a phone.
        if (state->fullScreen != 0 && Input::UseActionDown(InputAction::Back)) {
            MobileAdsSimulator::CloseFullScreen();
        }
    }
    DeliverQueue();
    SyncOverlay();
}

void TapBannerById(std::uint64_t id) {
    Post<BannerView>(id, [](BannerView& o) { o.OnAdOpening.Raise(); });
}

void CloseFullScreenByUser() {
    MobileAdsSimulator::CloseFullScreen();
}

// Returns the kept copy equal to the value, adding one only if there is none. Repeating the same
// request therefore stores nothing new.
template <class T, class Equal>
const T& Intern(std::vector<std::unique_ptr<const T>>& kept, const T& value, Equal equal) {
    for (const auto& known : kept) {
        if (equal(*known, value)) {
            return *known;
        }
    }
    return *kept.emplace_back(std::make_unique<const T>(value));
}

// Gives static strings, which outlive any record referring to them. Whatever is neither of the
// first two formats counts as rewarded.
const std::string& FormatText(std::string_view format) {
    static const std::string banner = "banner";
    static const std::string interstitial = "interstitial";
    static const std::string rewarded = "rewarded";
    return format == "banner" ? banner : format == "interstitial" ? interstitial : rewarded;
}

void Record(SimulatorState& state, const SimulatedAd& ad, const AdRequest& request) {
    const std::string& adUnitId = Intern(state.recordedUnitIds, AdUnitIdOf(ad),
                                         [](const std::string& a, const std::string& b) { return a == b; });
    const AdRequest& body =
        Intern(state.recordedBodies, request, [](const AdRequest& a, const AdRequest& b) { return a == b; });
    // In a ring of 4, the sixth request finds a count of 5 and goes to slot 1, replacing the
    // second request.
    state.requests[state.requestCount++ % state.requests.size()].emplace(
        RecordedRequest{FormatText(ad.format), adUnitId, body.GetExtras(), body.GetKeywords()});
}

void StartLoad(std::uint64_t id, const AdRequest& request) {
    auto& state = S();
    SimulatedAd* ad = Find(id);
    if (ad == nullptr) {
        return;
    }
    // Recorded before the check below, so a request made while the ad is on screen is counted
    // although it starts no load.
    Record(state, *ad, request);
    if (state.fullScreen == id) {
        return; // an ad on screen is not reloaded under the user
    }
    // Applies to a loaded ad as well: it stops counting as loaded, or as a visible banner, until
    // the new load fills. A request during a load starts the delay afresh.
    ad->status = Status::Loading;
    ad->loadDue = Now() + state.settings.loadDelay;
}

void ShowFullScreen(std::uint64_t id) {
    auto& state = S();
    SimulatedAd* ad = Find(id);
    if (ad == nullptr) {
        return;
    }
    auto fail = [&](const AdError& error) {
        // Only the pointer is captured, so the error must outlive the call. The ones passed here
        // are function-local statics.
        const AdError* posted = &error;
        Post<FullScreenAd>(id, [posted](FullScreenAd& o) { o.OnAdFailedToShow.Raise(*posted); });
    };
    // Checked ahead of the other failure, so showing the ad that is already on screen reports not
    // ready, its status being Showing.
    if (ad->status != Status::Loaded) {
        fail(NotReadyError());
        return;
    }
    if (state.fullScreen != 0) {
        fail(AlreadyShowingError());
        return;
    }
    ad->status = Status::Showing;
    state.fullScreen = id;
    ad->rewardGranted = false;
    // Set afresh at each showing, so the countdown starts when the ad appears and not when it
    // loaded.
    ad->rewardEnd = Now() + state.settings.rewardSeconds;
    Post<FullScreenAd>(id, [](FullScreenAd& o) { o.OnAdOpening.Raise(); });
    SyncOverlay();
}

// Harmless to call twice, as happens when an ad is destroyed and its object then goes away: the
// second call finds no record. Events still queued for the id are dropped by Post.
void Forget(std::uint64_t id) {
    SimulatorState* state = Existing();
    if (state == nullptr) {
        return;
    }
    if (SimulatedAd* ad = Find(id)) {
        state->ads.erase(state->ads.begin() + (ad - state->ads.data()));
    }
    // An ad destroyed while showing gives up the screen without a closed event.
    if (state->fullScreen == id) {
        state->fullScreen = 0;
    }
}

bool IsVisibleBanner(const SimulatedAd& ad) {
    return ad.format == "banner" && ad.status == Status::Loaded && !ad.hidden;
}

const SimulatedAd* VisibleBanner(std::size_t index) {
    SimulatorState* state = Existing();
    if (state == nullptr) {
        return nullptr;
    }
    for (auto& ad : state->ads) {
        // Only visible banners count down the index. With banners 3 and 7 visible, index 1 passes
        // 3, drops to 0 and returns 7.
        if (IsVisibleBanner(ad) && index-- == 0) {
            return &ad;
        }
    }
    return nullptr;
}

} // namespace

// ---- the SDK surface, served by the simulator
// --------------------------------------------------------------

void MobileAds::PostToMainThread(std::function<void()> call) {
    std::lock_guard lock(Queue().mutex);
    Queue().calls.push_back(std::move(call));
}

void MobileAds::Initialize(InitializationCompleteHandler onComplete) {
    // Hooks up the frame step, without which the call posted below might never be delivered.
    S();
    PostToMainThread([onComplete = std::move(onComplete)] {
        S().initialized = true;
        if (onComplete) {
            onComplete(InitializationStatus{true});
        }
    });
}

std::optional<RequestConfiguration> MobileAds::GetRequestConfiguration() {
    return S().configuration;
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    S().configuration = configuration;
}

AdObject::AdObject(Format format, std::string adUnitId) : _adUnitId(std::move(adUnitId)), _format(format) {
    auto& state = S();
    _id = state.nextId++;
    SimulatedAd& ad = state.ads.emplace_back();
    ad.id = _id;
    // The object is still under construction here, so the pointer is stored but not used.
    ad.owner = this;
    ad.format = _format == Format::Banner         ? "banner"
                : _format == Format::Interstitial ? "interstitial"
                                                  : "rewarded";
}

bool AdObject::MayLoad() const {
    if (!_destroyed) {
        return true;
    }
    const char* kind = _format == Format::Banner         ? "banner view"
                       : _format == Format::Interstitial ? "interstitial ad"
                                                         : "rewarded ad";
    Console::Error(std::string("MobileAds: a destroyed ") + kind +
                   " cannot load again; make a new one (ad unit '" + _adUnitId + "')");
    return false;
}

void AdObject::MarkDestroyed() {
    // Set for good, which is what makes MayLoad refuse from now on.
    _destroyed = true;
    Forget(_id);
}

AdObject::~AdObject() {
    // Looks for existing state only, so an object that outlives a reset does not bring the
    // simulator back.
    Forget(_id);
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : AdObject(Format::Banner, std::move(adUnitId)), _size(size), _position(position) {
    // Cannot be null: the base constructor has just added the record.
    SimulatedAd* ad = Find(Id());
    ad->size = size;
    ad->position = position;
    // Its strip is made now rather than when it first shows, in the middle of play.
    if (Application::Exists()) {
        S().overlay.Prepare(GetAdUnitId());
    }
}

void BannerView::LoadAd(const AdRequest& request) {
    if (MayLoad()) {
        StartLoad(Id(), request);
    }
}

void BannerView::Show() {
    if (SimulatedAd* ad = Find(Id())) {
        // On a banner that is not loaded this only clears the flag, and the banner appears once a
        // load fills.
        ad->hidden = false;
    }
    SyncOverlay();
}

void BannerView::Hide() {
    if (SimulatedAd* ad = Find(Id())) {
        ad->hidden = true;
    }
    SyncOverlay();
}

void BannerView::SetPosition(AdPosition position) {
    _position = position;
    if (SimulatedAd* ad = Find(Id())) {
        ad->position = position;
    }
    SyncOverlay();
}

void BannerView::Destroy() {
    // The record goes first, so that the refresh after it no longer lists the banner and puts its
    // strip away.
    MarkDestroyed();
    SyncOverlay();
}

void FullScreenAd::LoadAd(const AdRequest& request) {
    if (MayLoad()) {
        StartLoad(Id(), request);
    }
}
bool FullScreenAd::IsLoaded() const {
    const SimulatedAd* ad = Find(Id());
    // False again as soon as the ad is shown; another showing needs another load.
    return ad != nullptr && ad->status == Status::Loaded;
}
void FullScreenAd::Show() {
    ShowFullScreen(Id());
}
void FullScreenAd::Destroy() {
    MarkDestroyed();
}

InterstitialAd::InterstitialAd(std::string adUnitId)
    : FullScreenAd(Format::Interstitial, std::move(adUnitId)) {}
RewardedAd::RewardedAd(std::string adUnitId) : FullScreenAd(Format::Rewarded, std::move(adUnitId)) {}

// ---- inspection and the user's actions
// ---------------------------------------------------------------------

const std::string* RecordedRequest::Extra(const std::string& key) const {
    for (const auto& [name, value] : extras) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

const MobileAdsSimulator::Settings& MobileAdsSimulator::GetSettings() {
    return S().settings;
}
void MobileAdsSimulator::Configure(const Settings& settings) {
    // Values take effect where they are read. A load under way keeps its due time but is drawn
    // against the new fill rate, and an ad on screen keeps its countdown but grants the new
    // reward.
    S().settings = settings;
}
bool MobileAdsSimulator::IsInitialized() {
    return S().initialized;
}
std::vector<RecordedRequest> MobileAdsSimulator::Requests() {
    const auto& state = S();
    const std::size_t ring = state.requests.size();
    const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(state.requestCount, ring));
    std::vector<RecordedRequest> latest;
    latest.reserve(kept);
    // Oldest first. With a ring of 4 and 6 requests made, n runs from 2 to 5 and reads slots 2, 3,
    // 0 and 1.
    for (std::uint64_t n = state.requestCount - kept; n < state.requestCount; ++n) {
        latest.push_back(*state.requests[n % ring]);
    }
    return latest;
}
std::uint64_t MobileAdsSimulator::RequestCount() {
    return S().requestCount;
}

bool MobileAdsSimulator::IsFullScreenShowing() {
    return Existing() != nullptr && Existing()->fullScreen != 0;
}

std::string MobileAdsSimulator::FullScreenAdUnitId() {
    const SimulatedAd* ad = Existing() != nullptr ? Find(Existing()->fullScreen) : nullptr;
    return ad != nullptr ? AdUnitIdOf(*ad) : std::string();
}

double MobileAdsSimulator::RewardTimeRemaining() {
    const SimulatedAd* ad = Existing() != nullptr ? Find(Existing()->fullScreen) : nullptr;
    if (ad == nullptr || ad->format != "rewarded" || ad->rewardGranted) {
        return 0;
    }
    // The due time may have passed before the next frame grants the reward, so the result is held
    // at 0.
    return std::max(0.0, ad->rewardEnd - Now());
}

std::size_t MobileAdsSimulator::VisibleBannerCount() {
    std::size_t count = 0;
    // Asks for index 0, 1, 2 and so on until none is found, so the count always agrees with the
    // indices TapBanner accepts.
    while (VisibleBanner(count) != nullptr) {
        ++count;
    }
    return count;
}

std::string MobileAdsSimulator::VisibleBannerAdUnitId(std::size_t index) {
    const SimulatedAd* ad = VisibleBanner(index);
    return ad != nullptr ? AdUnitIdOf(*ad) : std::string();
}

std::size_t MobileAdsSimulator::LiveAdCount() {
    return Existing() != nullptr ? Existing()->ads.size() : 0;
}

std::uint64_t MobileAdsSimulator::AdObjectsMade() {
    // Ids start at 1, so after three objects the next id is 4 and the result is 3, destroyed
    // objects included.
    return Existing() != nullptr ? Existing()->nextId - 1 : 0;
}

bool MobileAdsSimulator::CloseFullScreen() {
    auto& state = S();
    SimulatedAd* ad = Find(state.fullScreen);
    if (ad == nullptr) {
        return false;
    }
    // Copied before the field is cleared, because the closed event still needs it.
    std::uint64_t id = state.fullScreen;
    state.fullScreen = 0;
    ad->status = Status::Used;
    // From the back key this goes out in the same frame, as delivery follows in FrameStep. When a
    // handler closes the ad during delivery, the event waits for the next frame.
    Post<FullScreenAd>(id, [](FullScreenAd& o) { o.OnAdClosed.Raise(); });
    SyncOverlay();
    return true;
}

bool MobileAdsSimulator::TapBanner(std::size_t index) {
    const SimulatedAd* ad = VisibleBanner(index);
    if (ad == nullptr) {
        return false;
    }
    // Raises the same event as a tap on the strip itself, by way of the queue.
    Post<BannerView>(ad->id, [](BannerView& o) { o.OnAdOpening.Raise(); });
    return true;
}

} // namespace Platform::Sdk
