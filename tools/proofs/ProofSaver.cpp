// The saving side of the crash and fault proofs: a headless application that keeps a growing progress
// record in its session and saves it the way the game does, by a suspend (the session provider writes
// the record into the preferences store and flushes it). After every suspend whose flush reported no
// error it prints "saved N" on standard output, so that a killer knows the last save that succeeded.
//
//   tarvo-proof-saver DATA_FOLDER [SAVES]     SAVES suspends (0 or absent: until killed)
//   tarvo-proof-saver DATA_FOLDER check       prints "stored N" when the stored record loads intact
//
// Exit status: 0 when every save succeeded, 1 when one failed (its error line is on standard error).
#include "framework/core/Loop.h"
#include "framework/core/Session.h"
#include "framework/core/SessionProviderAsPreferences.h"
#include "platform/Application.h"
#include "platform/Console.h"
#include "tools/proofs/ProofProgress.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

bool failed = false;

void OnLine(Platform::LogLevel level, std::string_view text) {
    if (level == Platform::LogLevel::Error) {
        failed = true;
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tarvo-proof-saver DATA_FOLDER [SAVES]\n");
        return 2;
    }
    const bool check = argc > 2 && std::string(argv[2]) == "check";
    const long saves = argc > 2 && !check ? std::atol(argv[2]) : 0;
    Platform::Options options;
    options.headless = true;
    options.dataDir = argv[1];
    Platform::Application app(options);
    Platform::Console::SetEcho(false);
    Platform::Console::AddSink(Platform::Console::Sink::Bind<&OnLine>());
    app.AddStartupHook(Platform::StartupStage::SubsystemRegistration,
                       "SessionProviderAsPreferences.Registration",
                       &Tarvo::Implementation::SessionProviderAsPreferences::Registration);
    app.AddStartupHook(Platform::StartupStage::AfterSceneLoad, "Loop.Initialize", &Tarvo::Loop::Initialize);
    app.Boot("Main");
    app.RunFrame(1.0 / 60);

    auto& progress = Tarvo::Session<Proofs::ProofProgress>::Get();
    if (failed || !progress.Consistent()) {
        std::fprintf(stderr, "tarvo-proof-saver: the stored progress did not load intact\n");
        return 1;
    }
    if (check) {
        std::printf("stored %lld\n", static_cast<long long>(progress.saves));
        return 0;
    }
    bool allSaved = true;
    for (long done = 0; saves == 0 || done < saves; ++done) {
        const long next = progress.saves + 1;
        progress.Fill(next);
        failed = false;
        app.NotifyPause(true);
        app.RunFrame(1.0 / 60);
        app.NotifyPause(false);
        app.RunFrame(1.0 / 60);
        if (failed) {
            allSaved = false;
            continue;
        }
        // One write, so that a line is either there whole or not at all.
        const std::string line = "saved " + std::to_string(next) + "\n";
        (void)!::write(1, line.data(), line.size());
    }
    return allSaved ? 0 : 1;
}
